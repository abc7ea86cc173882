/*
 * Checks the services around the game on a running application: preferences, tokens, sign-in, the
 * browser, notifications, journals, crash reports, sound and HTTP. PlatformTest keeps its data
 * directory while Restart replaces the application, so whatever survives must have gone through
 * files. Simulated time passes through RunFor; where a real process or socket has to act, the
 * loops also sleep briefly so that real time passes. The browser tests put a shell script in the
 * place of the desktop's opener, and HttpTest plays the server on a local socket.
 */
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/audio/audio.hpp"
#include "engine/core/text.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/crash_reports.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/journal.hpp"
#include "engine/platform/notifications.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/sign_in.hpp"
#include "engine/render/window_placement.hpp"
#include "support/engine/engine_test.hpp"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class PlatformTest : public EngineTest {
protected:
    PlatformTest() { Device().SetDataDirectory(data.Path()); }
    // The application goes first: members of this class are destroyed before those of the base, so
    // otherwise it would outlive its data directory.
    ~PlatformTest() override { application.reset(); }

    // Ends the old application and builds a new one, which must be pointed at the same directory
    // again before a test uses its stores.
    void Restart() {
        application.emplace();
        Device().SetDataDirectory(data.Path());
    }

    /// The opener is a real process: it is given real time to end.
    bool OpenOnTheDesktop(Browser& browser, const std::string& url) {
        const Task<bool> answer = browser.Open(url);
        RunUntil([&] {
            if (!answer.IsDone()) std::this_thread::sleep_for(1ms);
            return answer.IsDone();
        });
        return answer.Result();
    }

    // Expects the answer before Authenticate returns, since the callback writes to a local
    // variable. If none comes, the result is Failed.
    SignInStatus SignIn(SignInInteractivity interactivity) {
        SignInStatus status = SignInStatus::Failed;
        Provided<PlatformSignIn>().Authenticate(interactivity, [&](SignInStatus answer) { status = answer; });
        return status;
    }

    TemporaryDirectory data;
};

TEST_F(PlatformTest, PreferencesKeepTheirTypesAcrossARestart) {
    const std::string device = Device().UniqueIdentifier();
    Prefs().SetInt("int", -3);
    Prefs().SetFloat("whole", 2);
    Prefs().SetFloat("tenth", 0.1F);
    // The byte FF is not valid UTF-8 and comes back as the replacement character.
    Prefs().SetString("text", "a\"\n\xFF");
    Restart();
    EXPECT_EQ(Prefs().GetInt("int"), -3);
    EXPECT_EQ(Prefs().GetFloat("whole"), 2);
    EXPECT_EQ(Prefs().GetFloat("tenth"), 0.1F);
    EXPECT_EQ(Prefs().GetString("text"), "a\"\n\uFFFD");
    // A float stays a float even when its value is whole: asked for as an int, it counts as
    // missing and the default is returned.
    EXPECT_EQ(Prefs().GetInt("whole", 9), 9);
    EXPECT_EQ(Device().UniqueIdentifier(), device);
}

TEST_F(PlatformTest, PausingSavesThePreferences) {
    Prefs().SetInt("level", 4);
    application->SetPaused(true);
    // A new Preferences object reads the file, whereas Prefs() could answer from memory without
    // anything having been saved.
    EXPECT_EQ(Preferences().GetInt("level"), 4);
}

TEST_F(PlatformTest, TheWindowOpensAsTheLastRunLeftIt) {
    EXPECT_EQ(RememberedWindowPlacement(Prefs()), WindowPlacement{});
    EXPECT_EQ(WindowPlacement{}.Size, glm::ivec2(1024, 768));

    const WindowPlacement left{.Size = {1733, 911}, .Maximised = true};
    RememberWindowPlacement(Prefs(), left);
    Restart();
    EXPECT_EQ(RememberedWindowPlacement(Prefs()), left);
    // The game reads it before its application exists.
    application.reset();
    // With no application there is no Device to ask for the directory, so the path is given in
    // full.
    EXPECT_EQ(RememberedWindowPlacement(Preferences(data.Path() / Preferences::FileName)), left);
    Restart();

    Prefs().SetInt("WindowWidth", -4);
    // One unusable side discards the whole size, so the remembered height of 911 is not combined
    // with a default width.
    EXPECT_EQ(RememberedWindowPlacement(Prefs()).Size, WindowPlacement::DefaultSize);
}

