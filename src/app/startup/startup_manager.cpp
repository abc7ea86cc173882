#include "app/startup/startup_manager.hpp"

#include <ctime>

#include "accounts/account_manager.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/login_rewards_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/analytics/cravel_runtime_configuration.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/game_data_read_ahead.hpp"
#include "app/messages/messages_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/net/retry.hpp"
#include "app/screens/splash_screen.hpp"
#include "app/startup/app_manager.hpp"
#include "app/startup/game_manager.hpp"
#include "app/startup/startup_art.hpp"
#include "battle/results/battle_results_parameters.hpp"
#include "battle/scene/battle_entry.hpp"
#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_screen.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/application.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/text.hpp"
#include "engine/input/event_system.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/video_player.hpp"
#include "engine/render/display.hpp"
#include "engine/render/paint_ahead.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/utility/utility.hpp"
#include "home/daily_login/daily_login_rewards_manager.hpp"
#include "payments/payment_service_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Events = AnalyticsVocabulary;

constexpr const char* ForceUpdatePopupName = "ForceUpdatePopup";
constexpr const char* MainMenuScreen = "MainMenuScreen";
// Of each frame while a screen stands still: with what the screen's own frame costs, well within a thirtieth.
constexpr Seconds IdlePaintingSlice{0.008};
constexpr std::size_t SessionArtBytes = 128 << 20;
// A screen that has just settled may still fill its lists and start its idling.
constexpr Seconds StillBeforePainting{0.5};
// In a battle, the slice for a frame after one whose own work took less than a quiet frame's.
constexpr Seconds BattlePaintingSlice{0.004};
constexpr Seconds QuietFrame{0.008};
constexpr std::size_t ResultsArtBytes = 48 << 20;

/// Little moves: one screen is shown, alone, has entered and takes input, nothing is held or dragged, and no battle is
/// being fought.
bool ScreenStandsAlone() {
    if (!UIManager::IsReady() || !UI().IsInitialized() || !Input().Enabled() || Input().PointerHeld() ||
        BattleScreen::Current())
        return false;
    const UIRoot* shown = nullptr;
    for (const auto& [name, gui] : UI().GetActiveGUIs()) {
        if (!UI().IsActive(name)) continue;
        if (shown) return false;
        shown = gui.Get();
    }
    return shown && !shown->IsEntering() && !shown->IsClosing();
}

/// Of this thread: what a frame's own work took, leaving out the waits between frames.
Seconds ProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return Seconds(double(now.tv_sec) + double(now.tv_nsec) * 1e-9);
}

bool IsInterfaceReady() {
    return UIManager::IsReady() && UI().IsInitialized();
}

/// None while a soft restart has taken the interface away.
const UIRoot* ActiveMainMenu() {
    return IsInterfaceReady() ? UI().GetActiveGUI(MainMenuScreen) : nullptr;
}

void ShowLoadingText(const std::string& text) {
    if (!UIManager::IsReady()) return;
    if (auto* splash = UI().GetActiveGUIComponent<SplashScreen>(SplashScreen::GUIName)) splash->ChangeLoadingText(text);
}

template <class Manager>
bool HasStarted() {
    return Manager::Instance().CurrentState() != ManagerStates::Uninitialized;
}

bool IsOlderThanLastKnownMinimum() {
    const std::string minimum = Prefs().GetString(Constants::LastClientMinVersionFromServer);
    return !minimum.empty() && Utility::CompareVersionNumbers(Device().AppVersion, minimum) < 0;
}

}  // namespace

REGISTER_COMPONENT(StartupManager);

void StartupManager::Bind(Binder& bind) {
    bind("splashCanvas", splashCanvas);
    bind("videoElements", videoElements);
    bind("videoPlayer", videoPlayer);
    bind.OnClick("videoSkipButton", [this] { skipVideo = true; });
}

void StartupManager::Initialize() {
    GetNode().KeepAcrossScenes();
    Global<Display>().SleepTimeout = Seconds(-1);
    splashCanvas->SetActive(false);
    chain = InitTask(false);
    // From the frame that loads the boot scene: the frame after it need not wait for the display's pace.
    Update();
}

