/*
 * Checks names against local rules, masks profanity, builds random names and exchanges names with
 * the server. Profanity is searched in a translated copy of the text, using patterns compiled from
 * the game data and shared through one cache. The local checks give quick answers, but only the
 * server can tell whether a name is taken. Its replies arrive after a co_await, so the requests
 * hold on to the player they were started for.
 */
#include <algorithm>
#include <regex>

#include "app/data/game_data_manager.hpp"
#include "app/data/name_generation_data.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// Names are checked at every key press, so the patterns are compiled only when the game data has changed.
class ProfanityPatterns {
public:
    // Compares the whole word list with the one last compiled. The returned reference points into
    // the shared cache, and its contents change when a new list is compiled.
    static const std::vector<std::regex>& Current() {
        auto& cache = Global<ProfanityPatterns>();
        const std::vector<std::string>& words = GameDataManager::Instance().ProfaneWords();
        if (words != cache.words) cache.Compile(words);
        return cache.patterns;
    }

private:
    void Compile(const std::vector<std::string>& newWords) {
        // The list is remembered even if some patterns fail, so an invalid one is logged once per
        // list and not at every check.
        words = newWords;
        patterns.clear();
        for (const std::string& word : words) {
            // An empty pattern would match every text and so reject every name.
            if (word.empty()) continue;
            try {
                patterns.emplace_back(word, std::regex::icase);
            } catch (const std::regex_error& failure) {
                Log::Warning("Skipping the invalid profanity pattern '{}': {}", word, failure.what());
            }
        }
    }

    std::vector<std::string> words;
    std::vector<std::regex> patterns;
};

// Fixed ranges keep the result independent of the locale. Bytes of accented UTF-8 letters fall
// outside them and are refused.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

namespace PlayerNameHelper {

int PlayerNameCharacterLowerLimit() {
    return GameSettings().PlayerNameLowerLimit;
}

int PlayerNameCharacterUpperLimit() {
    return GameSettings().PlayerNameUpperLimit;
}

// The order decides which error is shown: "a!" is reported for its character even if it is also
// too short. Once the first test has passed, each byte is one character, so the size is a true
// length. An empty name passes the first two tests and is left to the length limits.
PlayerNameResult CheckPlayerName(std::string_view name) {
    if (!std::ranges::all_of(name, IsAsciiLetterOrDigit)) return PlayerNameResult::InvalidCharacters;
    if (ContainsProfanity(name)) return PlayerNameResult::ContainsProfanity;
    if (std::ssize(name) < PlayerNameCharacterLowerLimit()) return PlayerNameResult::TooShort;
    if (std::ssize(name) > PlayerNameCharacterUpperLimit()) return PlayerNameResult::TooLong;
    return PlayerNameResult::Valid;
}

std::optional<std::string> GetLocalizedErrorString(PlayerNameResult validationResult) {
    switch (validationResult) {
        case PlayerNameResult::TooShort:
        // Both length errors share one text that names both limits.
        case PlayerNameResult::TooLong:
            return Localized("PlayerName_Invalid_Length", {{"min", std::to_string(PlayerNameCharacterLowerLimit())},
                                                           {"max", std::to_string(PlayerNameCharacterUpperLimit())}});
        case PlayerNameResult::InvalidCharacters: return Localized("PlayerName_Invalid_Characters");
        case PlayerNameResult::ContainsProfanity: return Localized("PlayerName_Invalid_Profanity");
        default: return std::nullopt;
    }
}

std::string TranslateLeetSpeek(std::string_view originalString) {
    constexpr std::string_view Signs = "@0123456789!";
    // Paired with Signs by position, so both strings must keep the same length and order. "h3 ll0"
    // becomes "hello": the blank goes, 3 becomes e and 0 becomes o.
    constexpr std::string_view Letters = "aolzeasgtbgi";
    std::string translated;
    for (const char c : originalString) {
        if (c == ' ') continue;
        const std::size_t place = Signs.find(c);
        translated += place == std::string_view::npos ? c : Letters[place];
    }
    return translated;
}

bool ContainsProfanity(std::string_view originalString) {
    if (originalString.empty()) return false;
    const std::string translated = TranslateLeetSpeek(originalString);
    return std::ranges::any_of(ProfanityPatterns::Current(),
                               [&](const std::regex& pattern) { return std::regex_search(translated, pattern); });
}

// Matches are found in the translated text, whose positions no longer fit the original once blanks
// are dropped, so the translated form is what gets masked. With the pattern "bad", "b4d 2 go"
// becomes "badzgo" and then "***zgo".
std::string ReplaceProfanity(std::string_view originalString) {
    if (!ContainsProfanity(originalString)) return std::string(originalString);
    std::string masked = TranslateLeetSpeek(originalString);
    for (const std::regex& pattern : ProfanityPatterns::Current()) masked = std::regex_replace(masked, pattern, "***");
    return masked;
}

}  // namespace PlayerNameHelper

