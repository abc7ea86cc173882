/*
 * Turns a table of "id,text" lines into a map and serves its texts with placeholders filled in.
 * `Load` leaves the raw text in a global slot, from which `Initialize` takes it, fills the map and
 * connects it to the labels. The getters share `Lookup`, which gives nothing until that has
 * succeeded, and differ in what they return and log for an id that isn't found.
 */
#include "framework/strings/strings_manager.hpp"

#include "engine/core/global.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/label.hpp"

namespace Ostrell::Tamber {
namespace {

struct WaitingTable {
    std::optional<std::string> Csv;
};

// Undoes the CSV quoting: the field "Say ""hi""" in its outer quotes becomes Say "hi". The outer
// quotes go first, so that they aren't taken for half of a doubled pair, and the `max` makes a
// lone quote an empty text instead of letting the unsigned length wrap. A backslash followed by n
// becomes a line break.
std::string ReadText(std::string_view field) {
    std::string text = Trim(field);
    // The last character is taken for the closing quote, whatever it is.
    if (text.starts_with('"')) text = Utf8Substring(text, 1, std::max<std::size_t>(Utf8Length(text), 2) - 2);
    return ReplaceAll(ReplaceAll(text, "\"\"", "\""), "\\n", "\n");
}

}  // namespace

void StringsManager::Load(std::optional<std::string> csv) {
    // With Windows line ends, a blank line would otherwise still hold a character and be reported
    // as having no comma.
    if (csv) std::erase(*csv, '\r');
    CSVValues() = std::move(csv);
    Instance().Initialize();
}

std::optional<std::string>& StringsManager::CSVValues() {
    return Global<WaitingTable>().Csv;
}

void StringsManager::Initialize(LoadingTextFn) {
    state = ManagerStates::Uninitialized;
    // Taking the text empties the slot, so each run needs a new one. Without it the old entries
    // stay in the map, but the state set above keeps them from being looked up.
    const std::optional<std::string> csv = std::exchange(CSVValues(), std::nullopt);
    if (!csv) return Log::Error("CSVValues must be set before initializing the StringsManager");

    strings.clear();
    for (const std::string& line : Split(*csv, '\n', EmptyParts::Drop)) {
        if (const std::size_t comma = line.find(','); comma != std::string::npos) {
            // Only the first comma separates, so "greet,Hello, you" gives the text "Hello, you".
            // The id is used untrimmed, and a repeated id takes the text of its last line.
            strings[line.substr(0, comma)] = ReadText(std::string_view(line).substr(comma + 1));
        } else {
            Log::Warning("Skipping a line of the strings table that has no comma: {}", line);
        }
    }
    state = ManagerStates::Initialized;
    // A template's fixed text is put on its label once, when the label first starts, as `SetString` would.
    Label::SetTextLookup(
        [](const std::string& id) {
            const auto& manager = Instance();
            // Asking `HasString` first keeps this quiet, because `Lookup` logs an error when the
            // table isn't initialized.
            return manager.HasString(id) ? manager.Lookup(id, {}, StringsReplacementStrategy::NORMAL) : std::nullopt;
        },
        [](const std::string& id, const Label& label) {
            return Instance().TextForLabel(label, id, {}, StringsReplacementStrategy::NORMAL);
        });
}

std::string StringsManager::GetString(std::string_view stringID, const StringsReplacements& replacements,
                                      StringsReplacementStrategy strategy) const {
    if (auto text = Lookup(stringID, replacements, strategy)) return *std::move(text);
    Log::Warning("Missing String ID: {}", stringID);
    return MissingText(stringID);
}

std::string StringsManager::TryGetString(std::string_view stringID, std::string_view defaultString,
                                         const StringsReplacements& replacements, StringsReplacementStrategy strategy,
                                         bool performReplacementsOnDefault) const {
    // An empty id goes straight to the default without a lookup, though the warning below is still
    // logged.
    if (auto text = stringID.empty() ? std::nullopt : Lookup(stringID, replacements, strategy)) return *std::move(text);
    Log::Warning("Missing String ID: {}", stringID);
    std::string text(defaultString);
    return performReplacementsOnDefault ? Replace(std::move(text), replacements, strategy) : text;
}

void StringsManager::SetString(const Ref<Label>& text, std::string_view stringID,
                               const StringsReplacements& replacements, StringsReplacementStrategy strategy) const {
    if (!text) return Log::Warning("Can't set string to null text");
    text->SetText(TextForLabel(*text, stringID, replacements, strategy));
}

// Does the work of `GetString`, but its warning names the label's node, which helps to find where
// a wrong id is used.
std::string StringsManager::TextForLabel(const Label& text, std::string_view stringID,
                                         const StringsReplacements& replacements,
                                         StringsReplacementStrategy strategy) const {
    if (auto found = Lookup(stringID, replacements, strategy)) return *std::move(found);
    Log::Warning("Missing String ID: {} - For object {}", stringID, text.GetNode().Path());
    return MissingText(stringID);
}

bool StringsManager::HasString(std::string_view stringID) const {
    return state == ManagerStates::Initialized && strings.contains(std::string(stringID));
}

std::optional<std::string> StringsManager::Lookup(std::string_view stringID, const StringsReplacements& replacements,
                                                  StringsReplacementStrategy strategy) const {
    if (state != ManagerStates::Initialized) {
        Log::Error("StringsManager is not initialized");
        return std::nullopt;
    }
    const auto found = strings.find(std::string(stringID));
    if (found == strings.end()) return std::nullopt;
    return Replace(found->second, replacements, strategy);
}

std::string StringsManager::Replace(std::string text, const StringsReplacements& replacements,
                                    StringsReplacementStrategy strategy) const {
    using enum StringsReplacementStrategy;
    // Replacements run one after another on the growing result, so a value can bring in a
    // placeholder that a later entry fills: "{a}" with a = "{b}" and then b = "x" ends as "x".
    // With `IDs`, each value's own text is fetched without replacements, which rules out endless
    // recursion, and an unknown id inserts nothing.
    for (const auto& [key, value] : replacements) {
        text = ReplaceAll(text, "{" + key + "}", strategy == IDs ? Lookup(value, {}, NORMAL).value_or("") : value);
    }
    return text;
}

std::string StringsManager::MissingText(std::string_view stringID) {
    return fmt::format("<{}>\nMissing String ID!", stringID);
}

std::string Localized(std::string_view stringID, const StringsReplacements& replacements) {
    return StringsManager::Instance().GetString(stringID, replacements);
}

}  // namespace Ostrell::Tamber