void StartupManager::Update() {
    Application::Current().SetLoading(IsOnlyLoading());
}

bool StartupManager::IsOnlyLoading() const {
    if (chain.IsDone() && restart.IsDone()) return false;
    if (IsVideoPlaying()) return false;
    return !IsInterfaceReady() || UI().GetActiveGUIs().empty() || UI().IsTheOnlyGUIActive(SplashScreen::GUIName);
}

bool StartupManager::IsVideoPlaying() const {
    return videoPlayer->IsPlaying();
}

Task<> StartupManager::InitTask(bool isRestart) {
    StartInitTransaction(isRestart);
    gameInitialized = mustCancelInit = false;
    try {
        co_await NextFrame();
        co_await StartAnalytics();
        co_await PlayIntroVideo();
        co_await StartInterface();
        co_await ReachServer();
        co_await LoadGameData();
        if (co_await InitializeManagers() && co_await StartPlayerServices()) {
            co_await StartAudio();
            EnterGame();
            // The menu is drawn in the next frame, not after a last one of loading.
            Update();
            LetGoOfTheWayToTheMenu();
            if (!isRestart) {
                KeepStartupArt();
                PaintSessionArtAhead();
                PaintResultsArtAhead();
            }
        }
    } catch (const std::exception&) {
        FailInitialization();
    }
    FinishInitTransaction(!gameInitialized);
}

void StartupManager::FailInitialization() {
    Log::Exception(std::current_exception());
    CancelInitialization();
    if (!IsInterfaceReady()) return;
    splashCanvas->SetActive(false);
    if (!HasStarted<StringsManager>()) StringsManager::Instance().GetDataAndInitialize(true);
    BasePopupParameters parameters;
    parameters.Title = Localized("UI_StartupFailed_Title");
    parameters.Message = Localized("UI_StartupFailed_Message");
    parameters.CustomPopupName = "StartupFailedPopup";
    UI().ActivateGUI("TerminalPopup", parameters);
}

Task<> StartupManager::StartAnalytics() {
    BeginStep({}, "AppAnalytics.CheckAndFixDependencies");
    const DependencyStatus status = co_await Provided<AppAnalyticsService>().CheckAndFixDependencies();
    if (status != DependencyStatus::Available) {
        Log::Error("{} Could not resolve the app analytics dependencies: {}", LogTag(), status);
    }

    BeginStep({}, "AnalyticsManager.Initialize");
    AnalyticsManager::Instance().Initialize();
    co_await WaitUntil(HasStarted<AnalyticsManager>);
    EndStep();
    Analytics().SendCustomEvent(Events::Event_AnalyticsStart);
}

Task<> StartupManager::PlayIntroVideo() {
    if (Prefs().GetInt(Constants::IntroVideoPlayed) == 0 && Device().Platform != RuntimePlatform::WebGLPlayer) {
        BeginStep(Events::Event_IntroVideoStart, "videoPlayer",
                  "First time login requires playing the skippable intro video");
        skipVideo = false;
        videoElements->SetActive(true);
        splashCanvas->SetActive(false);
        Prefs().SetInt(Constants::IntroVideoPlayed, 1);
        Prefs().Save();
        if (videoPlayer->Play()) co_await WaitUntil([this] { return skipVideo || !IsVideoPlaying(); });
        videoElements->SetActive(false);
    }
    splashCanvas->SetActive(true);
}

