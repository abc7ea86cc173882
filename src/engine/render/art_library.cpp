#include "engine/render/art_library.hpp"

#include <random>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/render/recipe.hpp"
#include "engine/render/theme.hpp"

namespace Engine {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;
using RecipePtr = std::shared_ptr<const Recipe>;

constexpr std::string_view DrawingPrefix = "drawing/";
constexpr int DeepestNesting = 16;

struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ArtFile {
    std::string Name;
    std::string Text;
    pugi::xml_document Document;

    std::string Place(std::ptrdiff_t offset) const {
        const std::string_view before = std::string_view(Text).substr(0, std::size_t(std::max(offset, {})));
        return fmt::format("{}:{}", Name, std::ranges::count(before, '\n') + 1);
    }
};

Values AttributesOf(pugi::xml_node node, Values inherited = {}) {
    for (const auto& attribute : node.attributes()) inherited[attribute.name()] = attribute.value();
    return inherited;
}

std::string Take(Values& values, const std::string& name) {
    auto entry = values.extract(name);
    return entry ? std::move(entry.mapped()) : std::string();
}

std::string Substituted(std::string text, const Values& parameters) {
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
        const std::size_t close = text.find('}', open);
        const std::string name = text.substr(open + 1, close - open - 1);
        const auto parameter = parameters.find(name);
        if (close == std::string::npos || parameter == parameters.end()) {
            throw ArtError(fmt::format("no parameter \"{}\"", name));
        }
        text.replace(open, close - open + 1, parameter->second);
        open += parameter->second.size();
    }
    return text;
}

/// Hands out an element's attributes, each once, so that those left over can be reported or passed on.
class Attributes {
public:
    explicit Attributes(Values values) : values(std::move(values)) {}

    std::string Text(const std::string& name) { return Take(values, name); }
    bool Flag(const std::string& name) { return Text(name) == "true"; }
    float Number(const std::string& name, float fallback) { return Pair(name, Vec2(fallback)).x; }

    Vec2 Pair(const std::string& name, Vec2 fallback) {
        const auto numbers = Numbers(name);
        return numbers.empty() ? fallback : Vec2(numbers.front(), numbers.back());
    }

    Edges Sides(const std::string& name) {
        const auto n = Numbers(name);
        return n.empty() ? Edges{} : Edges{n[0], n[1 % n.size()], n[2 % n.size()], n[3 % n.size()]};
    }

    std::vector<Color> Colors(const std::string& name) {
        std::vector<Color> colors;
        for (const auto& word : Words(name)) {
            const auto color = Theme::FindColor(word);
            if (!color) throw ArtError(fmt::format("\"{}\" is not a colour", word));
            colors.push_back(*color);
        }
        return colors;
    }

    std::optional<Color> OneColor(const std::string& name) {
        const auto colors = Colors(name);
        return colors.empty() ? std::nullopt : std::optional(colors.front());
    }

    Values TakeRest() { return std::exchange(values, {}); }

private:
    std::vector<std::string> Words(const std::string& name) { return Split(Text(name), ' ', EmptyParts::Drop); }

    std::vector<float> Numbers(const std::string& name) {
        std::vector<float> numbers;
        for (const auto& word : Words(name)) {
            const auto number = ParseFloat(word);
            if (!number || !std::isfinite(*number)) throw ArtError(fmt::format("\"{}\" is not a number", word));
            numbers.push_back(*number);
        }
        return numbers;
    }

    Values values;
};

ArtLayer ReadPlacement(Attributes& attributes, Vec2 spriteSize) {
    static const std::map<std::string, ArtLayer::Blending> blendings{{"", ArtLayer::Blending::Over},
                                                                     {"inside", ArtLayer::Blending::Inside},
                                                                     {"erase", ArtLayer::Blending::Erase},
                                                                     {"add", ArtLayer::Blending::Add}};
    const auto blending = blendings.find(attributes.Text("blend"));
    if (blending == blendings.end()) throw ArtError("blend is inside, erase or add");

    const Edges inset = attributes.Sides("inset");
    const Vec2 corner(inset.Left, inset.Top), inner = spriteSize - corner - Vec2(inset.Right, inset.Bottom);
    const std::string flip = attributes.Text("flip");
    const Color tint = attributes.OneColor("tint").value_or(Color::White);
    return {
        .Centre = attributes.Pair("at", corner + inner / 2.0f),
        .Size = attributes.Pair("size", inner),
        .Scale = attributes.Pair("scale", {1, 1}) * Vec2(Contains(flip, 'x') ? -1 : 1, Contains(flip, 'y') ? -1 : 1),
        .Degrees = attributes.Number("rotate", 0),
        .Tint = tint.WithAlpha(tint.A * attributes.Number("opacity", 1)),
        .Grey = attributes.Flag("grey"),
        .Flat = attributes.OneColor("flat"),
        .Blend = blending->second,
    };
}

