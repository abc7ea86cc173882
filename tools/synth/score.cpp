/*
 * Turns a folder of XML tables into Sound values ready to be rendered. All files are loaded and
 * indexed by kind and name first; only then is each sound built, so a definition may refer to one
 * in another file. Building a sound walks its children: mixed-in sounds are followed recursively,
 * and other elements become tracks whose text is expanded into words and then into timed notes.
 * Placement carries offset, transposition and gain down that walk. Errors surface as exceptions,
 * which gain the sound's name on the way out.
 */
#include "score.hpp"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace Synth {
namespace {

// Recursion is stopped by depth alone, for mixes and phrases alike. Depth 0 to 8 is accepted, so a
// cycle ends at depth 9, and so does an honest chain that goes that deep.
constexpr int MaxNesting = 8;

// Runs of separators collapse and empty pieces vanish: "C4::0.5" split at ':' gives "C4" and
// "0.5", so a third part can't be given without the second. No returned word is empty, which
// PitchOf relies on when it calls front() and back().
std::vector<std::string> Words(const std::string& text, char separator = ' ') {
    std::string spaced = text;
    std::ranges::replace(spaced, separator, ' ');
    std::istringstream stream(spaced);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

double PitchOf(const std::string& name) {
    const std::size_t semitone = std::string_view("C_D_EF_G_A_B").find(name.front());
    // The middle of the name: empty for "A4", "#" for "F#3". A single character gets "?", which
    // the check below refuses.
    const std::string accidental = name.size() > 1 ? name.substr(1, name.size() - 2) : "?";
    if (semitone == std::string_view::npos || !std::isdigit(name.back()) ||
        (!accidental.empty() && accidental != "#" && accidental != "b")) {
        throw std::runtime_error("\"" + name + "\" is not a note");
    }
    // The index in the string above is the semitone within the octave. "A4" gives 12 * (4 + 1) + 9
    // = 69, and "F#3" gives 12 * (3 + 1) + 5 + 1 = 54.
    return 12.0 * (name.back() - '0' + 1) + static_cast<double>(semitone) + (accidental == "#") - (accidental == "b");
}

Wave WaveOf(const std::string& name) {
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    if (name == "partials") return Wave::Partials;
    throw std::runtime_error("\"" + name + "\" is not a wave");
}

// Changes only what the node mentions, so calls can be layered on one voice, with later nodes
// overriding earlier ones.
void ReadVoice(pugi::xml_node node, Voice& voice) {
    constexpr std::pair<const char*, double Voice::*> Numbers[] = {
        {"damping", &Voice::Damping}, {"cutoff", &Voice::Cutoff},
        {"detune", &Voice::Detune},   {"resonance", &Voice::Resonance},
        {"attack", &Voice::Attack},   {"decay", &Voice::Decay},
        {"sustain", &Voice::Sustain}, {"release", &Voice::Release},
        {"slide", &Voice::Slide},     {"glide", &Voice::Glide},
        {"vibrato", &Voice::Vibrato}, {"tremolo", &Voice::Tremolo},
        {"rate", &Voice::Rate}};
    // The current value serves as the default, which leaves a field alone when its attribute is
    // absent.
    for (const auto& [name, field] : Numbers) voice.*field = node.attribute(name).as_double(voice.*field);
    if (const auto wave = node.attribute("wave")) voice.Shape = WaveOf(wave.value());
    if (const auto partials = node.attribute("partials")) {
        // A list such as "1:1 2:0.5" replaces the previous partials as a whole. A pair without a
        // level makes at(1) throw.
        voice.Partials.clear();
        for (const std::string& partial : Words(partials.value())) {
            const std::vector<std::string> numbers = Words(partial, ':');
            voice.Partials.push_back({std::stod(numbers.at(0)), std::stod(numbers.at(1))});
        }
    }
}

/// Where, how high and how loud a track or a mixed-in sound is played.
struct Placement {
    double Start = 0;
    double Transpose = 0;
    double Gain = 1;

    // Nests one placement in another: offsets and transpositions add up, gains multiply. A gain of
    // 0.5 inside another 0.5 gives 0.25. "at" is in the unit of Note::Start, not in steps.
    Placement Within(pugi::xml_node node) const {
        return {Start + node.attribute("at").as_double(), Transpose + node.attribute("transpose").as_double(),
                Gain * node.attribute("gain").as_double(1)};
    }
};

class Tables {
public:
    explicit Tables(const std::filesystem::path& directory) {
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            if (entry.path().extension() == ".xml") Add(entry.path());
        }
    }

    std::vector<Sound> Sounds() const {
        std::vector<Sound> sounds;
        // The map is sorted by kind and then name, so sounds come out in name order whatever order
        // the directory is listed in.
        for (const auto& [key, node] : definitions) {
            if (key.first != "sound") continue;
            try {
                sounds.push_back(ReadSound(node));
            } catch (const std::exception& error) {
                throw std::runtime_error("sound " + key.second + ": " + error.what());
            }
        }
        return sounds;
    }

private:
    void Add(const std::filesystem::path& file) {
        pugi::xml_document& document = documents.emplace_back();
        if (const auto parsed = document.load_file(file.c_str()); !parsed) {
            throw std::runtime_error(file.string() + ": " + parsed.description());
        }
        for (const pugi::xml_node node : document.document_element().children()) {
            const std::string name = node.attribute("name").value();
            // The kind is part of the key, so an instrument and a sound may share a name; two of
            // the same kind may not, even across files.
            if (!definitions.try_emplace({node.name(), name}, node).second) {
                throw std::runtime_error(file.string() + ": \"" + name + "\" is defined twice");
            }
        }
    }

    pugi::xml_node Find(const std::string& kind, const std::string& name) const {
        const auto found = definitions.find({kind, name});
        if (found == definitions.end()) throw std::runtime_error("there is no " + kind + " \"" + name + "\"");
        return found->second;
    }

    /// A setting of the element itself, or else of the nearest one around it.
    static double Inherited(pugi::xml_node node, const char* name, double fallback) {
        while (node && !node.attribute(name)) node = node.parent();
        // If no element has the attribute, the climb ends on a null node, whose empty attribute
        // yields the fallback.
        return node.attribute(name).as_double(fallback);
    }

    Sound ReadSound(pugi::xml_node node) const {
        // The loop is given in bars: loop 4, bar 16 and step 0.125 make 4 * 16 * 0.125 = 8.
        // Without a loop attribute the length is 0.
        Sound sound{
            .Path = std::filesystem::path(node.parent().attribute("folder").value()) / node.attribute("name").value(),
            .Reverb = Inherited(node, "reverb", 0),
            .Room = Inherited(node, "room", 1),
            .Loudness = Inherited(node, "loudness", 0.15),
            .LoopLength = node.attribute("loop").as_double() * Inherited(node, "bar", 1) * Inherited(node, "step", 0)};
        AddTracks(node, {}, sound.Tracks, 0);
        if (sound.Tracks.empty()) throw std::runtime_error("it has no tracks");
        return sound;
    }

    // Flattens nested mixes into one list of tracks. A mixed-in sound contributes only its tracks;
    // its own reverb, room, loudness and loop aren't read here. Its tracks still inherit step and
    // bar from where they are defined, not from the sound that mixes them in.
    void AddTracks(pugi::xml_node sound, Placement placement, std::vector<Track>& tracks, int depth) const {
        if (depth > MaxNesting) throw std::runtime_error("it is mixed into itself");
        for (const pugi::xml_node child : sound.children()) {
            if (std::string_view(child.name()) == "mix") {
                AddTracks(Find("sound", child.attribute("sound").value()), placement.Within(child), tracks, depth + 1);
            } else {
                tracks.push_back(ReadTrack(child, placement.Within(child)));
            }
        }
    }

    Track ReadTrack(pugi::xml_node node, Placement placement) const {
        Track track{.Pan = node.attribute("pan").as_double()};
        // The element's name picks the instrument. Its settings are read first so that the track's
        // own attributes win.
        const pugi::xml_node instrument = Find("instrument", node.name());
        ReadVoice(instrument, track.Instrument);
        ReadVoice(node, track.Instrument);
        placement = placement.Within(instrument);

        const double step = Inherited(node, "step", 0.1);
        const double bar = Inherited(node, "bar", 1);
        double position = 0;
        for (const std::string& word : Expand(node.child_value(), 0)) {
            if (word == "|") {
                // The comparison is exact: lengths of 0.5 and 0.25 add up, but three of 0.333
                // don't fill a step. Notes after the last "|" aren't checked.
                if (std::fmod(position, bar) != 0)
                    throw std::runtime_error(std::string("a bar of ") + node.name() + " is uneven");
                continue;
            }
            // A word is pitches, steps and level. With step 0.1 at position 4, "C4+E4:2:0.5" adds
            // pitches 60 and 64, both 0.4 after the placement's start, 0.2 long and at half its
            // gain.
            const std::vector<std::string> parts = Words(word, ':');
            const double steps = parts.size() > 1 ? std::stod(parts[1]) : 1;
            const double level = placement.Gain * (parts.size() > 2 ? std::stod(parts[2]) : 1);
            // A rest has no names, so it adds no note but still moves the position on.
            for (const std::string& name : Words(parts.at(0) == "." ? "" : parts[0], '+')) {
                track.Notes.push_back(
                    {placement.Start + position * step, steps * step, PitchOf(name) + placement.Transpose, level});
            }
            position += steps;
        }
        return track;
    }

    /// Writes out phrases ("@name") and repeats ("*4").
    std::vector<std::string> Expand(const std::string& text, int depth) const {
        if (depth > MaxNesting) throw std::runtime_error("a phrase contains itself");
        std::vector<std::string> words;
        for (const std::string& word : Words(text)) {
            // The count belongs to a single word: "C4:2*3" gives "C4:2" three times, and "@riff*2"
            // the whole phrase twice. A count of 0 drops the word. Bar lines inside a phrase are
            // copied along and checked where it is used.
            const std::vector<std::string> parts = Words(word, '*');
            const std::vector<std::string> once =
                word.starts_with('@') ? Expand(Find("phrase", parts[0].substr(1)).child_value(), depth + 1)
                                      : std::vector{parts.at(0)};
            for (int count = parts.size() > 1 ? std::stoi(parts[1]) : 1; count > 0; --count) {
                words.insert(words.end(), once.begin(), once.end());
            }
        }
        return words;
    }

    // Owns the XML that the nodes in definitions point into, so it must live as long as they are
    // used. A list never moves its elements as it grows.
    std::list<pugi::xml_document> documents;
    std::map<std::pair<std::string, std::string>, pugi::xml_node> definitions;
};

}  // namespace

std::vector<Sound> ReadSounds(const std::filesystem::path& directory) {
    // The tables are gone after this statement; that works because a Sound holds its own strings
    // and numbers and no XML nodes.
    return Tables(directory).Sounds();
}

}  // namespace Synth
