/*
 * Carries a request through the faulty link, waits out its delays and turns a lost or late one
 * into an unreachable response.
 */
#include "support/game/faulty_http_client.hpp"

namespace Halvery::Vantrel {

using namespace Engine;

Task<HttpResponse> FaultyHttpClient::Send(HttpRequest request) {
    const auto exchange = Link.Send({request.Method, request.Url, request.Headers, request.Body});
    const Seconds timeout = request.Timeout.count() > 0 ? request.Timeout : HttpRequest::DefaultTimeout;

    co_await NextFrame(request.Cancellation);
    if (exchange.RequestDelay.count() > 0) {
        // The wait is capped, not the delivery: with a delay of 20 seconds and a time-out of 10,
        // the back end still gets the request after 10 seconds, and the game then sees a time-out.
        co_await RealDelay(std::min<Seconds>(exchange.RequestDelay, timeout), request.Cancellation);
    }
    std::optional<Server::Response> response = Link.Deliver(exchange);
    if (exchange.ReplyDelay.count() > 0) {
        co_await RealDelay(std::min<Seconds>(exchange.ReplyDelay, timeout), request.Cancellation);
    }

    if (exchange.RequestDelay + exchange.ReplyDelay >= timeout)
        co_return HttpResponse::Unreachable(HttpErrors::Timeout);
    if (!response) co_return HttpResponse::Unreachable();
    co_return HttpResponse::Answered(response->Status, std::move(response->Body), std::move(response->Headers));
}

}  // namespace Halvery::Vantrel
