#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/singleton.hpp"
#include "home/inbox/player_service.hpp"

namespace Halvery::Vantrel {

enum class BuildType;

}  // namespace Halvery::Vantrel

namespace Halvery::Zelvora {

/// The player service's base address in each environment. "{server}" stands for the game server's.
struct URLConfig {
    std::string DevURL;
    std::string QA01_URL;
    std::string QA02_URL;
    std::string QA03_URL;
    std::string StagingURL;
    std::string ProdURL;
    std::string InternalPlaytestURL;
    std::string PublicPlaytestURL;

    void Fields(auto& field) {
        field("DevURL", DevURL);
        field("QA01_URL", QA01_URL);
        field("QA02_URL", QA02_URL);
        field("QA03_URL", QA03_URL);
        field("StagingURL", StagingURL);
        field("ProdURL", ProdURL);
        field("InternalPlaytestURL", InternalPlaytestURL);
        field("PublicPlaytestURL", PublicPlaytestURL);
    }
};

/// How the service answered a deletion.
enum class DeletionAnswer {
    Deleted,
    /// It kept the message, or had none to let go: nothing was sent, or it said no.
    Refused,
    /// The answer was lost or the service failed, so it may have let the message go.
    Unanswered,
};

/// Owns the player service's client and keeps its token current.
class PlayerServiceManager : public Singleton<PlayerServiceManager>, public IManager {
public:
    static constexpr const char* URL_ConfigFile = "PlayerServiceURLConfig";

    using MessageList = std::vector<PlayerServiceMessage>;

    ManagerStates CurrentState() const override { return state; }
    /// Stays uninitialised, and sends nothing, unless the account is logged in.
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// None when the request or its parsing failed.
    Task<std::optional<MessageList>> RetrieveMessages();
    Task<DeletionAnswer> DeleteMessage(int messageID);

    static std::string GetServiceURL(const URLConfig& urls, Vantrel::BuildType buildType);

private:
    void OnJwtTokenChanged(const std::string& newJwtToken);

    ManagerStates state = ManagerStates::Uninitialized;
    PlayerService service;
    PlayerService::ConfigInfo config;
};

}  // namespace Halvery::Zelvora