Task<> StartupManager::StartInterface() {
    BeginStep(Events::Event_LoadGameSceneStart, fmt::format("Scenes.Load({})", GameScene));
    co_await Global<Scenes>().Load(GameScene);

    BeginStep(Events::Event_UIManagerInitializeStart, "UIManager.IsInitialized");
    co_await WaitUntil(IsInterfaceReady);

    BeginStep(Events::Event_ShowSplashScreenStart, "UIManager.ActivateGUI(SplashScreen)");
    UI().ActivateGUI(SplashScreen::GUIName, SplashScreen::Parameters());
    co_await NextFrame();
    splashCanvas->SetActive(false);

    BeginStep(Events::Event_PoolManagerStart, "PoolManager.Initialized");
    ShowLoadingText("Initializing UI");
    co_await WaitUntil([] { return PoolManager::IsReady() && PoolManager::Instance().Initialized(); });

    // The converters are chosen at compile time; the step remains so that the start-up funnel has no gap.
    BeginStep(Events::Event_JsonConverterSetupStart, "JsonConverterSetup.IsSetupFinished");

    BeginStep(Events::Event_StringsManagerInitializeStart, "StringsManager.GetDataAndInitialize");
    ShowLoadingText("Initializing strings");
    StringsManager::Instance().GetDataAndInitialize(true);
    co_await WaitUntil(HasStarted<StringsManager>);
}

Task<> StartupManager::ReachServer() {
    ShowLoadingText("Checking Server Status");
    BeginStep(Events::Event_ConnectivityManagerInitializeStart, "ConnectivityManager.CheckStartupMaintenanceMode");
    co_await WaitOutMaintenance();

    BeginStep(Events::Event_StartupGetServerTimeStart, "GetServerTime");
    co_await GetServerTime();

    BeginStep(Events::Event_GetMinimumClientVersionStart, "GetMinimumClientVersion");
    ShowLoadingText("Checking App Version");
    co_await GetMinimumClientVersion();
}

Task<> StartupManager::WaitOutMaintenance() {
    auto& connectivity = ConnectivityManager::Instance();
    const TaskSource<> ended;
    connectivity.EndMaintenanceMode.Subscribe(this, [ended] { ended.SetResult(); });
    if (co_await connectivity.CheckStartupMaintenanceMode()) co_await ended.GetTask();
    connectivity.EndMaintenanceMode.Unsubscribe(this);
}

Task<> StartupManager::GetServerTime() {
    return RetryUntilSuccess([] { return ConnectivityManager::Instance().ServerConnectionCheck(true); },
                             {.Title = "UI_InternetRequiredPopup_Title", .Message = "UI_CannotReachServer"});
}

Task<> StartupManager::GetMinimumClientVersion() {
    const ServiceReply reply = co_await ServiceRequest("getMinimumVersion").Run(true, true);
    if (reply.Succeeded()) co_return;
    if (!UI().IsActive(ForceUpdatePopupName)) {
        if (!IsOlderThanLastKnownMinimum()) co_return;
        UI().ActivateGUI(ForceUpdatePopupName);
    }
    // There is no way on for a client that is too old.
    co_await WaitUntil([] { return false; });
}

Task<> StartupManager::LoadGameData() {
    auto& gameData = GameDataManager::Instance();
    BeginStep(Events::Event_GetGameDataMethodWithRetryStart, "GameDataManager.GetGameDataMethodWithRetry");
    ShowLoadingText("Downloading data");
    co_await gameData.GetGameDataMethodWithRetry();

    if (gameData.UseNewGameDataManagement()) {
        BeginStep(Events::Event_GetGameDataWithRetryStart, "GameDataManager.GetGameDataWithRetry");
        co_await gameData.GetGameDataWithRetry();
    } else {
        BeginStep(Events::Event_CheckAndDownloadJsonFilesFromServerStart,
                  "GameDataManager.CheckAndDownloadJsonFilesFromServer");
        co_await gameData.CheckAndDownloadJsonFilesFromServer();
    }
    // What the logos read ahead and the chain did not ask for is of no more use.
    Global<GameDataReadAhead>().Drop();

    BeginStep(Events::Event_PreloadGameDataStart, "GameDataManager.PreloadGameData");
    ShowLoadingText("Preloading data");
    co_await gameData.PreloadGameData();
    // The older mode does not retry, so a first start can arrive here with nothing.
    if (gameData.AlchemyCardData().empty()) throw std::runtime_error("The game data holds no cards");
}

