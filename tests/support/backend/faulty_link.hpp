#pragma once

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/backend.hpp"
#include "engine/core/random.hpp"

namespace Server {

enum class Fault {
    /// The back end never sees the request.
    DropRequest,
    /// The back end acts, but its reply is lost.
    DropReply,
    DelayRequest,
    DelayReply,
    /// The back end gets the request twice; the second reply arrives.
    RepeatRequest,
    /// The body is cut in half.
    GarbleRequest,
    GarbleReply,
    /// The back end answers that it refuses the command, without acting on it.
    Refuse,
    /// The back end acts, and its good reply, signed as asked, carries null in place of its data.
    DropReplyData,
};

/// A bad network in front of a real back end.
class FaultyLink {
public:
    static constexpr int Always = std::numeric_limits<int>::max();

    /// One request on its way. Its carrier waits `RequestDelay`, calls `Deliver`, then waits `ReplyDelay`.
    struct Exchange {
        Request Sent;
        std::optional<Fault> Mishap;
        std::chrono::milliseconds RequestDelay{0};
        std::chrono::milliseconds ReplyDelay{0};
    };

    explicit FaultyLink(Backend& backend) : backend(backend) {}

    /// Hits the next `times` requests that are the command `what`, a batch holding it, or have `what` in their
    /// target. The empty text matches every request.
    void Inject(Fault fault, std::string what, int times = 1,
                std::chrono::milliseconds delay = std::chrono::seconds(5));
    /// Besides the injected faults, hits `percent` of all requests with a fault drawn at random, and a delay of up to
    /// `longestDelay`.
    void Disturb(int percent, std::uint64_t seed, std::chrono::milliseconds longestDelay = std::chrono::seconds(20));
    /// Ends the injected and the random faults.
    void Heal();

    Exchange Send(Request request);
    /// None when no reply arrives.
    std::optional<Response> Deliver(const Exchange& exchange);

    /// Everything sent so far that matches `what`, whether it arrived or not.
    std::vector<Request> Sent(std::string_view what = {}) const;
    /// Everything sent so far that matches `what`, with what befell it.
    std::vector<Exchange> Exchanges(std::string_view what = {}) const;

private:
    struct Rule {
        Fault Mishap;
        std::string What;
        int Remaining;
        std::chrono::milliseconds Delay;
    };

    Backend& backend;
    std::vector<Rule> rules;
    std::vector<Exchange> history;
    int disturbedPercent = 0;
    std::chrono::milliseconds longestDelay{0};
    Engine::Random random{0};
};

}  // namespace Server