ArtLayer Mirrored(ArtLayer layer, float spriteWidth) {
    layer.Centre.x = spriteWidth - layer.Centre.x;
    layer.Scale.x = -layer.Scale.x;
    layer.Degrees = -layer.Degrees;
    return layer;
}

ArtLayer::Shape ReadShape(Attributes& attributes, bool isEllipse) {
    const auto stroke = attributes.OneColor("stroke");
    return {
        .IsEllipse = isEllipse,
        .Radius = attributes.Number("radius", 0),
        .Fill = attributes.Colors("fill"),
        .FillAngle = attributes.Number("angle", 0),
        .RadialFill = attributes.Flag("radial"),
        .Stroke = stroke.value_or(Color::Clear),
        .StrokeWidth = attributes.Number("width", stroke ? 2 : 0),
        .Blur = attributes.Number("blur", 0),
    };
}

ArtLayer::Svg SvgOf(std::string_view body, Vec2 size, Vec2 origin = {}) {
    if (size.x <= 0 || size.y <= 0) throw ArtError("the view box is empty");
    return {fmt::format(R"(<svg width="{0}" height="{1}" viewBox="{2} {3} {0} {1}">{4}</svg>)", size.x, size.y,
                        origin.x, origin.y, body),
            size};
}

std::string SvgPaint(std::string_view colorKey, std::string_view opacityKey, Color color) {
    return fmt::format(R"( {}="{}" {}="{:.3f}")", colorKey, color.ToHtml().substr(0, 7), opacityKey, color.A);
}

ArtLayer::Svg ReadPath(Attributes& attributes, Vec2 spriteSize) {
    const auto fill = attributes.Colors("fill");
    std::string stops;
    for (std::size_t i = 0; i < fill.size(); ++i) {
        stops +=
            fmt::format(R"(<stop offset="{:.3f}"{}/>)", float(i) / float(std::max<std::size_t>(fill.size() - 1, 1)),
                        SvgPaint("stop-color", "stop-opacity", fill[i]));
    }
    std::string paint = fill.empty()       ? R"( fill="none")"
                        : fill.size() == 1 ? SvgPaint("fill", "fill-opacity", fill[0])
                                           : R"*( fill="url(#fill)")*";
    if (const auto stroke = attributes.OneColor("stroke")) paint += SvgPaint("stroke", "stroke-opacity", *stroke);
    return SvgOf(fmt::format(R"(<defs><linearGradient id="fill" x1="0%" y1="0%" x2="0%" y2="100%">{}</linearGradient>)"
                             R"(</defs><path d="{}"{} stroke-width="{}" stroke-linejoin="round" )"
                             R"(stroke-linecap="round"/>)",
                             stops, attributes.Text("d"), paint, attributes.Number("width", 2)),
                 spriteSize);
}

ArtLayer::Svg ReadStars(Attributes& attributes, Vec2 box) {
    std::mt19937 random(unsigned(std::abs(attributes.Number("seed", 1))));
    const auto next = [&] { return float(random() % 1000) / 1000; };
    const Color color = attributes.OneColor("color").value_or(Color::White);
    const float radius = attributes.Number("radius", 1.6f);
    std::string dots;
    for (int left = int(attributes.Number("count", 40)); left > 0; --left) {
        const float x = Lerp(radius, box.x - radius, next()), y = Lerp(radius, box.y - radius, next());
        const float brightness = 0.3f + 0.7f * next();
        dots += fmt::format(R"(<circle cx="{:.2f}" cy="{:.2f}" r="{:.2f}"{}/>)", x, y, radius * brightness,
                            SvgPaint("fill", "fill-opacity", color.WithAlpha(color.A * brightness)));
    }
    return SvgOf(dots, box);
}

ArtLayer::Svg ReadInlineSvg(pugi::xml_node node, Attributes& attributes, const Values& parameters, Vec2 spriteSize) {
    std::ostringstream body;
    for (const auto& child : node.children()) child.print(body, "", pugi::format_raw);
    const Edges box = attributes.Sides("viewBox");
    const Vec2 size = box == Edges{} ? spriteSize : Vec2(box.Right, box.Bottom);
    return SvgOf(Substituted(body.str(), parameters), size, {box.Left, box.Top});
}

std::optional<ArtLayer::Svg> FindDrawing(std::string_view name) {
    if (!Files::IsPlainName(name)) return std::nullopt;
    auto text = Files::TryRead(Files::GeneratedDirectory() / "drawings" / fmt::format("{}.svg", name));
    if (!text) return std::nullopt;
    return ArtLayer::Svg{std::move(*text), {1, 1}};
}

}  // namespace

