/*
 * Decides what goes wrong with a request, then plays it out against the back end. Send picks the
 * fault and records the exchange without calling the back end; Deliver follows the fault stored in
 * the exchange and consults neither the rules nor the random numbers. Delays are only noted in the
 * exchange, and its carrier has to wait them out.
 */
#include "support/backend/faulty_link.hpp"

#include <boost/json.hpp>

#include "engine/core/text.hpp"
#include "protocol/signing.hpp"

namespace Server {

namespace {

// The target matches on any part, but a command only by its whole name, written as JSON without a
// space after the colon.
bool Matches(const Request& request, std::string_view what) {
    return Engine::Contains(request.Target, what) || Engine::Contains(request.Body, fmt::format(R"("cmd":"{}")", what));
}

template <class Message>
Message CutShort(Message message) {
    // Rounds down: a body of 7 bytes keeps its first 3, and one of a single byte becomes empty.
    message.Body.resize(message.Body.size() / 2);
    return message;
}

Response WithoutData(Response response) {
    boost::json::value body = boost::json::parse(response.Body);
    boost::json::object& envelope = body.as_object();
    envelope["data"] = nullptr;
    // The old signature belonged to the data just replaced. Signing null anew lets the reply pass
    // a signature check, so that the receiver meets the missing data itself.
    if (envelope.contains("_sig")) {
        envelope["_sig"] = Protocol::ReplySignature(Protocol::SharedSecrets::FromSettings().SigningSalt, nullptr);
    }
    response.Body = boost::json::serialize(body);
    return response;
}

}  // namespace

void FaultyLink::Inject(Fault fault, std::string what, int times, std::chrono::milliseconds delay) {
    rules.push_back({.Mishap = fault, .What = std::move(what), .Remaining = times, .Delay = delay});
}

void FaultyLink::Disturb(int percent, std::uint64_t seed, std::chrono::milliseconds longest) {
    disturbedPercent = percent;
    longestDelay = longest;
    random.Seed(seed);
}

// The history stays, and an exchange already returned by Send keeps its fault.
void FaultyLink::Heal() {
    rules.clear();
    disturbedPercent = 0;
}

FaultyLink::Exchange FaultyLink::Send(Request request) {
    Exchange exchange{.Sent = std::move(request)};
    std::chrono::milliseconds delay{0};
    // The oldest matching rule with hits left wins. With DropRequest and then DropReply injected
    // once each for one command, its first request is lost, its second loses the reply, and a
    // third is left to the random faults.
    const auto rule = std::ranges::find_if(
        rules, [&](const Rule& each) { return each.Remaining > 0 && Matches(exchange.Sent, each.What); });
    if (rule != rules.end()) {
        --rule->Remaining;
        exchange.Mishap = rule->Mishap;
        delay = rule->Delay;
    } else if (random.Range(0, 100) < disturbedPercent) {
        // The + 1 takes in GarbleReply, as the upper bound is exclusive. Faults declared after it,
        // Refuse and DropReplyData, are never drawn, so the order of the enum matters here.
        exchange.Mishap = static_cast<Fault>(random.Range(0, static_cast<int>(Fault::GarbleReply) + 1));
        delay = std::chrono::milliseconds(random.Range(0, static_cast<int>(longestDelay.count()) + 1));
    }
    if (exchange.Mishap == Fault::DelayRequest) exchange.RequestDelay = delay;
    if (exchange.Mishap == Fault::DelayReply) exchange.ReplyDelay = delay;
    history.push_back(exchange);
    return exchange;
}

std::optional<Response> FaultyLink::Deliver(const Exchange& exchange) {
    if (exchange.Mishap == Fault::DropRequest) return std::nullopt;
    if (exchange.Mishap == Fault::GarbleRequest) return backend.Handle(CutShort(exchange.Sent));
    if (exchange.Mishap == Fault::Refuse) return Response{.Body = R"({"_success":0,"_error":"Refused"})"};

    // The back end has acted from here on, so the remaining faults change only what the carrier
    // receives, not what was done.
    Response response = backend.Handle(exchange.Sent);
    if (exchange.Mishap == Fault::DropReply) return std::nullopt;
    if (exchange.Mishap == Fault::RepeatRequest) return backend.Handle(exchange.Sent);
    if (exchange.Mishap == Fault::DropReplyData) return WithoutData(std::move(response));
    return exchange.Mishap == Fault::GarbleReply ? CutShort(std::move(response)) : response;
}

std::vector<Request> FaultyLink::Sent(std::string_view what) const {
    std::vector<Request> matching;
    for (const Exchange& each : history) {
        if (Matches(each.Sent, what)) matching.push_back(each.Sent);
    }
    return matching;
}

std::vector<FaultyLink::Exchange> FaultyLink::Exchanges(std::string_view what) const {
    std::vector<Exchange> matching;
    std::ranges::copy_if(history, std::back_inserter(matching),
                         [&](const Exchange& each) { return Matches(each.Sent, what); });
    return matching;
}

}  // namespace Server
