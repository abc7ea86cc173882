#include "backend/context.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/text.hpp"

namespace Server {

Context::Context(const BackendOptions& options)
    : Db(options.DataDirectory.empty() ? "" : options.DataDirectory / "backend.sqlite"),
      GameData(options.ContentDirectory.empty() ? Files::ContentDirectory() : options.ContentDirectory, Db),
      Rivals(GameData),
      Secrets(Protocol::SharedSecrets::FromSettings()),
      seed(options.Seed) {}

std::string Context::RandomHex(std::size_t bytes) {
    if (!seed) return HexEncode(SecureRandomBytes(bytes));

    // The count is stored, or a back end started again with the same seed would hand out its old ids.
    const std::int64_t draw = ParseLong(Db.Setting("draws").value_or("")).value_or(0) + 1;
    Db.SetSetting("draws", std::to_string(draw));
    return HexEncode(Sha256(fmt::format("{}:{}", *seed, draw)).substr(0, bytes));
}

std::string Context::RandomUuid() {
    const std::string hex = RandomHex(16);
    return fmt::format("{}-{}-4{}-a{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(13, 3), hex.substr(17, 3),
                       hex.substr(20));
}

std::uint64_t Context::RandomSeed() {
    return std::stoull(RandomHex(8), nullptr, 16);
}

std::string Fields::Text(std::string_view name) const {
    std::string text = OptionalText(name);
    if (text.empty()) throw Refusal(fmt::format("Missing {}", name));
    return text;
}

int Fields::Int(std::string_view name) const {
    const std::optional<std::int64_t> number = TryInt64((*this)[name]);
    if (!number || !std::in_range<int>(*number)) throw Refusal(fmt::format("Missing or invalid {}", name));
    return static_cast<int>(*number);
}

Json ParseBody(const Request& request) {
    std::optional<Json> body = ParseJson(request.Body);
    if (!body || !body->is_object()) throw Refusal("Malformed JSON");
    return std::move(*body);
}

Response JsonResponse(const Json& body, int status) {
    return {.Status = status, .Headers = {{"Content-Type", "application/json"}}, .Body = WriteJson(body)};
}

Response TextResponse(std::string text, int status) {
    return {.Status = status, .Headers = {{"Content-Type", "text/plain; charset=utf-8"}}, .Body = std::move(text)};
}

}  // namespace Server