class ArtLibrary::Entries {
public:
    explicit Entries(const std::filesystem::path& folder) {
        for (const auto& path : Files::List(folder, ".xml")) {
            ArtFile& file = files.emplace_back(path.lexically_relative(folder.parent_path()), Files::Read(path));
            const auto parsed = file.Document.load_buffer(file.Text.data(), file.Text.size());
            if (!parsed) Log::Error("{}: {}", file.Place(parsed.offset), parsed.description());
            Index(file, file.Document.document_element(), "", {});
        }
    }

    Sprite Find(std::string_view name) {
        auto known = sprites.find(name);
        if (known == sprites.end()) known = sprites.emplace(name, TryBuild(name)).first;
        return known->second;
    }

    std::vector<std::string> Names;

private:
    struct Entry {
        const ArtFile* File;
        pugi::xml_node Element;
        Values Settings;
    };

    void Index(const ArtFile& file, pugi::xml_node parent, const std::string& prefix, const Values& inherited) {
        for (const auto& element : parent.children()) {
            const std::string_view kind = element.name();
            Values settings = AttributesOf(element, inherited);
            if (kind == "set") {
                const std::string longer = prefix + Take(settings, "prefix");
                Index(file, element, longer, settings);
                continue;
            }
            const std::string name = prefix + Take(settings, "name");
            if (kind != "sprite" && kind != "recipe") {
                Log::Error("{}: unknown element <{}>", file.Place(element.offset_debug()), kind);
            } else if (!entries.try_emplace(name, &file, element, std::move(settings)).second) {
                Log::Error("{}: \"{}\" is defined twice", file.Place(element.offset_debug()), name);
            } else if (kind == "sprite") {
                Names.push_back(name);
            }
        }
    }

    Sprite TryBuild(std::string_view name) const {
        try {
            return Sprite(Build(name, {}, 0));
        } catch (const ArtError& error) {
            Log::Error("Sprite \"{}\": {}", name, error.what());
            return {};
        }
    }

    static void Within(const Entry& entry, pugi::xml_node element, auto action) {
        try {
            action();
        } catch (const ArtError& error) {
            throw ArtError(fmt::format("{}: {}", entry.File->Place(element.offset_debug()), error.what()));
        }
    }

    RecipePtr Require(std::string_view name, Values parameters, int depth) const {
        if (depth > DeepestNesting) throw ArtError(fmt::format("\"{}\" contains itself", name));
        auto recipe = Build(name, std::move(parameters), depth);
        if (!recipe) throw ArtError(fmt::format("there is no \"{}\"", name));
        return recipe;
    }

