#include <cstddef>
#include <cstdint>

#include "app/net/service.hpp"
#include "app/net/service_request.hpp"
#include "engine/application.hpp"
#include "engine/net/http.hpp"

namespace {

using namespace Halvery::Vantrel;

constexpr const char* TransportErrors[] = {Engine::HttpErrors::CannotResolveHost, Engine::HttpErrors::NoConnection,
                                           Engine::HttpErrors::CannotConnect, Engine::HttpErrors::Timeout};

}  // namespace

// A game-server reply as the transport hands it over: two bytes of HTTP status (0 when no reply arrived), a byte of
// flags (1: the signature is demanded; 2: the request was not JSON; 4 and 8: which transport error, when none arrived),
// then the body. It is read as the game reads it, down to each member of a batch reply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::Application application;
    if (size < 3) return 0;
    const int status = data[0] << 8 | data[1];
    const bool verify = (data[2] & 1) != 0;
    const bool isJsonRequest = (data[2] & 2) == 0;
    std::string body(reinterpret_cast<const char*>(data + 3), size - 3);
    Engine::HttpResponse response = status == 0 ? Engine::HttpResponse::Unreachable(TransportErrors[data[2] >> 2 & 3])
                                                : Engine::HttpResponse::Answered(status);
    response.Body = std::move(body);

    const Service::Result result = Service::ReadResponse(std::move(response), isJsonRequest);
    if (!result.Data || !result.ErrorMessage.empty()) return 0;
    const ReplyEnvelope envelope = ReplyEnvelope::Read(*result.Data, verify);
    if (!envelope.ResultError.empty()) return 0;
    // A reply judged a success carries its result.
    if (!result.Data->contains("data")) __builtin_trap();
    const ServiceReply reply{.Body = *result.Data};
    for (const Engine::Json& member : Engine::AsArray(Engine::Member(reply.Data(), "results"))) {
        if (member.is_object()) ReplyEnvelope::Read(member.get_object(), false);
    }
    return 0;
}