template <class Manager>
Task<bool> StartupManager::InitializeUnlessCancelled(std::string eventName) {
    BeginStep(eventName, SimpleTypeName(typeid(Manager)) + ".Initialize");
    Manager::Instance().Initialize(ShowLoadingText);
    co_await WaitUntil([this] { return HasStarted<Manager>() || mustCancelInit; });
    co_return HasStarted<Manager>();
}

Task<bool> StartupManager::InitializeManagers() {
    ShowLoadingText("Initializing managers");
    co_return co_await InitializeUnlessCancelled<ComboManager>() &&
        co_await InitializeUnlessCancelled<LegacyLoginManager>() &&
        co_await InitializeUnlessCancelled<LoginRewardsManager>() && co_await InitializeUnlessCancelled<GameManager>();
}

Task<bool> StartupManager::StartPlayerServices() {
    EndStep();
    Analytics().SendCustomEvent(Events::Event_StartupApplyConsent);
    Analytics().StartupApplyConsent();

    BeginStep(Events::Event_CravelRuntimeConfigurationStart, "CravelRuntimeConfiguration.GetConfig");
    co_await CravelRuntimeConfiguration::GetConfig();

    // This can wait behind the retry popup, which the splash of a soft restart would cover for good.
    if (!co_await InitializeUnlessCancelled<FeatureManager>(Events::Event_FeatureManagerInitializeStart))
        co_return false;

    if (!co_await InitializeUnlessCancelled<DailyLoginRewardsManager>(
            Events::Event_DailyLoginRewardsManagerInitializeStart))
        co_return false;

    BeginStep(Events::Event_PaymentServiceManagerInitializeStart, "PaymentServiceManager.Initialize");
    if (!ManagerLocator::PaymentServiceManager()) {
        ManagerLocator::SetPaymentServiceManager(std::make_shared<PaymentServiceManager>());
        ManagerLocator::PaymentServiceManager()->Initialize(ShowLoadingText);
    }
    co_return true;
}

Task<> StartupManager::StartAudio() {
    BeginStep(Events::Event_AudioManagerInitializeStart, "AudioManager.IsInitialized");
    if (!AudioManager::IsAvailable()) Node::Create("AudioManager").AddComponent<AudioManager>();
    co_await WaitUntil([] { return AudioManager::Instance().IsInitialized(); });
    AudioManager::Instance().RefreshVolume();
    AudioManager::Instance().PlayMusic(SoundId::MainMusic, true);
}

void StartupManager::EnterGame() {
    BeginStep(Events::Event_StartupMainMenuScreenStart, "UIManager.ActivateGUI(MainMenuScreen)");
    UI().ActivateGUI(MainMenuScreen, FlowModeEnter::CLOSE_OTHERS);

    BeginStep(Events::Event_MessagesManagerInitializeStart, "MessagesManager.CheckServerMessages");
    MessagesManager::Instance().CheckServerMessages();
    gameInitialized = true;

    BeginStep(Events::Event_ConnectivityManagerStartHeartbeat, "ConnectivityManager.StartHeartbeat");
    ConnectivityManager::Instance().StartHeartbeat(false);
    EndStep();
    Analytics().SendCustomEvent(Events::Event_FinishInitTransaction);
}

/// Once the menu has entered, the graphics card lets go of what only the logos, the intro and the splash showed: the
/// start shows them no more, and the frame after the entry fade drew all that the menu shows. When the menu does not
/// stand alone then (the player has left it, or a lesson or popup shows over it), the card keeps what it has.
Task<> StartupManager::LetGoOfTheWayToTheMenu() {
    co_await WaitUntil([] {
        const UIRoot* menu = ActiveMainMenu();
        return !menu || !menu->IsEntering();
    });
    co_await Global<Scheduler>().Wait(Scheduler::Phase::EndOfFrame,
                                      [] { return Application::Current().IsFrameDrawn(); }, {});
    const UIRoot* menu = ActiveMainMenu();
    if (menu && !menu->IsEntering() && ScreenStandsAlone()) Global<Display>().LetGoOfTheUnshown();
}