    /// Null when there is no such name.
    RecipePtr Build(std::string_view name, Values parameters, int depth) const {
        auto recipe = std::make_shared<Recipe>(std::string(name));
        if (name.starts_with(DrawingPrefix)) {
            auto drawing = FindDrawing(name.substr(DrawingPrefix.size()));
            if (!drawing) return nullptr;
            recipe->Layers.push_back({std::move(*drawing), recipe->Size / 2.0f, recipe->Size});
            return recipe;
        }
        const auto found = entries.find(name);
        if (found == entries.end()) return nullptr;

        std::vector<const Entry*> lineage{&found->second};
        RecipePtr base;
        Within(found->second, found->second.Element, [&] {
            base = Inherit(lineage, parameters);
            Attributes settings(parameters);
            recipe->Size = settings.Pair("size", recipe->Size);
            recipe->Border = settings.Sides("slice");
            if (recipe->Size.x <= 0 || recipe->Size.y <= 0) throw ArtError("the size is empty");
        });
        if (base) recipe->Layers.push_back({base, recipe->Size / 2.0f, recipe->Size});
        for (const Entry* entry : lineage | std::views::reverse) {
            for (const auto& element : entry->Element.children()) {
                Within(*entry, element, [&] { AddLayer(*recipe, element, parameters, depth); });
            }
        }
        return recipe;
    }

    /// Follows `from`, gathering each ancestor's defaults. Returns the drawing that the line ends in, if any.
    RecipePtr Inherit(std::vector<const Entry*>& lineage, Values& parameters) const {
        while (lineage.size() <= DeepestNesting) {
            parameters.insert(lineage.back()->Settings.begin(), lineage.back()->Settings.end());
            const std::string from = Substituted(Take(parameters, "from"), parameters);
            if (from.empty()) return nullptr;
            const auto ancestor = entries.find(from);
            if (ancestor == entries.end()) return Require(from, {}, 0);
            lineage.push_back(&ancestor->second);
        }
        throw ArtError("it starts from itself");
    }

    void AddLayer(Recipe& recipe, pugi::xml_node element, const Values& parameters, int depth) const {
        Values values = AttributesOf(element);
        for (auto& [name, value] : values) value = Substituted(std::move(value), parameters);
        Attributes attributes(std::move(values));
        ArtLayer layer = ReadPlacement(attributes, recipe.Size);
        const bool mirror = attributes.Flag("mirror");

        const std::string_view kind = element.name();
        if (kind == "gradient" || kind == "rect" || kind == "ellipse") {
            layer.Content = ReadShape(attributes, kind == "ellipse");
        } else if (kind == "glow") {
            layer.Content = ArtLayer::Glow{attributes.OneColor("color").value_or(Color::White)};
        } else if (kind == "rays") {
            layer.Content = ArtLayer::Rays{attributes.OneColor("color").value_or(Color::White),
                                           int(attributes.Number("count", 12))};
        } else if (kind == "stars") {
            layer.Content = ReadStars(attributes, layer.Size);
        } else if (kind == "path") {
            layer.Content = ReadPath(attributes, recipe.Size);
        } else if (kind == "svg") {
            layer.Content = ReadInlineSvg(element, attributes, parameters, recipe.Size);
        } else if (kind == "drawing") {
            const std::string name = attributes.Text("name");
            if (name.empty()) return;
            layer.Content = Require(fmt::format("{}{}", DrawingPrefix, name), {}, depth)->Layers.front().Content;
        } else if (kind == "use") {
            const std::string name = attributes.Text("sprite");
            if (name.empty()) return;
            layer.Content = Require(name, attributes.TakeRest(), depth + 1);
        } else {
            throw ArtError(fmt::format("unknown layer <{}>", kind));
        }
        if (const Values unknown = attributes.TakeRest(); !unknown.empty()) {
            throw ArtError(fmt::format("<{}> has no attribute \"{}\"", kind, unknown.begin()->first));
        }

        recipe.Layers.push_back(layer);
        if (mirror) recipe.Layers.push_back(Mirrored(std::move(layer), recipe.Size.x));
    }

    std::deque<ArtFile> files;
    std::map<std::string, Entry, std::less<>> entries;
    std::map<std::string, Sprite, std::less<>> sprites;
};

ArtLibrary::ArtLibrary() : ArtLibrary(Files::AssetsDirectory() / "art") {}

ArtLibrary::ArtLibrary(const std::filesystem::path& folder) : entries(std::make_unique<Entries>(folder)) {}

ArtLibrary::~ArtLibrary() = default;

Sprite ArtLibrary::Find(std::string_view name) {
    return entries->Find(name);
}

const std::vector<std::string>& ArtLibrary::Names() const {
    return entries->Names;
}

}  // namespace Engine
