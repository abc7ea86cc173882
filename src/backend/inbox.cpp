/*
 * Stores messages for players, lists them and lets each player delete them. List and Delete find
 * the player through the bearer token and share Visible, so only a message that would be listed
 * now can be deleted. Deleting keeps the message and records a pair of player and message, because
 * one message can be meant for many players.
 */
#include "backend/services.hpp"
#include "backend/tokens.hpp"
#include "engine/core/text.hpp"

namespace Server::Inbox {

namespace {

/// 0 for an account that has no player yet.
int Reader(Context& context, const Request& request) {
    return Players::OfAccount(context, Tokens::Require(context, request.BearerToken()).Account).value_or(0);
}

/// Messages to "0" stay listed: the game hides them itself, and would show them anew once they had been unlisted.
JsonArray Visible(Context& context, int player) {
    JsonArray messages;
    // The player is cast to text because addressees are text, such as '0' or 'System'. A message
    // is gone from the very second it expires. A reader without a player still gets the messages
    // that are not addressed to a single player.
    for (const auto& [id, addressee, sender, title, message, payload, created, expires] :
         context.Db.Rows<int, std::string, std::string, std::string, std::string, std::string, std::int64_t,
                         std::int64_t>(
             "SELECT id, addressee, sender, title, message, payload, created, expires FROM messages "
             "WHERE addressee IN (CAST(?1 AS TEXT), 'System', '0', '') AND expires > ?2 "
             "AND (addressee = '0' OR id NOT IN (SELECT message FROM deleted_messages WHERE player = ?1)) ORDER BY id",
             player, UnixSeconds(context.Now))) {
        // "deleted" is false throughout, even for a message to "0" that the player has deleted.
        // The payload goes out as a string of JSON, not as nested JSON.
        messages.push_back(JsonObject{{"id", id},
                                      {"playerID", addressee},
                                      {"sender", sender},
                                      {"title", title},
                                      {"message", message},
                                      {"timeCreated", DateTime::FromUnixSeconds(created).ToIso8601()},
                                      {"timeExpires", DateTime::FromUnixSeconds(expires).ToIso8601()},
                                      {"deleted", false},
                                      {"deletedBy", ""},
                                      {"payload", payload}});
    }
    return messages;
}

}  // namespace

int Post(Context& context, const InboxMessage& message) {
    // The values go in by position, so they must follow the order of the table's columns. The NULL
    // lets SQLite choose the id, which is returned.
    return context.Db
        .Value<int>("INSERT INTO messages VALUES (NULL, ?, ?, ?, ?, ?, ?, ?) RETURNING id", message.PlayerId,
                    message.Sender, message.Title, message.Message, message.Payload, UnixSeconds(context.Now),
                    UnixSeconds(context.Now + message.Lifetime))
        .value();
}

void Welcome(Context& context, int playerId) {
    const Json& welcome = context.GameData.File("welcome_message.json");
    // Without the file, new players simply get no message.
    if (welcome.is_null()) return;
    Post(context, {.PlayerId = std::to_string(playerId),
                   .Sender = AsText(Member(welcome, "sender")),
                   .Title = AsText(Member(welcome, "title")),
                   .Message = AsText(Member(welcome, "message")),
                   .Payload = WriteJson(AsArray(Member(welcome, "rewards")))});
}

Response List(Context& context, const Request& request) {
    return JsonResponse(Visible(context, Reader(context, request)));
}

Response Delete(Context& context, const Request& request) {
    const int player = Reader(context, request);
    const int id = ParseInt(request.Query("messageId")).value_or(0);
    // A message to "0" is still visible after its deletion, so this check alone would let a second
    // request succeed. The insert below settles it: it changes one row the first time and none
    // once the pair exists.
    const bool isVisible = std::ranges::any_of(Visible(context, player),
                                               [&](const Json& message) { return AsInt(Member(message, "id")) == id; });
    // Success makes the game grant the rewards, so it is given only once.
    if (player == 0 || !isVisible ||
        context.Db.Execute("INSERT OR IGNORE INTO deleted_messages VALUES (?, ?)", player, id) == 0) {
        // A missing player, a hidden message and a repeated deletion all get the same answer.
        throw Refusal("No such message", Status::NotFound);
    }
    return JsonResponse(JsonObject());
}

}  // namespace Server::Inbox