/// When the menu takes input, the art of the way there is painted; the next start paints it ahead. After a soft
/// restart the cache holds the session's art too, so only a first start is kept.
Task<> StartupManager::KeepStartupArt() {
    startupArtPending = true;
    co_await WaitUntil([] {
        const UIRoot* menu = ActiveMainMenu();
        return !menu || !menu->IsEntering();
    });
    KeepStartupArtNow();
}

void StartupManager::KeepStartupArtNow() {
    if (!std::exchange(startupArtPending, false)) return;
    try {
        PaintAhead::Keep(StartupArtFile(), Global<ArtPaintedForTheSession>().Made);
    } catch (const FileError& failure) {
        Log::Warning("{} The start-up's art is not kept: {}", LogTag(), failure.what());
    }
}

/// While a screen stands alone, the art that the last session painted is painted, a slice of each frame, so that the
/// screens the player opens next find theirs ready instead of painting it in the frame that shows them.
Task<> StartupManager::PaintSessionArtAhead() {
    const std::filesystem::path list = OwnOrTypical(SessionArtFile());
    sessionArtKept = true;
    // Read in the first frame in which a screen stands still, not in those that bring the menu up; painting starts in
    // the next.
    std::optional<PaintAhead> ahead;
    for (Seconds still{}; !ahead || !ahead->IsDone();) {
        co_await NextFrame();
        still = ScreenStandsAlone() ? still + Seconds(Time().DeltaTime()) : Seconds();
        if (still < StillBeforePainting) continue;
        if (!ahead) {
            ahead.emplace(list, PaintAhead::Pieces::Bands);
        } else {
            ahead->Paint(IdlePaintingSlice, Seconds::max());
        }
    }
}

/// No screen stands still between a battle and its results, so the art that the last results painted is painted in the
/// battle's quiet frames, while the player thinks or an animation plays: a small slice of each frame whose own work was
/// light. What this battle and its results paint is then kept for the next.
Task<> StartupManager::PaintResultsArtAhead() {
    for (;;) {
        co_await WaitUntil([] { return bool(BattleScreen::Current()); });
        const PaintAhead::Mark mark = PaintAhead::Reached();
        // The battle's own opening comes first, and the moment in which its first hand settles.
        co_await WaitUntil([] {
            const Ref<BattleScreen> battle = BattleScreen::Current();
            return !battle || battle->Hand().IsTakingInput();
        });
        co_await Delay(StillBeforePainting);
        PaintAhead ahead(OwnOrTypical(ResultsArtFile()), PaintAhead::Pieces::Bands);
        bool resultsShown = false;
        Seconds last = ProcessorTime(), painting{};
        for (;;) {
            co_await NextFrame();
            // A soft restart takes the interface away in the middle of a battle.
            const bool shown = IsInterfaceReady() && UI().IsActive(BattleResultsScreenParameters::GUIName);
            if ((resultsShown && !shown) || (!shown && !BattleScreen::Current())) break;
            resultsShown = resultsShown || shown;
            const Seconds now = ProcessorTime(), lastFrame = now - last - painting;
            painting = {};
            if (!shown && !ahead.IsDone() && !Input().PointerHeld() && lastFrame < QuietFrame) {
                ahead.Paint(BattlePaintingSlice, Seconds::max());
                painting = ProcessorTime() - now;
            }
            last = now;
        }
        if (!resultsShown) continue;
        try {
            PaintAhead::KeepWithEarlier(ResultsArtFile(), ResultsArtBytes, mark, OwnOrTypical(ResultsArtFile()));
        } catch (const FileError& failure) {
            Log::Warning("{} The results' art is not kept: {}", LogTag(), failure.what());
        }
    }
}

/// Up to a bound, as a session may paint far more than its next one needs soon.
void StartupManager::KeepSessionArt() {
    if (!sessionArtKept) return;
    try {
        // Until the install has a list of its own, a short first session keeps the typical one after its own art.
        PaintAhead::KeepWithEarlier(SessionArtFile(), SessionArtBytes, {0, 0, 0}, OwnOrTypical(SessionArtFile()));
    } catch (const FileError& failure) {
        Log::Warning("{} The session's art is not kept: {}", LogTag(), failure.what());
    }
}