TEST(WindowPlacementTest, AWindowFitsTheScreenItOpensOn) {
    constexpr glm::ivec2 smallest{480, 360};
    struct Case {
        glm::ivec2 Size, Room, Expected;
    };
    // Width and height are limited separately, without keeping the proportions: 1400x1200 becomes
    // 1400x1050. A size below the smallest is raised to it, and a room of 0x0 sets no limit.
    for (const auto& [size, room, expected] : {
             Case{{1024, 768}, {1920, 1050}, {1024, 768}},
             Case{{2560, 1080}, {1920, 1050}, {1920, 1050}},
             Case{{1400, 1200}, {1920, 1050}, {1400, 1050}},
             Case{{200, 100}, {1920, 1050}, {480, 360}},
             Case{{1600, 900}, {0, 0}, {1600, 900}},
         }) {
        EXPECT_EQ(FitWithin(size, room, smallest), expected) << size.x << "x" << size.y;
    }
}

TEST_F(PlatformTest, TokensAreEncryptedAndOutliveThePreferences) {
    Secrets().Write("token", "open sesame");
    // Tokens live in a store of their own, which clearing the preferences must not touch.
    Prefs().DeleteAll();
    Restart();
    EXPECT_EQ(Secrets().Read("token"), "open sesame");
    // Looks through each file in the directory, so the plain text may not turn up in the
    // preferences either.
    for (const auto& file : Files::List(data.Path())) EXPECT_THAT(Files::Read(file), Not(HasSubstr("sesame")));
}

TEST_F(PlatformTest, DamagedStoresStartEmpty) {
    // Both files are put in place before this test first uses Prefs or Secrets, so that these meet
    // the damage when they load.
    Files::Replace(data.Path() / "preferences.json", "{\"a\":");
    Files::Replace(data.Path() / "tokens.bin", std::string(64, 'x'));
    EXPECT_FALSE(Prefs().HasKey("a"));
    // A store that could not be read must still take new tokens and keep them over a restart.
    Secrets().Write("token", "new");
    Restart();
    EXPECT_EQ(Secrets().Read("token"), "new");
}

TEST_F(PlatformTest, AutomaticSignInWaitsForThePlayersFirst) {
    // CanPromptOnce does not sign in a new player. It succeeds only once a CanPromptAlways sign-in
    // has gone through, also after a restart and with the same user id, until SignOut takes that
    // back.
    EXPECT_EQ(SignIn(SignInInteractivity::CanPromptOnce), SignInStatus::NotAuthenticated);
    EXPECT_EQ(SignIn(SignInInteractivity::CanPromptAlways), SignInStatus::Success);
    const std::string id = Provided<PlatformSignIn>().UserId();
    Restart();
    EXPECT_EQ(SignIn(SignInInteractivity::CanPromptOnce), SignInStatus::Success);
    EXPECT_EQ(Provided<PlatformSignIn>().UserId(), id);
    Provided<PlatformSignIn>().SignOut();
    EXPECT_EQ(SignIn(SignInInteractivity::CanPromptOnce), SignInStatus::NotAuthenticated);
}

TEST_F(PlatformTest, OnlyWebMailAndStoreAddressesAreOpened) {
    const auto browser = std::make_shared<DetachedBrowser>();
    // Replaces the browser service with one that lists the addresses handed to it, so that nothing
    // opens on the desktop.
    Provide<Browser>(browser);
    std::vector<bool> answers;
    for (const char* url : {"", "file:///etc/passwd", "--help", "/bin/sh", "https://a.example", "mailto:a@b"})
        answers.push_back(OpenUrl(url).Result());
    // The refused addresses must not even reach the browser: a program might take "--help" as an
    // option and "/bin/sh" as a file.
    EXPECT_THAT(browser->Opened, ElementsAre("https://a.example", "mailto:a@b"));
    EXPECT_THAT(answers, ElementsAre(false, false, false, false, true, true));
}

