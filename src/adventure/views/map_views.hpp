#pragma once

#include <string>
#include <vector>

#include "adventure/views/location_parts.hpp"
#include "adventure/views/path.hpp"
#include "engine/scene/template.hpp"
#include "engine/ui/toggle.hpp"

namespace Halvery::Vantrel {

class GoblinOpponent;

}  // namespace Halvery::Vantrel

namespace Halvery::Zelvora::Views {

/// One location on the world map. Its template is named after the location's key.
class PelkAdventureLocationView : public BaseComponent {
public:
    static constexpr const char* LOCKED_KEY = "Locked";

    /// True for the location that the last win opened, whose reveal then starts.
    bool Populate(const PelkAdventureLocationData& locationData, const PelkAdventureProgressIdentifier& place,
                  Toggle& dialoguesToggle);
    /// From `Populate` until the previous location's outro, the path and the lock have all played.
    bool IsRevealing() const { return isRevealing; }

    void SetArrivingPath(Ref<Path> path) { arrivingPath = std::move(path); }
    void InstantiateGoblin(const Template& goblinTemplate, const GoblinOpponent& goblin);
    void InstantiateTutorialArrow(const Template& arrowTemplate);

private:
    void Bind(Binder& bind) override;
    void RefreshView();
    void RefreshDialogueButton(bool isVisible);
    void StartReveal();
    void RunUnlockSequence();
    void OpenLock();
    void SetAnimatorsLockedFlag(bool value);
    void ShowGoblinVFX(bool show);
    void OnLocationButtonClicked();
    void Enter();
    void GoToSelectOpponent();

    Ref<Animator> animator;
    Ref<LocationBackground> background;
    Ref<LocationDialogueButtons> dialogueButtons;
    Ref<PelkLocationLockView> lockView;
    Ref<LocationProgressInfo> progressInfo;
    Ref<Node> tutorialArrowContainer;
    Ref<Node> goblinContainer;
    std::vector<Ref<Node>> goblinEffects;

    PelkAdventureProgressIdentifier progressId;
    bool isLocked = true;
    bool isCompleted = false;
    bool isRevealing = false;
    Ref<Path> arrivingPath;
    Ref<Node> tutorialArrow;
};

/// A place for a location on a map's background, with the path that leads there.
class PelkAdventureLocationAnchor : public BaseComponent {
public:
    void Cleanup();
    PelkAdventureLocationView& InstantiateLocation(const Template& locationTemplate);

private:
    void Bind(Binder& bind) override;
    void Awake() override { Cleanup(); }

    Ref<Node> container;
    Ref<Path> arrivingPath;
};

/// A world's landscape, which shows one of its maps at a time.
class PelkAdventureMapView : public BaseComponent {
public:
    PelkAdventureLocationView& InstantiateLocation(int anchorIndex, const std::string& locationKey, bool isTestWorld);
    void Cleanup();
    void SetMap(int mapIndex) { animator->SetInteger("Map", mapIndex + 1); }

private:
    void Bind(Binder& bind) override;

    Ref<Animator> animator;
    std::vector<Ref<PelkAdventureLocationAnchor>> anchors;
    Template placeholderTemplate;
};

/// The goblin that stands at a location.
class PelkAdventureGoblinView : public BaseComponent {
public:
    void Populate(const GoblinOpponent& goblin);

private:
    void Bind(Binder& bind) override;

    Ref<Image> portrait;
};

/// Hides the children at once and destroys them at the end of the frame, so that new ones can take their place now.
void RemoveChildren(Node& parent);

}  // namespace Halvery::Zelvora::Views
