/*
 * Reads XML into a tree of `Markup` and turns attribute texts into typed values. `Markup::Parse`
 * lets pugixml build a document, and `Reader` copies it recursively into strings of its own,
 * adding file and line, so the tree outlives the document. The value parsers share two helpers:
 * `ParseNumber` for one number, and `Numbers` for lists, which `ListItems` cuts into pieces.
 */
#include "engine/scene/markup.hpp"

#include <algorithm>
#include <charconv>

#include <pugixml.hpp>

#include "engine/core/log.hpp"
#include "engine/scene/template_library.hpp"

namespace Engine {
namespace {

// Holds a view of the file name, so it must not outlive the caller's string.
class Reader {
public:
    Reader(std::string_view xml, std::string_view name) : fileName(name) {
        for (auto at = xml.find('\n'); at != std::string_view::npos; at = xml.find('\n', at + 1)) {
            lineEnds.push_back(static_cast<std::ptrdiff_t>(at));
        }
    }

    std::string Where(std::ptrdiff_t offset) const {
        return fmt::format("{}:{}", fileName, std::ranges::lower_bound(lineEnds, offset) - lineEnds.begin() + 1);
    }

    Markup Read(pugi::xml_node element) const {
        Markup markup{.Tag = element.name(), .Where = Where(element.offset_debug())};
        // One shared string serves all attributes of the element, and copies of them share it too.
        const auto where = std::make_shared<const std::string>(markup.Where);
        for (const auto attribute : element.attributes()) {
            markup.Attributes.push_back({attribute.name(), attribute.value(), where});
        }
        for (const auto child : element.children()) {
            if (child.type() == pugi::node_element) markup.Children.push_back(Read(child));
            // A comment or an element cuts the text into pieces.
            if (child.type() == pugi::node_pcdata)
                markup.Text.append(markup.Text.empty() ? "" : "\n").append(child.value());
        }
        return markup;
    }

private:
    std::string_view fileName;
    std::vector<std::ptrdiff_t> lineEnds;
};

// Gives views into `text`, which must outlive them. Blanks around a piece are trimmed and empty
// pieces vanish: "a b ; ;c" split at ";" gives "a b" and "c". For the last piece `end` is npos,
// and `substr` clamps the length.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    const std::string skipped = std::string(separators) + " \t\n";
    for (auto start = text.find_first_not_of(skipped); start != std::string_view::npos;) {
        const auto end = text.find_first_of(separators, start);
        const auto piece = text.substr(start, end - start);
        pieces.push_back(piece.substr(0, piece.find_last_not_of(" \t\n") + 1));
        start = text.find_first_not_of(skipped, end);
    }
    return pieces;
}

// The whole text must be used up, so "12px", " 12" and an empty text fail. `value` may have been
// written even then: "12px" leaves 12 in it.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// An empty result stands for a bad text as well as an empty one, so the callers reject both alike.
std::vector<float> Numbers(std::string_view text) {
    std::vector<float> numbers;
    return ParseAttribute(text, numbers) ? numbers : std::vector<float>{};
}

}  // namespace

std::optional<Markup> Markup::Parse(std::string_view xml, std::string_view fileName) {
    // Made before parsing, because a syntax error needs the line table too.
    const Reader reader(xml, fileName);
    pugi::xml_document document;
    const auto result = document.load_buffer(xml.data(), xml.size());
    if (result) return reader.Read(document.document_element());
    Log::Error("{}: {}", reader.Where(result.offset), result.description());
    return std::nullopt;
}

// The first of several attributes with the same name wins. The pointer holds only until
// `Attributes` changes.
const MarkupAttribute* Markup::Find(std::string_view name) const {
    for (const MarkupAttribute& attribute : Attributes) {
        if (attribute.Name == name) return &attribute;
    }
    return nullptr;
}

// An attribute written as empty gives an empty text, not the fallback.
std::string_view Markup::Get(std::string_view name, std::string_view fallback) const {
    const MarkupAttribute* attribute = Find(name);
    return attribute ? attribute->Value : fallback;
}

void Markup::Complain(std::string_view problem) const {
    Log::Error("{}: {}", Where, problem);
}

std::vector<std::string_view> Words(std::string_view text) {
    return SplitAt(text, " \t\n");
}

// Lists of multi-part values need the ";": "1 2;3 4" gives "1 2" and "3 4", and "1 2;" is one item
// where "1 2" is two.
std::vector<std::string_view> ListItems(std::string_view text) {
    return text.find(';') == std::string_view::npos ? Words(text) : SplitAt(text, ";");
}

bool ParseAttribute(std::string_view text, std::string& value) {
    value = text;
    return true;
}

// A text other than the two exact words fails and leaves false in the value.
bool ParseAttribute(std::string_view text, bool& value) {
    value = text == "true";
    return value || text == "false";
}

bool ParseAttribute(std::string_view text, int& value) {
    return ParseNumber(text, value);
}

bool ParseAttribute(std::string_view text, float& value) {
    return ParseNumber(text, value);
}

bool ParseAttribute(std::string_view text, Seconds& value) {
    double seconds = 0;
    if (!ParseNumber(text, seconds)) return false;
    value = Seconds(seconds);
    return true;
}

// With one number front and back are the same element, so "5" gives (5, 5).
bool ParseAttribute(std::string_view text, Vec2& value) {
    const auto numbers = Numbers(text);
    if (numbers.empty() || numbers.size() > 2) return false;
    value = {numbers.front(), numbers.back()};
    return true;
}

bool ParseAttribute(std::string_view text, Vec3& value) {
    const auto numbers = Numbers(text);
    switch (numbers.size()) {
        case 1: value = Vec3(numbers[0]); return true;
        // Two numbers leave z alone: "2 3" read into a scale of (1, 1, 1) gives (2, 3, 1).
        case 2: value = {numbers[0], numbers[1], value.z}; return true;
        case 3: value = {numbers[0], numbers[1], numbers[2]}; return true;
        default: return false;
    }
}

bool ParseAttribute(std::string_view text, Edges& value) {
    const auto n = Numbers(text);
    switch (n.size()) {
        case 1: value = {n[0], n[0], n[0], n[0]}; return true;
        // A pair repeats: "1 2" means the same as "1 2 1 2". Three numbers are rejected.
        case 2: value = {n[0], n[1], n[0], n[1]}; return true;
        case 4: value = {n[0], n[1], n[2], n[3]}; return true;
        default: return false;
    }
}

bool ParseAttribute(std::string_view text, Color& value) {
    const auto slash = text.find('/');
    const auto name = text.substr(0, slash);
    // A theme colour comes before an HTML colour of the same name; a leading "#" skips the theme.
    auto color = name.starts_with('#') ? std::nullopt : Global<TemplateLibrary>().FindColor(name);
    if (!color) color = Color::FromHtml(name);
    if (!color) return false;
    value = *color;
    // Without a slash the colour keeps its own opacity. "ink/" fails on the empty number, though
    // the colour has been assigned by then.
    return slash == std::string_view::npos || ParseNumber(text.substr(slash + 1), value.A);
}

}  // namespace Engine