std::string PlayerDataManager::GenerateRandomName() {
    const NameGenerationData& parts = GameDataManager::Instance().NameGenerationData();
    const auto pick = [](const std::vector<std::string>& names) {
        // An empty list yields an empty part; the separators are still added.
        return names.empty() ? "" : RulesRandom().Pick(names);
    };
    const std::string first = pick(parts.FirstNameArray);
    const std::string last = pick(parts.LastNameArray);
    const int number = RulesRandom().Range(parts.NumberRangeStart, parts.NumberRangeEnd + 1);
    return first + parts.NamesSeparator + last + parts.NumberSeparator + FormatNumber(number, parts.NumberFormat);
}

Task<std::optional<std::string>> PlayerDataManager::RetrievePlayerName(int playerId) {
    ServiceRequest request("getPlayerName");
    request.Parameters["playerId"] = playerId;
    const ServiceReply reply = co_await request.Run(true, true);
    // Accepts two reply shapes: an object with a "playerName" member, or the bare name. Anything
    // but a string ends as no name.
    const Json& name = reply.Data().is_object() ? Member(reply.Data(), "playerName") : reply.Data();
    co_return name.is_string() ? TryText(name) : std::nullopt;
}

// The pointer is held by value, which keeps the player alive during the wait. A failed or empty
// answer leaves the present name alone.
Task<> PlayerDataManager::RetrieveAndCachePlayerName(PlayerPtr named) {
    if (!named) co_return;
    const std::optional<std::string> name = co_await RetrievePlayerName(named->PlayerId);
    if (name && !name->empty()) named->PlayerName = *name;
}

Task<> PlayerDataManager::SetPlayerNameAndValidateUniqueness(std::string playerName, Action onComplete,
                                                             ErrorHandler onError) {
    ServiceRequest request("validateAndSetPlayerName");
    request.Parameters["playerId"] = CurrentPlayer().PlayerId;
    request.Parameters["playerName"] = playerName;
    // Keeps the player of this request, so a late reply does not rename another one if the
    // manager's player has been replaced meanwhile.
    const PlayerPtr named = player;
    const ServiceReply reply = co_await request.Run(true, true);

    // Tested before success, so a taken name gets its own message whatever the reply's status. The
    // name and its flag change only once the server has accepted, and either handler may be empty.
    if (AsBool(Member(reply.Data(), "nameTaken"))) {
        if (onError) onError(Localized("PlayerName_Invalid_Taken", {{"name", playerName}}));
    } else if (reply.Succeeded()) {
        named->PlayerName = playerName;
        named->SetUserFlag(PlayerNameSet, true);
        if (onComplete) onComplete();
    } else {
        Log::Error("{} failed to validate and set player name to {} due to error: {}", LogTag(), playerName,
                   reply.Error);
        if (onError) onError(reply.Error);
    }
}

}  // namespace Halvery::Vantrel
