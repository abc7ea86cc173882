/*
 * Plays the game from code: finds interface nodes by path, waits until they can be pressed and
 * injects the input, while every wait moves the game on by one fixed frame at a time through
 * GuiDriver::Step. A path is resolved segment by segment, from the scene roots or a shown GUI's
 * panels, and again on each frame of a wait, so a node that appears late is still found. Step also
 * feeds the gallery, which counts the frames the newest GUI has rested and pictures it at set
 * counts. Processes that share a gallery folder settle who writes a picture through claim files
 * under .claimed.
 */
#include "framework/driving/gui_driver.hpp"

#include <cstdlib>

#include <unistd.h>

#include "engine/application.hpp"
#include "engine/core/files.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "engine/input/event_system.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/selectable.hpp"
#include "framework/screens/panel.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Ostrell::Tamber {
namespace {

// Counted in frames of the virtual clock, not in real time: 15 seconds are 900 steps of the game.
constexpr Seconds ReachLimit{15};

/// Marks the claim of a GUI's automatic picture, which every test that shows the GUI makes.
constexpr std::string_view Automatic = " (the GUI's own picture)";
/// How a writer that no test names is known.
constexpr std::string_view Unnamed = "process ";

/// Of the tests that rest a GUI, the one first in name order keeps its picture, so that which one it is does not hang
/// on which ran first. A process that no test names comes after every test, and after another such only when it
/// came later.
bool Precedes(std::string_view claimant, std::string_view holder) {
    // Two processes never go by their text, which would put "process 100" before "process 90"; the
    // later one gets false and the holder stays.
    if (claimant.starts_with(Unnamed) || holder.starts_with(Unnamed)) return !claimant.starts_with(Unnamed);
    return claimant < holder;
}

using Nodes = std::vector<Ref<Node>>;

// Adds the node itself and what lies below it, parents before children, which is the order that an
// index in a path counts in. An inactive node hides its whole subtree. Starting nodes may lie
// inside one another, so a node already found is not added twice.
void CollectVisible(Node& node, const std::function<bool(const Node&)>& matches, Nodes& found) {
    if (!node.ActiveInHierarchy()) return;
    if (matches(node) && std::ranges::count(found, Ref<Node>(node)) == 0) found.emplace_back(node);
    for (const auto& child : node.Children()) CollectVisible(*child, matches, found);
}

Nodes Everything() {
    const auto roots = Global<Scenes>().Roots();
    return {roots.begin(), roots.end()};
}

/// Copies in lists and pools are numbered, "row (3)" and "CardUIView-3", and answer to the name without its number.
bool IsNamed(const Node& node, std::string_view name) {
    // "card" finds "card", "card (3)" and "card-3", but not "cards".
    if (!node.Name().starts_with(name)) return false;
    const std::string_view rest = std::string_view(node.Name()).substr(name.size());
    return rest.empty() || rest.starts_with(" (") || rest.starts_with('-');
}

Nodes Narrow(const Nodes& within, std::string_view segment) {
    std::optional<int> index;
    // "card[2]" has its bracket at 4 and a size of 7, so one character from 5 on is the index and
    // "card" remains to be matched. Labels take an index as well: "~Wolf[1]" is the second label
    // that holds "Wolf".
    if (const auto bracket = segment.rfind('['); bracket != std::string_view::npos && segment.ends_with(']')) {
        index = ParseInt(segment.substr(bracket + 1, segment.size() - bracket - 2));
        segment = segment.substr(0, bracket);
    }
    const auto matches = [&](const Node& node) {
        if (!segment.starts_with('~')) return IsNamed(node, segment);
        const Label* label = node.GetComponent<Label>();
        return label && Contains(label->VisibleText(), segment.substr(1));
    };
    Nodes found;
    for (const auto& root : within) CollectVisible(*root, matches, found);
    if (!index) return found;
    // The index counts from zero over the matches below all starting nodes together. One out of
    // range finds nothing instead of throwing, so that callers can go on waiting for it.
    return *index >= 0 && *index < std::ssize(found) ? Nodes{found[*index]} : Nodes{};
}

// Turns a pixel counted from the bottom into one counted from the top, and back again: at a height
// of 1080, 100 becomes 980 and 980 becomes 100.
Vec2 FlipVertically(Vec2 pixel) {
    return {pixel.x, static_cast<float>(Global<Display>().Height()) - pixel.y};
}

bool TakesPresses(const Node& node) {
    return node.GetComponent<IPointerClickHandler>() || node.GetComponent<IPointerDownHandler>() ||
           node.GetComponent<IDragHandler>();
}

// Writes one line for each listed node, indented by its depth. An inactive or wholly transparent
// node ends the descent, so nothing below it is listed either.
void Describe(const Node& node, int depth, std::string& text) {
    if (!node.ActiveInHierarchy() || InheritedAlpha(node) == 0) return;
    const Label* label = node.GetComponent<Label>();
    // Nodes that were given no name of their own and say nothing would only bury the others.
    static const std::set<std::string, std::less<>> unnamed{"node", "image", "row", "column", "SafeArea"};
    const bool listed = label || TakesPresses(node) || !unnamed.contains(node.Name());
    if (listed) {
        const Rect area = PixelRect(node);
        // The upper edge is the larger y before the flip: at a height of 1080, a node from 100 to
        // 150 gets a corner at 930.
        const Vec2 corner = FlipVertically({area.X, area.Max().y});
        const Panel* panel = node.GetComponent<Panel>();
        text += fmt::format("{:{}}{} [{:.0f} {:.0f} {:.0f}x{:.0f}]", "", depth,
                            panel && panel->TamberUI() ? panel->TamberUI()->Name() + ":" + node.Name() : node.Name(),
                            corner.x, corner.y, area.Width, area.Height);
        if (label) text += fmt::format(" \"{}\"", label->VisibleText());
        if (TakesPresses(node)) text += InputInjector::Reach(node) ? " (tap)" : " (blocked)";
        text += '\n';
    }
    // Adding the flag indents by one only below a listed node; the children of an omitted node
    // take its place.
    for (const auto& child : node.Children()) Describe(*child, depth + listed, text);
}

// IsShown has to come first, since the GUI is dereferenced right after it.
bool IsReady(const std::string& guiName) {
    if (!GuiDriver::IsShown(guiName)) return false;
    const UIRoot& gui = *UI().GetActiveGUI(guiName);
    return !gui.IsEntering() && !gui.IsClosing() && Input().Enabled();
}

}  // namespace

