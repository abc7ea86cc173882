#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "backend/backend.hpp"
#include "engine/application.hpp"
#include "engine/core/files.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log_capture.hpp"
#include "engine/net/http.hpp"
#include "framework/driving/gui_driver.hpp"

namespace Halvery::Vantrel {

struct DriverOptions {
    /// A temporary folder when empty.
    std::filesystem::path DataDirectory;
    /// A back end to reach over HTTP. When empty, one in this process is called directly.
    std::string ServerUrl;
    /// What that back end asks of its clients.
    std::string ServerKey;
    std::uint64_t Seed = 1;
    glm::ivec2 Size{1024, 768};
    /// A plain JSON save to start from.
    std::filesystem::path SaveFile;
    LogCapture::Echo Echo = LogCapture::Echo::Nothing;
    /// Makes the way to the back end, for a test that watches or disturbs it. Called at every start.
    std::function<std::shared_ptr<HttpClient>(Server::Backend&)> MakeNetwork;
    /// Starts the virtual clock at the present instead of a fixed date, for data that the real game goes on with.
    bool RealDate = false;
};

/// Plays the whole game without a window. The same seed and inputs give the same save.
class Driver : public GuiDriver {
public:
    explicit Driver(DriverOptions driverOptions = {});
    ~Driver() override;

    /// Starts the game; it runs as far as the next waits take it.
    void Start();
    /// Logs in, stores the save as that player's on the device and on the back end, and starts again.
    void StartFrom(JsonObject save);
    static JsonObject ReadSave(const std::filesystem::path& file);
    /// Ends the game as closing the window does.
    void Quit();
    /// Ends the game without telling it.
    void Kill();
    void Restart();
    /// The game is paused while its time and the server's pass.
    void Away(Seconds duration);

    /// Throws at an error line or a missing string, unless `AllowError` has named it.
    void Step() override;
    void AllowError(std::string text) { allowedErrors.push_back(std::move(text)); }
    /// Random input also meets what the game logs as errors by its rules, here and at any later step.
    void Monkey(int inputs, std::uint64_t seed);

    /// Plays the open battle to its results by tapping the hinted cards.
    void PlayBattle();
    /// The player as it would be saved now: one line of JSON.
    static std::string PlayerJson();

    DateTime Now() const;
    Server::Backend& Backend() { return *backend; }
    const std::filesystem::path& DataDirectory() const { return options.DataDirectory; }
    LogCapture& Log() { return log; }

private:
    void Launch();
    void InstallSave(JsonObject save);
    void UploadSave(int playerId, const std::string& text, int playTime);
    void CheckLog();

    DriverOptions options;
    LogCapture log;
    std::optional<TemporaryDirectory> temporary;
    std::optional<DirectoryLock> lock;
    std::optional<Server::Backend> backend;
    std::optional<Application> application;
    std::vector<std::string> allowedErrors;
    /// The virtual time at which the running application started, or else the present.
    DateTime startTime;
    int starts = 0;
};

}  // namespace Halvery::Vantrel
