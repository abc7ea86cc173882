#include "engine/platform/video_player.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

class AnimationVideoPlayer : public VideoPlayer {
public:
    bool Play() override {
        Stop();
        if (const Template found = Template::Find(clip); found && IsActiveAndEnabled()) {
            film = found.Instantiate(&GetNode());
            animator = film->GetComponent<Animator>();
        }
        if (animator) return true;
        Log::Warning("The video '{}' cannot be played", clip);
        Stop();
        return false;
    }

    void Stop() override {
        animator = nullptr;
        if (const auto shown = std::exchange(film, nullptr)) shown->Destroy();
    }

    bool IsPlaying() const override {
        return animator && (animator->CurrentState().NormalizedTime() < 1 || animator->IsInTransition());
    }

private:
    void Bind(Binder& bind) override { bind.Attribute("clip", clip); }
    void OnDisable() override { Stop(); }

    std::string clip;
    Ref<Node> film;
    Ref<Animator> animator;
};

}  // namespace

REGISTER_COMPONENT(AnimationVideoPlayer);

}  // namespace Engine