// The injector steps the game through this callback while an input is under way. The call is
// virtual, so a derived driver's Step runs there too. It holds this driver's address, so the
// driver has to stay where it was built.
GuiDriver::GuiDriver() : input([this] { Step(); }), writer(fmt::format("process {}", getpid())) {
    if (const char* folder = std::getenv("VANTREL_GALLERY")) gallery = folder;
}

void GuiDriver::Step() {
    Application::Current().Step(FrameLength, drawing);
    // After the game's step, so that the gallery judges the frame just finished.
    if (gallery) KeepGallery();
}

void GuiDriver::Run(Seconds duration) {
    // Rounds to whole frames, so 0.25 seconds are 15 and a product such as FrameLength * 300
    // cannot lose a frame to truncation. Less than half a frame runs none.
    for (int frames = RoundToInt(duration / FrameLength); frames > 0; --frames) Step();
}

void GuiDriver::RunUntil(std::string_view what, const std::function<bool()>& condition, Seconds limit) {
    // The condition is tested before the first step, so one that already holds costs no frame, and
    // once more after the last step before the throw. It runs once per frame and may have effects
    // of its own, as the one in Monkey does.
    for (Seconds waited{}; !condition(); waited += FrameLength) {
        if (waited > limit)
            throw DriverError(fmt::format("Timed out waiting for {}. Shown: {}", what, fmt::join(Guis(), ", ")));
        Step();
    }
}

