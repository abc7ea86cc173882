#include "content/content_files.hpp"

#include <map>

#include <gtest/gtest.h>

#include "engine/core/files.hpp"

namespace ContentFiles {

using namespace Engine;

namespace {

std::pair<std::string_view, std::string_view> SplitFirstStep(std::string_view path) {
    const auto slash = path.find('/');
    if (slash == path.npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::vector<Entry> Children(const Entry& parent) {
    std::vector<Entry> children;
    const auto add = [&](const std::string& key, const Json& value) {
        children.push_back({parent.Where + "/" + key, key, &value});
    };
    for (const auto& member : AsObject(*parent.Value)) add(member.key(), member.value());
    // An object fills only the loop above and an array only this one, so the number of children so
    // far is the element's index.
    for (const Json& element : AsArray(*parent.Value)) add(std::to_string(children.size()), element);
    return children;
}

std::map<std::string, Json> ReadRecords() {
    std::map<std::string, Json> records;
    for (const auto& file : Files::List(Files::ContentDirectory() / "data", ".json")) {
        std::string error;
        auto json = ParseJson(Files::Read(file), &error);
        if (!json) throw FileError(file.filename().string() + ": " + error);
        records[file.stem()] = std::move(*json);
    }
    return records;
}

}  // namespace

Entry Entry::operator[](std::string_view key) const {
    const std::string name(key);
    const Json* value = &Member(*Value, key);
    // A step that reads as a number picks an array element when it is within the size, so
    // "Locations/0" works like a key. Past the end, the plain member lookup stands.
    if (const auto index = TryInt64(Json(name)); index && std::cmp_less(*index, AsArray(*Value).size())) {
        value = &AsArray(*Value)[static_cast<std::size_t>(*index)];
    }
    return {Where + "/" + name, name, value};
}

std::vector<Entry> Entry::Select(std::string_view path) const {
    // Nulls are dropped before the path is looked at, so an absent optional member yields nothing
    // at any depth instead of an error.
    if (Value->is_null()) return {};
    if (path.empty()) return {*this};

    const auto [step, rest] = SplitFirstStep(path);
    std::vector<Entry> found;
    for (const Entry& child : step == "*" ? Children(*this) : std::vector{(*this)[step]}) {
        std::ranges::move(child.Select(rest), std::back_inserter(found));
    }
    return found;
}

Entry Record(const std::string& name) {
    // Read on the first call only; a later change to the files goes unseen in the same run.
    static const auto records = ReadRecords();
    if (!records.contains(name)) throw FileError(name + ".json is missing");
    return {name + ".json", name, &records.at(name)};
}

std::vector<Entry> Select(std::string_view path) {
    const auto [name, rest] = SplitFirstStep(path);
    auto found = Record(std::string(name)).Select(rest);
    // This records a failure but does not stop the test, so a caller still gets the empty list and
    // has to cope with it.
    EXPECT_FALSE(found.empty()) << path << " leads to nothing";
    return found;
}

Names KeysOf(std::string_view path) {
    Names keys;
    for (const Entry& entry : Select(path)) keys.insert(entry.Key);
    return keys;
}

Names TextsOf(std::string_view path) {
    Names texts;
    for (const Entry& entry : Select(path)) texts.insert(entry.Text());
    return texts;
}

}  // namespace ContentFiles
