#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"
#include "framework/singleton.hpp"

namespace Engine {
class Label;
}

namespace Ostrell::Tamber {

/// Placeholder names, without their braces, to values. They are applied in this order.
using StringsReplacements = OrderedMap<std::string, std::string>;

enum class StringsReplacementStrategy {
    NORMAL,
    /// Each value is a string id, whose text is inserted.
    IDs,
};

/// The table of texts shown to the player.
class StringsManager : public Singleton<StringsManager>, public IManager {
public:
    static constexpr char STRINGS_CSV_NAME[] = "strings";
    static constexpr char STRINGS_CSV_PATH[] = "GameData/strings";

    /// Loads the shipped table or the downloaded one. The game data supplies the text, so app/ defines this.
    static void GetDataAndInitialize(bool usePredownloadData);
    /// Replaces the table with the lines of "id,text" in `csv`.
    static void Load(std::optional<std::string> csv);
    /// The text that `Initialize` will read.
    static std::optional<std::string>& CSVValues();

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// An unknown id gives a text that says so, and a warning.
    std::string GetString(std::string_view stringID, const StringsReplacements& replacements = {},
                          StringsReplacementStrategy strategy = StringsReplacementStrategy::NORMAL) const;
    /// An unknown id gives `defaultString`, and a warning.
    std::string TryGetString(std::string_view stringID, std::string_view defaultString,
                             const StringsReplacements& replacements = {},
                             StringsReplacementStrategy strategy = StringsReplacementStrategy::NORMAL,
                             bool performReplacementsOnDefault = false) const;
    void SetString(const Ref<Label>& text, std::string_view stringID, const StringsReplacements& replacements = {},
                   StringsReplacementStrategy strategy = StringsReplacementStrategy::NORMAL) const;
    /// Logs nothing.
    bool HasString(std::string_view stringID) const;

private:
    std::optional<std::string> Lookup(std::string_view stringID, const StringsReplacements& replacements,
                                      StringsReplacementStrategy strategy) const;
    std::string Replace(std::string text, const StringsReplacements& replacements,
                        StringsReplacementStrategy strategy) const;
    static std::string MissingText(std::string_view stringID);
    std::string TextForLabel(const Label& text, std::string_view stringID, const StringsReplacements& replacements,
                             StringsReplacementStrategy strategy) const;

    std::unordered_map<std::string, std::string> strings;
    ManagerStates state = ManagerStates::Uninitialized;
};

/// Short for `StringsManager::Instance().GetString`.
std::string Localized(std::string_view stringID, const StringsReplacements& replacements = {});

}  // namespace Ostrell::Tamber