void GuiDriver::Wait(const std::string& guiName, Seconds limit) {
    RunUntil(guiName, [&] { return IsReady(guiName); }, limit);
    // Lists fill and layouts settle over the first frames.
    Run(Seconds(0.25));
}

void GuiDriver::WaitUntilClosed(const std::string& guiName, Seconds limit) {
    // Holds on to the GUI that is up at the call, so another one opened later under the same name
    // does not prolong the wait. With none up, only the closing half second passes.
    const Ref<UIRoot> gui = UIManager::IsReady() ? UI().GetActiveGUI(guiName) : nullptr;
    RunUntil(guiName + " to close", [&] { return !gui || !gui->IsActive(); }, limit);
    Run(Seconds(0.5));
}

bool GuiDriver::IsShown(const std::string& guiName) {
    return UIManager::IsReady() && UI().IsActive(guiName);
}

std::vector<std::string> GuiDriver::Guis() {
    std::vector<std::string> names;
    if (!UIManager::IsReady()) return names;
    for (const auto& [name, gui] : UI().GetActiveGUIs()) {
        // KeepGallery takes the last name as the newest GUI, so the order must be kept.
        if (IsShown(name)) names.push_back(name);
    }
    return names;
}

// Starts from all scene roots and narrows them with each segment; an empty path returns the roots.
// For "DeckScreen/card[2]" with that GUI shown, the first segment puts its panels in place of the
// roots, and the second picks the third card in them. A first segment that is no shown GUI is
// matched as a node name.
Nodes GuiDriver::FindAll(std::string_view path) {
    Nodes found = Everything();
    for (bool first = true; !path.empty(); first = false) {
        // A text may hold slashes, so it runs to the end of the path.
        const auto slash = path.starts_with('~') ? std::string_view::npos : path.find('/');
        const std::string segment(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (first && IsShown(segment)) {
            found.clear();
            for (const auto& panel : UI().GetActiveGUI(segment)->Panels()) {
                if (panel) found.emplace_back(panel->GetNode());
            }
        } else {
            found = Narrow(found, segment);
        }
    }
    return found;
}

Node* GuiDriver::Find(std::string_view path) {
    const Nodes found = FindAll(path);
    return found.empty() ? nullptr : found.front().Get();
}

bool GuiDriver::CanTap(std::string_view path) {
    // One reachable match is enough, by the same rule as in Reachable, but without waiting.
    return std::ranges::any_of(FindAll(path), [](const auto& node) { return InputInjector::Reach(*node).has_value(); });
}

std::string GuiDriver::Text(std::string_view path) {
    const Node* node = Find(path);
    // Only the first match is searched for a label; later matches do not stand in for it.
    const Label* label = node ? node->GetComponentInChildren<Label>() : nullptr;
    if (!label) throw DriverError(fmt::format("There is no visible text at {}", path));
    return label->VisibleText();
}

std::string GuiDriver::Tree(std::string_view path) {
    std::string text;
    for (const auto& root : FindAll(path)) Describe(*root, 0, text);
    return text;
}

// Steps the game until a match can be pressed and returns the first such one, which need not be
// the first match: with card (0) covered and card (1) free, "card" gives the latter. The path is
// resolved anew each frame, as lists may rebuild their nodes in the meantime.
Ref<Node> GuiDriver::Reachable(std::string_view path) {
    for (Seconds waited{};; waited += FrameLength) {
        const Nodes found = FindAll(path);
        for (const auto& node : found) {
            if (InputInjector::Reach(*node)) return node;
        }
        if (waited > ReachLimit) {
            throw DriverError(
                fmt::format("Cannot reach {}: {}. Shown: {}", path,
                            found.empty() ? "no such node is visible" : InputInjector::Obstacle(*found.front()),
                            fmt::join(Guis(), ", ")));
        }
        Step();
    }
}

void GuiDriver::Tap(std::string_view path) {
    // The target may move or be covered while the press waits for its turn.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt looks the path up again, so the next press may go to another match. Hold,
        // Drag and Carry make a single attempt and throw when it fails.
        if (input.Tap(Reachable(path))) return;
    }
    throw DriverError(fmt::format("{} keeps slipping away", path));
}

