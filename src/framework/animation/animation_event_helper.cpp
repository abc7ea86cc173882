/*
 * Passes events of one node's animation clip on to other animators as triggers, bools, ints and
 * floats. Bind resolves the target ids and registers the methods that a clip can call; Start
 * optionally joins a collection among the parents, and OnDestroy leaves it. The four setters reach
 * both the listed targets and the other members of that collection, whereas enabling, bool
 * matching and the clean-up before destruction concern the listed targets alone.
 */
#include <algorithm>

#include "engine/scene/binder.hpp"
#include "framework/animation/animator_extensions.hpp"

namespace Halvery::Animation {

/// Lets the helpers below it reach one another's animators.
class AnimationEventSubscriberCollection : public Component {
public:
    std::vector<Ref<Animator>> TargetAnimators;

    void SubscribeAnimator(const Ref<Animator>& animator) {
        // Duplicates are refused, since a second entry would get each broadcast twice.
        if (std::ranges::count(TargetAnimators, animator) == 0) TargetAnimators.push_back(animator);
    }
};

/// Lets a clip's events drive other animators: those on the nodes listed in `targets`, and with
/// `subscribeToBroadcaster` those of the nearest collection.
class AnimationEventHelper : public Component {
private:
    void Bind(Binder& bind) override {
        bind.Attribute("subscribeToBroadcaster", subscribeToBroadcaster);
        std::vector<std::string> targetIds;
        bind.Attribute("targets", targetIds);
        for (const std::string& id : targetIds) {
            Node* target = FindNearby(id);
            targetAnimators.emplace_back(target ? target->GetComponent<Animator>() : nullptr);
            // A target that is not found stays in the list as an empty entry and is reported here;
            // LiveTargets leaves it out later.
            if (!targetAnimators.back()) bind.Complain(fmt::format("there is no animator on a node '{}'", id));
        }

        bind.Method("SendAnimationSetTrigger", [this](const Message& event) {
            for (const auto& target : Receivers()) target->SetTrigger(event.Text);
        });
        bind.Method("SendAnimationSetBool", [this](const Message& event) {
            // The bool travels in the message's int: 0 is false and any other number true.
            for (const auto& target : Receivers()) target->SetBool(event.Text, event.Int != 0);
        });
        bind.Method("SendAnimationSetInt", [this](const Message& event) {
            for (const auto& target : Receivers()) target->SetInteger(event.Text, event.Int);
        });
        bind.Method("SendAnimationSetFloat", [this](const Message& event) {
            for (const auto& target : Receivers()) target->SetFloat(event.Text, event.Float);
        });
        bind.Method("AnimationHelperEnableAllTargets", &AnimationEventHelper::EnableAllTargets);
        bind.Method("AnimationHelperDisableSelf", [this](const Message&) { GetNode().SetActive(false); });
        bind.Method("AnimationHelperDestroySelf", &AnimationEventHelper::DestroySelf);
        bind.Method("MatchAnimatorBoolParameter", &AnimationEventHelper::MatchBoolParameter);
    }

    // Searches below the node itself, then below each ancestor in turn, so that the match in the
    // smallest enclosing subtree wins when an id occurs more than once.
    Node* FindNearby(std::string_view id) const {
        for (const Node* root = &GetNode(); root; root = root->Parent()) {
            if (Node* found = root->FindDescendant(id)) return found;
        }
        return nullptr;
    }

    void Start() override {
        myAnimator = GetComponent<Animator>();
        if (!myAnimator || !subscribeToBroadcaster) return;
        subscriberCollection = GetNode().GetComponentInParent<AnimationEventSubscriberCollection>();
        if (subscriberCollection) subscriberCollection->SubscribeAnimator(myAnimator);
    }

    void OnDestroy() override {
        if (subscriberCollection) std::erase(subscriberCollection->TargetAnimators, myAnimator);
    }

    // Returns a copy, so callers can loop over it while the calls they make change
    // targetAnimators, as DestroySelf may do.
    std::vector<Ref<Animator>> LiveTargets() const {
        auto live = targetAnimators;
        std::erase(live, nullptr);
        return live;
    }

    std::vector<Ref<Animator>> Receivers() const {
        auto receivers = LiveTargets();
        if (!subscriberCollection) return receivers;
        for (const auto& member : subscriberCollection->TargetAnimators) {
            // The sender is skipped so that its broadcast does not come back to it; an animator
            // that is both a target and a member is listed twice.
            if (member && member != myAnimator) receivers.push_back(member);
        }
        return receivers;
    }

    void EnableAllTargets() {
        for (const auto& target : LiveTargets()) target->GetNode().SetActive(true);
    }

    void DestroySelf() {
        const Ref<Animator> own = GetComponent<Animator>();
        if (!own) return;
        // Takes this animator out of the lists of the helpers on its targets first, so that they
        // do not keep a reference to the node about to go.
        for (const auto& target : LiveTargets()) {
            if (auto* helper = target->GetComponent<AnimationEventHelper>()) std::erase(helper->targetAnimators, own);
        }
        GetNode().Destroy();
    }

    void MatchBoolParameter(const std::string& name) {
        if (!myAnimator || !AnimatorExtensions::ParameterExists(*myAnimator, name)) return;
        for (const auto& target : LiveTargets()) target->SetBool(name, myAnimator->GetBool(name));
    }

    std::vector<Ref<Animator>> targetAnimators;
    Ref<AnimationEventSubscriberCollection> subscriberCollection;
    Ref<Animator> myAnimator;
    bool subscribeToBroadcaster = false;
};

REGISTER_COMPONENT(AnimationEventSubscriberCollection);
REGISTER_COMPONENT(AnimationEventHelper);

}  // namespace Halvery::Animation