/// A desktop whose opener is a script of the test's own, for as long as it lives.
class OwnOpener {
public:
    // PATH holds nothing but this folder from here on, so a script can use the shell's built-in
    // commands such as printf and exit, but no other programs by name.
    OwnOpener() { setenv("PATH", programs.Path().c_str(), 1); }
    ~OwnOpener() { setenv("PATH", kept.c_str(), 1); }

    /// None leaves the desktop without one.
    void Write(std::optional<std::string> script) const {
        const std::filesystem::path opener = programs.Path() / "xdg-open";
        if (!script) {
            std::filesystem::remove(opener);
            return;
        }
        Files::Replace(opener, "#!/bin/sh\n" + *script + "\n");
        // Files::Replace leaves a file that its owner can read and write but not run.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    const std::filesystem::path& Folder() const { return programs.Path(); }

private:
    const TemporaryDirectory programs;
    // Members are initialised before the constructor's body, so this holds PATH as it was before
    // the change.
    const std::string kept = std::getenv("PATH");
};

TEST_F(PlatformTest, TheDesktopSaysWhetherAProgramTookTheAddress) {
    const OwnOpener opener;
    const auto browser = Browser::CreateSystem();
    const auto opened = [&](std::optional<int> exitStatus) {
        // Without a status the opener is removed altogether; with one, the script ends with it at
        // once.
        opener.Write(exitStatus ? std::optional(fmt::format("exit {}", *exitStatus)) : std::nullopt);
        return OpenOnTheDesktop(*browser, "mailto:help@vantrel.example");
    };
    EXPECT_TRUE(opened(0));
    EXPECT_FALSE(opened(4));
    // A missing opener answers false like a failing one, but is also logged by name.
    EXPECT_FALSE(opened(std::nullopt));
    EXPECT_EQ(log.Count("Cannot open mailto:help@vantrel.example: xdg-open is not installed"), 1);
}

// Other users of the machine can read a running program's command line.
TEST_F(PlatformTest, AnAddressWithAQueryReachesTheDesktopOffTheCommandLine) {
    const OwnOpener opener;
    const auto given = opener.Folder() / "given";
    // The script records its arguments, which are what others could see on the command line.
    opener.Write(fmt::format("printf '%s' \"$*\" > '{}'", given.string()));
    const auto browser = Browser::CreateSystem();
    const auto open = [&](const std::string& url) {
        EXPECT_TRUE(OpenOnTheDesktop(*browser, url)) << url;
        return Files::Read(given);
    };

    // For a web address with a query the opener is given the path of a local page, and the page
    // leads on to the address.
    const std::string page = open("http://127.0.0.1:7070/auth/Login?CallbackToken=c41b&jwt=a.b\"c");
    EXPECT_FALSE(Contains(page, "c41b")) << page;
    // The page contains the token, so its owner alone may read it.
    EXPECT_EQ(std::filesystem::status(page).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_THAT(
        Files::Read(page),
        HasSubstr(R"(content="0; url=http://127.0.0.1:7070/auth/Login?CallbackToken=c41b&amp;jwt=a.b&quot;c")"));
    // An address without a query is passed as it is, and so is a mail address even with one.
    for (const std::string plain : {"https://vantrel.example/help", "mailto:help@vantrel.example?subject=Hi"}) {
        EXPECT_EQ(open(plain), plain);
    }
}

// The opener ends before the browser has read the page, whose address may carry a sign-in token.
TEST_F(PlatformTest, ThePageOfAnAddressGoesOnceItsBrowserHasReadIt) {
    const OwnOpener opener;
    opener.Write("exit 0");
    const auto browser = Browser::CreateSystem();
    const auto open = [&](const std::string& url) { EXPECT_TRUE(OpenOnTheDesktop(*browser, url)) << url; };
    const std::filesystem::path page = data.Path() / "browser-address.html";
    // Sets the file's time back instead of waiting: 59 and 61 seconds lie on either side of the
    // one-minute limit.
    const auto writtenAgo = [&](std::chrono::seconds age) {
        std::filesystem::last_write_time(page, std::filesystem::file_time_type::clock::now() - age);
    };

    open("http://127.0.0.1:7070/auth/Login?CallbackToken=c41b");
    ASSERT_TRUE(std::filesystem::exists(page));
    // Opening another address clears away an old page, so every check needs an opening or a start
    // just before it.
    open("https://vantrel.example/help");
    EXPECT_TRUE(std::filesystem::exists(page)) << "the browser may not have read it yet";
    writtenAgo(59s);
    open("https://vantrel.example/help");
    EXPECT_TRUE(std::filesystem::exists(page));
    writtenAgo(61s);
    open("https://vantrel.example/help");
    EXPECT_FALSE(std::filesystem::exists(page)) << "at the next opening";

    open("http://127.0.0.1:7070/auth/Login?CallbackToken=d52c");
    ASSERT_TRUE(std::filesystem::exists(page));
    Restart();
    // Creating the browser also clears an old page, which covers a game that ended before its next
    // opening.
    Browser::CreateSystem();
    EXPECT_TRUE(std::filesystem::exists(page)) << "a start at once, before the browser read it";
    writtenAgo(61s);
    Restart();
    Browser::CreateSystem();
    EXPECT_FALSE(std::filesystem::exists(page)) << "at the next start";
}

// Only the game writes a file of that name; anything else there is the player's.
TEST_F(PlatformTest, ADirectoryNamedLikeThePageOfAnAddressStays) {
    const OwnOpener opener;
    opener.Write("exit 0");
    const std::filesystem::path page = data.Path() / "browser-address.html";
    std::filesystem::create_directory(page);
    // At two minutes it is past the age at which a page would be removed, so it must be spared for
    // being a directory. Both occasions for clearing follow, the creation and an opening.
    std::filesystem::last_write_time(page, std::filesystem::file_time_type::clock::now() - 2min);
    const auto browser = Browser::CreateSystem();
    EXPECT_TRUE(OpenOnTheDesktop(*browser, "https://vantrel.example/help"));
    EXPECT_TRUE(std::filesystem::is_directory(page));
}

TEST_F(PlatformTest, NotificationsArriveOnTimeUnlessCancelled) {
    // The device clock is derived from the engine's time, so RunFor moves it along. With a zone
    // two hours off UTC, a mix-up of local and universal time would make the notifications miss
    // their moment.
    Time().SetDeviceClock([] { return DateTime(2030, 1, 1) + Time().RealTime(); }, 2h);
    auto& center = Provided<NotificationCenter>();
    std::vector<std::string> received;
    center.Received.Subscribe(&center,
                              [&](const PostedNotification& posted) { received.push_back(posted.Record.Title); });
    center.Send({.Title = "kept", .FireTime = Time().LocalNow() + 5s}, "game", 1);
    center.CancelScheduled(center.Send({.Title = "cancelled", .FireTime = Time().LocalNow() + 2s}, "game"));
    // After 4 seconds the cancelled one, due at 2, would have shown, and the other, due at 5, is
    // still to come. The next 3 seconds reach it.
    RunFor(4s);
    EXPECT_THAT(received, ElementsAre());
    RunFor(3s);
    EXPECT_THAT(received, ElementsAre("kept"));
}

TEST_F(PlatformTest, AnalyticsRecordOnlyWhileCollecting) {
    auto& analytics = Provided<AnalyticsService>();
    // Events outside the collecting period are dropped, not held back until collecting starts.
    analytics.RecordEvent("early", {});
    analytics.StartDataCollection();
    analytics.RecordEvent("kept", {{"level", 3}});
    analytics.StopDataCollection();
    analytics.RecordEvent("late", {});
    const auto entries = Journal(AnalyticsJournalName).Entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(WriteJson(entries[0].at("parameters")), R"({"level":3})");
}

TEST_F(PlatformTest, AJournalStaysWithinItsSize) {
    Journal journal("small", 300);
    // Even bare lines like {"n":0} would need 10 x 8 + 40 x 9 = 440 bytes, so the limit of 300 is
    // certain to be passed.
    for (int i = 0; i < 50; ++i) journal.Append({{"n", i}});
    EXPECT_EQ(journal.Entries().back().at("n"), 49);
    // The journal is spread over two files, each within the limit, and the newest entry is kept
    // while older ones may go.
    EXPECT_EQ(Files::List(data.Path()).size(), 2);
    for (const auto& file : Files::List(data.Path())) EXPECT_LE(std::filesystem::file_size(file), 300);
}

TEST_F(PlatformTest, AJournalIsReadableByThePlayerAlone) {
    namespace fs = std::filesystem;
    constexpr auto OwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
    const fs::path older = data.Path() / CrashReporter::JournalName;
    Files::Replace(older, "{\"n\":0}\n");
    // Starts from a journal that others can read; the next Append must narrow its permissions and
    // keep its contents.
    fs::permissions(older, OwnerOnly | fs::perms::group_read | fs::perms::others_read);

    Journal(AnalyticsJournalName).Append({{"n", 1}});
    Journal(CrashReporter::JournalName).Append({{"n", 1}});

    EXPECT_EQ(fs::status(data.Path() / AnalyticsJournalName).permissions(), OwnerOnly);
    EXPECT_EQ(fs::status(older).permissions(), OwnerOnly);
    const auto kept = Journal(CrashReporter::JournalName).Entries();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].at("n"), 0);
}

TEST_F(PlatformTest, CrashReportsKeepWhatPassesTheirFilters) {
    CrashReports().Start(
        {.TracesSampler = [](const auto& context) { return context.TransactionName == "traced" ? 1 : 0; },
         .BeforeSend = [](const CrashEvent& event) { return event.Message != "noise"; }});
    CrashReports().SetTag("player.id", "7");
    Log::Error("noise");
    Log::Error("fault");
    log.TakeErrors();
    // A transaction that is not sampled still gives a usable object, so callers need no special
    // case.
    CrashReports().StartTransaction("untraced", "start")->Finish();
    const auto transaction = CrashReports().StartTransaction("traced", "start");
    const auto outer = transaction->StartChild("outer");
    const auto inner = outer->StartChild("inner");
    // The last active span is the latest one not yet finished; finishing the inner one hands the
    // role back to the outer.
    EXPECT_EQ(transaction->LastActiveSpan(), inner);
    inner->Finish();
    EXPECT_EQ(transaction->LastActiveSpan(), outer);
    // The argument marks the transaction as cancelled, and it may finish while a child is still
    // open.
    transaction->Finish(true);

    const auto reports = Journal(CrashReporter::JournalName).Entries();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].at("error"), "fault");
    EXPECT_EQ(reports[0].at("tags").at("player.id"), "7");
    EXPECT_EQ(reports[1].at("description"), "traced");
    EXPECT_EQ(reports[1].at("status"), "cancelled");
}