void GuiDriver::Tap(const Ref<Node>& node) {
    // The node must exist at the call, because its path goes into the message. The condition tests
    // the reference again on every frame of the wait.
    RunUntil("a way to " + node->Path(), [&] { return node && InputInjector::Reach(*node); }, ReachLimit);
    if (!input.Tap(node)) throw DriverError("The node slipped away before the tap");
}

void GuiDriver::Back() {
    RunUntil("the back key to be taken", [] { return !UIManager::IsReady() || !UI().AnyGUIClosing(); }, ReachLimit);
    PressKey(Key::Escape);
}

void GuiDriver::Tap(Vec2 pixel) {
    // There is no target to look up, so this neither goes through Reachable nor tries again.
    input.Tap(FlipVertically(pixel));
}

void GuiDriver::Hold(std::string_view path, Seconds duration) {
    if (!input.Hold(Reachable(path), duration)) throw DriverError(fmt::format("{} slipped away", path));
}

void GuiDriver::Drag(std::string_view path, Vec2 offset) {
    // An offset only changes its sign, where a position would also need the display height: 100
    // pixels down, {0, 100}, becomes {0, -100}.
    if (!input.Drag(Reachable(path), {offset.x, -offset.y})) throw DriverError(fmt::format("{} slipped away", path));
}

void GuiDriver::Carry(std::string_view path, Vec2 offset) {
    if (!input.Carry(Reachable(path), {offset.x, -offset.y})) throw DriverError(fmt::format("{} slipped away", path));
}

// Draws targets, kinds of input, distances and pauses from one generator, so a seed repeats its
// run as long as the game answers alike. An extra draw anywhere changes everything after it.
void GuiDriver::Monkey(int inputs, std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < inputs; ++i) {
        Nodes targets;
        RunUntil("anything that takes input", [&] {
            for (const auto& root : Everything()) CollectVisible(*root, TakesPresses, targets);
            // Taking from the back of a shuffled list gives a random target without testing the
            // reach of every node. A round that finds none leaves the list empty, so the next
            // frame collects from scratch.
            random.Shuffle(targets);
            while (!targets.empty() && !InputInjector::Reach(*targets.back())) targets.pop_back();
            return !targets.empty();
        });
        const Ref<Node> target = targets.back();
        // Read before the input, which may well close the GUI that the target belongs to.
        const bool isField = target->GetComponent<InputField>() != nullptr;
        // 0 to 5 go back, 6 to 9 carry sideways, 10 to 19 drag, with the last argument true on
        // even numbers, and the rest tap.
        const int kind = random.Range(0, 100);
        if (kind < 6) {
            Back();
        } else if (kind < 10) {
            input.Carry(target, {random.Range(-600.0f, 600.0f), 0});
        } else if (kind < 20) {
            input.Drag(target, {random.Range(-400.0f, 400.0f), random.Range(-300.0f, 300.0f)}, kind % 2 == 0);
        } else if (input.Tap(target) && isField) {
            // Typed only after a tap on a field that went through. A tap that fails is passed
            // over, unlike in GuiDriver::Tap.
            Type(fmt::format("Wren{}", random.Range(0, 1000)));
        }
        // At most 36 frames, often too few for an animation to end, so inputs also arrive in the
        // middle of one.
        Run(Seconds(random.Range(0.0f, 0.6f)));
    }
}

void GuiDriver::Shot(const std::filesystem::path& file) {
    CaptureDisplay().SavePng(file);
}

void GuiDriver::Picture(const std::string& name) const {
    // Without a gallery the name is not checked either, so a conflict only shows in runs that keep
    // one.
    if (!gallery) return;
    if (IsShown(name) && !UI().GetActiveGUI(name)->PicturedByHand) {
        throw DriverError(
            fmt::format("{} takes a picture named {}, which is that GUI's own picture in the gallery: "
                        "give it a name of its own",
                        writer, name));
    }
    // Claimed before the shot, so that a second writer throws before it can overwrite the first
    // one's file.
    Claim(name, false);
    Shot(*gallery / (name + ".png"));
}

