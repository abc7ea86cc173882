#include "support/backend/faulty_link.hpp"

#include "engine/core/text.hpp"

namespace Server {

namespace {

bool Matches(const Request& request, std::string_view what) {
    return Engine::Contains(request.Target, what) || Engine::Contains(request.Body, fmt::format(R"("cmd":"{}")", what));
}

template <class Message>
Message CutShort(Message message) {
    message.Body.resize(message.Body.size() / 2);
    return message;
}

}  // namespace

void FaultyLink::Inject(Fault fault, std::string what, int times, std::chrono::milliseconds delay) {
    rules.push_back({.Mishap = fault, .What = std::move(what), .Remaining = times, .Delay = delay});
}

FaultyLink::Exchange FaultyLink::Send(Request request) {
    history.push_back(request);
    Exchange exchange{.Sent = std::move(request)};
    const auto rule = std::ranges::find_if(
        rules, [&](const Rule& each) { return each.Remaining > 0 && Matches(exchange.Sent, each.What); });
    if (rule == rules.end()) return exchange;

    --rule->Remaining;
    exchange.Mishap = rule->Mishap;
    if (rule->Mishap == Fault::DelayRequest) exchange.RequestDelay = rule->Delay;
    if (rule->Mishap == Fault::DelayReply) exchange.ReplyDelay = rule->Delay;
    return exchange;
}

std::optional<Response> FaultyLink::Deliver(const Exchange& exchange) {
    if (exchange.Mishap == Fault::DropRequest) return std::nullopt;
    if (exchange.Mishap == Fault::GarbleRequest) return backend.Handle(CutShort(exchange.Sent));

    Response response = backend.Handle(exchange.Sent);
    if (exchange.Mishap == Fault::DropReply) return std::nullopt;
    if (exchange.Mishap == Fault::RepeatRequest) return backend.Handle(exchange.Sent);
    return exchange.Mishap == Fault::GarbleReply ? CutShort(std::move(response)) : response;
}

std::vector<Request> FaultyLink::Sent(std::string_view what) const {
    std::vector<Request> matching;
    std::ranges::copy_if(history, std::back_inserter(matching),
                         [&](const Request& each) { return Matches(each, what); });
    return matching;
}

}  // namespace Server
