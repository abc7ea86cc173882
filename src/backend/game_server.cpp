/*
 * Answers the game's posted JSON commands. RunCommand checks the signature of the body, Answer
 * compares the client's version with the required one, and Execute finds the named handler and
 * runs it inside a database transaction. A Refusal thrown on the way through Execute becomes a
 * failure envelope instead of leaving the function. A batch is a command whose members each pass
 * through Answer again, so each gets its own version check, transaction and envelope.
 */
#include "backend/services.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"

namespace Server::GameServer {

namespace {

constexpr std::size_t MaxBatchSize = 64;

// Trailing zeros are dropped so that "1.2.0" and "1.2" both give {1, 2}. The lists compare number
// by number, which puts "1.10" above "1.9". A piece that is no number counts as 0, and an empty
// list ranks below every other.
std::vector<int> VersionNumbers(std::string_view version) {
    std::vector<int> numbers;
    for (const std::string& piece : Split(version, '.')) numbers.push_back(ParseInt(piece).value_or(0));
    while (!numbers.empty() && numbers.back() == 0) numbers.pop_back();
    return numbers;
}

JsonObject Failure(std::string_view error) {
    return {{"_success", 0}, {"_error", error}};
}

JsonObject Answer(Context& context, const Fields& fields, bool isBatchMember);

Json RunBatch(Context& context, const Fields& fields) {
    const JsonArray* members = fields["requests"].if_array();
    // A list of 64 passes and one of 65 is refused before any member has run.
    if (!members || members->size() > MaxBatchSize) throw Refusal("Missing or invalid requests");
    JsonArray results;
    // A member's Refusal is caught in its own Execute, so the members after it still run and
    // results keep the order of the requests.
    for (const Json& member : *members) results.push_back(Answer(context, Fields(member), true));
    return JsonObject{{"results", std::move(results)}};
}

JsonObject Execute(Context& context, const Fields& fields, bool isBatchMember) {
    try {
        const std::string name = fields.Text("cmd");
        // A batch stores nothing itself: each member waits for the disk as it would alone.
        static constexpr NamedCommand Batch{"batchRequest", RunBatch, Outlasts::Crash};
        const NamedCommand* command = name == Batch.Name && !isBatchMember ? &Batch : FindCommand(name);
        if (!command) throw Refusal("Unknown command");

        Database::Transaction transaction(context.Db, command->Durability);
        JsonObject envelope{{"_success", 1}};
        // If the handler throws, Commit is skipped and the envelope begun here is dropped.
        envelope["data"] = command->Handler(context, fields);
        transaction.Commit();
        return envelope;
    } catch (const Refusal& refusal) {
        return Failure(refusal.what());
    }
}

JsonObject Answer(Context& context, const Fields& fields, bool isBatchMember) {
    const std::string minimum = StartUp::RequiredVersion(context);
    const bool isValidVersion = VersionNumbers(fields.OptionalText("_v")) >= VersionNumbers(minimum);

    // The game discards every reply that calls it outdated, so such a request must have no effect.
    JsonObject envelope = isValidVersion ? Execute(context, fields, isBatchMember) : Failure("Invalid Version");
    envelope["_validVersion"] = isValidVersion ? 1 : 0;
    envelope["_minVersion"] = minimum;
    // Added to failures too, including the reply to an outdated game.
    if (const int playerId = AsInt(fields["playerId"]); playerId > 0) {
        envelope["_accountStatus"] = static_cast<int>(Players::StatusOf(context, playerId));
    }
    return envelope;
}

}  // namespace

Response Ping(Context&, const Request& request) {
    if (request.Query("cmd") != "ping") throw Refusal("Commands must be posted", Status::MethodNotAllowed);
    return TextResponse("pong");
}

Response RunCommand(Context& context, const Request& request) {
    const Json body = ParseBody(request);
    const Fields fields(body);
    const std::string& salt = context.Secrets.SigningSalt;
    // The signature covers the whole body, so this comes before any field is acted on. The failure
    // reply has no version fields, since Answer has not run.
    if (!ConstantTimeEquals(fields.OptionalText("_sig"), Protocol::Signature(salt, body))) {
        return JsonResponse(Failure("Invalid signature"));
    }

    JsonObject envelope = Answer(context, fields, false);
    if (fields.OptionalText("_signResponse") == "1") {
        std::string signature = Protocol::ReplySignature(salt, Member(envelope, "data"));
        envelope["_sig"] = signature;
    }
    return JsonResponse(std::move(envelope));
}

Response Refuse(const Refusal& refusal) {
    return JsonResponse(Failure(refusal.what()), refusal.HttpStatus);
}

}  // namespace Server::GameServer
