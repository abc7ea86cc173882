#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"

namespace ContentFiles {

using Names = std::set<std::string, std::less<>>;

/// A value inside a record that knows where it lies, so that a failure can name its file and key.
struct Entry {
    std::string Where;
    std::string Key;
    const Engine::Json* Value;

    Entry operator[](std::string_view key) const;
    /// What a path of keys separated by "/" leads to. "*" stands for every member or element; nulls are left out.
    std::vector<Entry> Select(std::string_view path) const;

    std::string Text() const { return Engine::AsText(*Value); }
    int Int() const { return Engine::AsInt(*Value); }
    bool Bool() const { return Engine::AsBool(*Value); }
    std::size_t Size() const { return Select("*").size(); }
};

/// The record in content/data/<name>.json.
Entry Record(const std::string& name);

/// As `Entry::Select`, with the record's name as the first step. Fails the test when it leads to nothing.
std::vector<Entry> Select(std::string_view path);
Names KeysOf(std::string_view path);
Names TextsOf(std::string_view path);

}  // namespace ContentFiles