void StartupManager::OnApplicationQuit() {
    // Quitting as soon as the menu appears still leaves its art for the next start.
    KeepStartupArtNow();
    KeepSessionArt();
}

void StartupManager::OnApplicationPause(bool paused) {
    // A phone ends a paused game without telling it.
    if (paused) KeepSessionArt();
}

void StartupManager::RestartGame() {
    if (restart.IsDone()) restart = Restart();
}

Task<> StartupManager::Restart() {
    Log::Info("[Startup] Restart Game - GameInitialized[{}] UIManagerInitialized[{}]", gameInitialized,
              IsInterfaceReady());
    const Stopwatch stopwatch;
    splashCanvas->SetActive(true);
    if (!gameInitialized) {
        CancelInitialization();
        co_await WaitUntil([this] { return chain.IsDone(); });
    }
    if (std::exchange(gameInitialized, false)) UnloadBattle();
    AppManager::Instance().AbandonResumeChecks();
    AccountManager::Instance().OnAppSoftRestart();

    if (IsInterfaceReady()) co_await UI().CloseAllGUIs();
    if (Global<Scenes>().Find(GameScene)) co_await Global<Scenes>().Unload(GameScene);
    if (AudioManager::IsReady()) AudioManager::Instance().StopMusic();
    SingletonBase::ReleaseAll();
    // The pools are filled before the strings are back; their labels take their texts when they first start.
    Label::SetTextLookup({}, {});
    ServiceRequest::SetValidateAccountOnResponses(false);

    Log::Info("[Startup] Restart Game End. Elapsed Time: {}", stopwatch.Elapsed().count());
    chain = InitTask(true);
}

void StartupManager::BeginStep(const std::string& eventName, const std::string& operation,
                               const std::string& description) {
    EndStep();
    if (!eventName.empty()) Analytics().SendCustomEvent(eventName);
    stepSpan = StartSpan(operation, description);
}

void StartupManager::EndStep() {
    EndSpan(std::exchange(stepSpan, nullptr));
}

void StartupManager::StartInitTransaction(bool isRestart) {
    const char* name = isRestart ? CravelRuntimeConfiguration::RestartTransactionName
                                 : CravelRuntimeConfiguration::StartTransactionName;
    initTransaction = CrashReports().StartTransaction(name, "StartupManager.InitTask");
    Log::Info("{} Transaction Start - {}", LogTag(), name);
}

void StartupManager::FinishInitTransaction(bool cancelled) {
    EndStep();
    const auto transaction = std::exchange(initTransaction, nullptr);
    if (!transaction) return;
    transaction->Finish(cancelled);
    Log::Info("{} Transaction Finish - {} - Status[{}] Time[{:.3f}]", LogTag(), transaction->Description(),
              cancelled ? "Cancelled" : "Ok", TotalTransactionTime(*transaction));
}

std::shared_ptr<TraceSpan> StartupManager::GetLastActiveSpan() const {
    return initTransaction ? initTransaction->LastActiveSpan() : nullptr;
}

std::shared_ptr<TraceSpan> StartupManager::StartSpan(const std::string& operation, const std::string& description,
                                                     const std::shared_ptr<TraceSpan>& parentSpan) {
    if (!initTransaction) return nullptr;
    Log::Info("{} Span Start - {}", LogTag(), operation);
    return (parentSpan ? parentSpan : initTransaction)->StartChild(operation, description);
}

void StartupManager::EndSpan(const std::shared_ptr<TraceSpan>& span) {
    if (!span) return;
    span->Finish();
    Log::Info("{} Span Finish - {} - Time[{:.3f}]", LogTag(), span->Operation(), TotalSpanTime(*span));
}

double StartupManager::TotalSpanTime(const TraceSpan& span) {
    return span.Duration().count();
}

}  // namespace Halvery::Vantrel