// The parameter tells whether a sound device is opened. The expectations are the same either way,
// as a source's position must follow the engine's clock even without a device.
class AudioTest : public EngineTest, public testing::WithParamInterface<bool> {};

TEST_P(AudioTest, ASourceFollowsTheClock) {
    if (GetParam()) {
        // SDL's dummy driver takes sound without any hardware; it has to be chosen before the
        // device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The device stays closed until WantSound has been called.
        EXPECT_FALSE(OpenAudioDevice());
        WantSound();
        ASSERT_TRUE(OpenAudioDevice());
    }
    EXPECT_FALSE(AudioClip::Load("Audio/Sound/no_such_sound"));
    // The path would lead back to a clip that exists, but names that climb out of their folder are
    // refused.
    EXPECT_FALSE(AudioClip::Load("../sound/Audio/Sound/qv_gem"));
    AudioSource source;
    source.SetClip(AudioClip::Load("Audio/Sound/qv_gem"));
    ASSERT_TRUE(source.Clip());
    const Seconds length = source.Clip()->Length();

    source.Play();
    RunFor(length * 0.6);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // A paused source must not move on. Its position stays at 0.6 of the length, so the next 0.6
    // carries it past the end at 1.2; had Pause gone back to the start, it would still be playing.
    RunFor(length);
    source.Play();
    source.SetVolume(0.5F);
    EXPECT_TRUE(source.IsPlaying());
    RunFor(length * 0.6);
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    // Three lengths later a looping source is still playing.
    RunFor(length * 3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(log.Count("Cannot read"), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutADevice, AudioTest, testing::Bool());

/// The real client against a socket that the test answers by hand.
class HttpTest : public EngineTest {
protected:
    HttpTest() {
        // The port is left at zero, so the system picks a free one, and getsockname then reads it
        // back for the url.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        url = fmt::format("http://127.0.0.1:{}/path", ntohs(address.sin_port));
    }

    ~HttpTest() override {
        close(connection);
        close(listener);
    }

    void RunInRealTimeUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(RunUntil([&] {
            std::this_thread::sleep_for(2ms);
            return condition();
        }));
    }

    // Runs the engine until the task is done; Result then gives the response or throws what the
    // task ended with.
    HttpResponse Finish(const Task<HttpResponse>& task) {
        RunInRealTimeUntil([&] { return task.IsDone(); });
        return task.Result();
    }

    // Sends the request to the test's own socket and returns once it has arrived in full, while
    // the client still waits for its answer.
    Task<HttpResponse> Deliver(HttpRequest request) {
        // Listening starts here and not in the constructor, so a request sent before any Deliver
        // finds the port closed.
        listen(listener, 1);
        request.Url = url;
        const auto task = Http().Send(request);
        RunInRealTimeUntil([&] {
            // Neither call blocks, because the same thread has to keep the client running. Without
            // a connection or data, read returns -1, which counts as nothing received.
            if (connection < 0) connection = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
            char block[4096];
            received.append(block, std::max<ssize_t>(read(connection, block, sizeof block), 0));
            // A blank line and then the body end the request; with an empty body the blank line
            // alone is enough.
            return received.ends_with("\r\n\r\n" + request.Body);
        });
        return task;
    }

    void Reply(std::string_view text) const {
        EXPECT_EQ(write(connection, text.data(), text.size()), std::ssize(text));
    }

    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int connection = -1;
    std::string url;
    std::string received;
};

TEST_F(HttpTest, SendsABodyAndReadsARefusal) {
    // The length of 3 carries the zero byte, so the body must be sent by its size and not as a C
    // string.
    const auto task = Deliver({.Method = "DELETE", .Headers = {{"X-Origin", "game"}}, .Body = std::string("a\0b", 3)});
    EXPECT_THAT(received, testing::StartsWith("DELETE /path HTTP/1.1"));
    EXPECT_THAT(received, HasSubstr("X-Origin: game\r\n"));
    Reply("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
    const HttpResponse response = Finish(task);
    // A refusal still brings its body along; the error text is the status line.
    EXPECT_EQ(response.Result, HttpResult::ProtocolError);
    EXPECT_EQ(response.Error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(response.Body, "gone");
}

TEST_F(HttpTest, HeadReadsOnlyTheHeaders) {
    const auto task = Deliver({.Method = "HEAD"});
    // Promises 100 bytes and sends none, as is right for HEAD; a client that waited for them would
    // not finish.
    Reply("HTTP/1.1 200 OK\r\ndate: today\r\nContent-Length: 100\r\n\r\n");
    const HttpResponse response = Finish(task);
    EXPECT_TRUE(response.Succeeded());
    // Header names match in any case.
    EXPECT_EQ(response.Header("Date"), "today");
}

TEST_F(HttpTest, FailuresAreAnswersWithoutAStatus) {
    // Has to come before the first Deliver: the port is bound but not yet listening, so the
    // connection is refused.
    EXPECT_EQ(Finish(Http().Send({.Url = url})).Error, HttpErrors::CannotConnect);
    EXPECT_FALSE(Finish(Http().Send({.Url = "file:///etc/passwd"})).Succeeded());
    // A line break in a value would add a header of its own to the request, so the request fails
    // instead.
    EXPECT_THAT(Finish(Http().Send({.Url = url, .Headers = {{"A", "b\r\nC: d"}}})).Error, HasSubstr("line break"));
    // The server takes the request but stays silent, which leaves the timeout to end it.
    const HttpResponse silent = Finish(Deliver({.Timeout = 1s}));
    EXPECT_EQ(silent.Error, HttpErrors::Timeout);
    EXPECT_EQ(silent.Result, HttpResult::ConnectionError);
    EXPECT_EQ(silent.Status, 0);
}

TEST_F(HttpTest, CancellingHangsUp) {
    CancellationSource cancellation;
    const auto task = Deliver({.Cancellation = cancellation.Token()});
    cancellation.Cancel();
    EXPECT_THROW(Finish(task), Cancelled);
    char byte = 0;
    // Zero from read means that the client has closed the connection; while it is open and quiet,
    // read returns -1.
    RunInRealTimeUntil([&] { return read(connection, &byte, 1) == 0; });
}

}  // namespace
}  // namespace Engine
