/*
 * Answers HTTP requests by calling a back end directly, one frame after they are sent.
 */
#include "driver/in_process_http_client.hpp"

#include "backend/backend.hpp"

namespace Halvery::Vantrel {

Task<HttpResponse> InProcessHttpClient::Send(HttpRequest request) {
    co_await NextFrame(request.Cancellation);
    // `Online` is read after the wait, so a switch made during that frame already counts.
    co_return Online ? Answer(request) : HttpResponse::Unreachable(HttpErrors::NoConnection);
}

HttpResponse InProcessHttpClient::Answer(const HttpRequest& request) {
    auto response = backend.Handle({request.Method, request.Url, request.Headers, request.Body});
    return HttpResponse::Answered(response.Status, std::move(response.Body), std::move(response.Headers));
}

}  // namespace Halvery::Vantrel
