/*
 * Lets animation states act by themselves: on entering, on leaving or after a delay they send a
 * message to the animator's node or change a parameter. Read fills each behaviour from its markup
 * element, and MomentBehavior picks the moment and hands over to the subclass's Act. The integer
 * and random trigger behaviours stand apart from it and act on entry. Where a name is checked with
 * ParameterExists, one that the controller lacks is passed over.
 */
#include <algorithm>

#include "engine/animation/state_behaviour.hpp"
#include "engine/core/random.hpp"
#include "framework/animation/animator_extensions.hpp"

namespace Halvery::Animation {
namespace {

using AnimatorExtensions::ParameterExists;

/// Acts at the moment that `when` names.
class MomentBehavior : public StateBehaviour {
public:
    NESTED_NAMED_ENUM(TransitionType, OnEnter, OnExit, AfterDelay);

    void Read(const Markup& element) override { element.Read("when", when); }
    void OnStateEnter(Animator& animator) override {
        // AfterDelay matches neither this test nor the one on exit; a subclass that offers it has
        // to watch the time in OnStateUpdate.
        if (when == TransitionType::OnEnter) Act(animator);
    }
    void OnStateExit(Animator& animator) override {
        if (when == TransitionType::OnExit) Act(animator);
    }

protected:
    virtual void Act(Animator& animator) = 0;

    TransitionType when = TransitionType::OnEnter;
};

class SendAnimationEventBehavior : public MomentBehavior {
public:
    void Read(const Markup& element) override {
        // The base reads the moment; without this call it would stay at OnEnter.
        MomentBehavior::Read(element);
        element.Read("function", functionName);
        element.Read("int", message.Int);
        element.Read("float", message.Float);
        element.Read("string", message.Text);
        element.Read("delay", sendDelay);
    }

    void OnStateEnter(Animator& animator) override {
        // Cleared here rather than on exit: an animator that is hidden leaves its state without one.
        done = false;
        MomentBehavior::OnStateEnter(animator);
    }

    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override {
        // The order of the tests matters: the exchange runs only once the delay is over, so done
        // is set just as the message goes out, and later updates of the same visit send nothing.
        if (when == TransitionType::AfterDelay && state.Time >= sendDelay && !std::exchange(done, true)) Act(animator);
    }

private:
    void Act(Animator& animator) override { animator.GetNode().Send(functionName, message); }

    std::string functionName;
    Message message;
    float sendDelay = 0;
    bool done = false;
};

class SetBoolBehavior : public MomentBehavior {
public:
    NESTED_NAMED_ENUM(Option, True, False, Toggle);

    void Read(const Markup& element) override {
        MomentBehavior::Read(element);
        element.Read("parameter", parameterName);
        element.Read("value", value);
    }

private:
    void Act(Animator& animator) override {
        if (!ParameterExists(animator, parameterName)) return;
        animator.SetBool(parameterName,
                         value == Option::Toggle ? !animator.GetBool(parameterName) : value == Option::True);
    }

    std::string parameterName;
    Option value = Option::True;
};

class SetTriggerBehavior : public MomentBehavior {
public:
    NESTED_NAMED_ENUM(Option, Set, Reset);

    void Read(const Markup& element) override {
        MomentBehavior::Read(element);
        element.Read("parameter", parameterName);
        element.Read("value", value);
    }

private:
    void Act(Animator& animator) override {
        if (!ParameterExists(animator, parameterName)) return;
        if (value == Option::Set) {
            animator.SetTrigger(parameterName);
        } else {
            animator.ResetTrigger(parameterName);
        }
    }

    std::string parameterName;
    Option value = Option::Set;
};

class SetIntegerBehavior : public StateBehaviour {
public:
    void Read(const Markup& element) override {
        element.Read("parameter", parameterName);
        element.Read("value", value);
    }

    void OnStateEnter(Animator& animator) override { animator.SetInteger(parameterName, value); }

private:
    std::string parameterName;
    int value = 0;
};

/// Sets one trigger, or none, by weight. A false bool named after a trigger with "_gate" takes it out of the draw.
class SetRandomTriggerBehavior : public StateBehaviour {
public:
    void Read(const Markup& element) override {
        element.Read("triggers", triggers);
        element.Read("probabilities", probabilities);
        element.Read("noTriggerProbability", noTriggerProbability);
        // The two lists are paired by index, so triggers without a weight are cut off. Surplus
        // weights are ignored, because the loops run over the triggers.
        triggers.resize(std::min(triggers.size(), probabilities.size()));
    }

    void OnStateEnter(Animator& animator) override {
        const auto weight = [&](std::size_t index) {
            const std::string gate = triggers[index] + "_gate";
            // A gate that the controller lacks does not block its trigger; one that is present and
            // false gives weight 0, which the draw below cannot pick.
            return ParameterExists(animator, gate) && !animator.GetBool(gate) ? 0 : probabilities[index];
        };
        int total = 0;
        for (std::size_t i = 0; i < triggers.size(); ++i) total += weight(i);

        // Take weights 3 and 1 and a noTriggerProbability of 1: a roll of 3 goes to 0 and then to
        // -1, which picks the second trigger, while a roll of 4 goes to 1 and then to 0, so the
        // loop ends with none set.
        int roll = LooksRandom().Range(0, total + noTriggerProbability);
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            roll -= weight(i);
            if (roll >= 0) continue;
            // The draw ends here even if the controller lacks the chosen trigger, so no other
            // takes its place.
            if (ParameterExists(animator, triggers[i])) animator.SetTrigger(triggers[i]);
            return;
        }
    }

private:
    std::vector<std::string> triggers;
    std::vector<int> probabilities;
    int noTriggerProbability = 0;
};

}  // namespace

REGISTER_STATE_BEHAVIOUR(SendAnimationEventBehavior);
REGISTER_STATE_BEHAVIOUR(SetBoolBehavior);
REGISTER_STATE_BEHAVIOUR(SetTriggerBehavior);
REGISTER_STATE_BEHAVIOUR(SetIntegerBehavior);
REGISTER_STATE_BEHAVIOUR(SetRandomTriggerBehavior);

}  // namespace Halvery::Animation
