#pragma once

#include "adventure/adventure_progress.hpp"
#include "adventure/data/adventure_data.hpp"
#include "engine/animation/animator.hpp"
#include "framework/base_component.hpp"
#include "framework/widgets/progress_bar.hpp"

namespace Halvery::Zelvora::Views {

/// A location's name and the stars won there.
class LocationProgressInfo : public BaseComponent {
public:
    void Populate(const PelkAdventureLocationData& locationData, const PelkAdventureProgressIdentifier& progressId,
                  int currentStarsOffset = 0);

private:
    void Bind(Binder& bind) override;

    Ref<Label> nameText;
    Ref<Label> starsText;
    Ref<ProgressBar> progressBar;
};

class PelkLocationLockView : public BaseComponent {
public:
    void PlayOpen(Action callback);
    void PlayIdle() { animator->Play("Idle"); }
    void PlayOff() { animator->Play("Off"); }

private:
    void Bind(Binder& bind) override;
    void OpenAnimationCallbackTrigger();

    Ref<Animator> animator;
    Action opened;
};

/// Scenery that looks different while its location is locked.
class LocationBackground : public BaseComponent {
public:
    void Populate(bool isLocked) { animator->SetBool("Locked", isLocked); }

private:
    void Bind(Binder& bind) override;

    Ref<Animator> animator;
};

/// Replays a location's intro and outro.
class LocationDialogueButtons : public BaseComponent {
public:
    void Initialize(PelkAdventureProgressIdentifier place) { progressId = std::move(place); }
    /// A button whose dialogue does not exist stays hidden.
    void SetVisible(bool isVisible);
    void Refresh(bool isLocked, bool isCompleted);

private:
    void Bind(Binder& bind) override;
    void PlayIntro();
    void PlayOutro();

    Ref<Button> introButton;
    Ref<Button> outroButton;
    PelkAdventureProgressIdentifier progressId;
};

}  // namespace Halvery::Zelvora::Views