// Both files are needed: the claim is made before the picture is drawn, and only its ending tells
// an automatic picture from one by hand.
bool GuiDriver::HasOwnPicture(const std::filesystem::path& folder, const std::string& guiName) {
    const std::filesystem::path claim = folder / ".claimed" / guiName;
    return std::filesystem::exists(folder / (guiName + ".png")) && std::filesystem::exists(claim) &&
           Files::Read(claim).ends_with(Automatic);
}

// Returns whether the caller may write the picture, and throws when two writers cannot be
// reconciled. If BTest holds the automatic claim, ATest takes it over and gets true, while CTest
// gets false and leaves the picture alone.
bool GuiDriver::Claim(const std::string& name, bool automatic) const {
    const std::filesystem::path claim = *gallery / ".claimed" / name;
    const std::string claimant = automatic ? writer + std::string(Automatic) : writer;
    // Held while a GUI's own picture changes hands, and while it is put in place.
    std::optional<DirectoryLock> lock;
    // Taken before the claim is read, because reading and replacing must be one step: two tests
    // that both saw the old holder could otherwise replace it in turn, and the last would win
    // whatever its name. A claim by hand replaces nothing and goes without.
    if (automatic) lock.emplace(claim.parent_path(), true);
    if (Files::CreateIfAbsent(claim, claimant)) return true;
    const std::string holder = Files::Read(claim);
    if (automatic && holder.ends_with(Automatic)) {
        // Within one test, the GUI is pictured the first time it rests.
        if (holder == claimant ||
            !Precedes(writer, std::string_view(holder).substr(0, holder.size() - Automatic.size())))
            return false;
        Files::Replace(claim, claimant);
        return true;
    }
    // A picture by hand is never taken over, but may be taken again by the same test.
    if (automatic && holder == writer) return false;
    // Only a claim by hand gets this far with an equal holder, so a test may write its own picture
    // again.
    if (holder == claimant) return true;
    throw DriverError(fmt::format("The gallery's picture {} has two writers: {} and {}", name, holder, claimant));
}

void GuiDriver::KeepOwnPicture(const std::string& name) {
    // Written beside, so that the lock is held only to see that the picture is still ours and to put it in place.
    const std::filesystem::path file = *gallery / (name + ".png");
    // The process id keeps drivers that draw the same GUI at once apart, and the same folder lets
    // the rename swap in a finished picture.
    const std::filesystem::path drawn = file.string() + fmt::format(".{}.drawn", getpid());
    Shot(drawn);
    const DirectoryLock lock(*gallery / ".claimed", true);
    // A test before this one in name order may have taken the picture over since.
    pictureIsOurs = Files::TryRead(*gallery / ".claimed" / name) == writer + std::string(Automatic);
    // The flag stays false once the claim is lost, which also spares the later pictures of this
    // stay.
    if (pictureIsOurs)
        std::filesystem::rename(drawn, file);
    else
        std::filesystem::remove(drawn);
}

void GuiDriver::KeepGallery() {
    const auto shown = Guis();
    const std::string newest = shown.empty() || !IsReady(shown.back()) ? "" : shown.back();
    // The first frame of a new name counts as 0. A GUI that is entering, closing or without input
    // gives an empty name, so its count starts over once it is ready.
    framesAsNewest = std::exchange(newestGui, newest) == newest ? framesAsNewest + 1 : 0;
    if (newest.empty() || UI().GetActiveGUI(newest)->PicturedByHand) return;
    // Tests run side by side: each that rests a GUI claims its picture, and only the holder of the claim writes it.
    if (framesAsNewest == PictureFrames.front()) pictureIsOurs = Claim(newest, true);
    if (pictureIsOurs && std::ranges::count(PictureFrames, framesAsNewest) > 0) KeepOwnPicture(newest);
}

}  // namespace Ostrell::Tamber
