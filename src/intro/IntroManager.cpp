/*
 * Drives the intro's start button and its notice line. Awake hides the button, Start schedules its
 * delayed reveal, and a press fades it out before main is asked for the game panel. Update works
 * separately, deriving the notice from main's state on each call.
 */
#include "intro/IntroManager.h"

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/UI.h"
#include "uikit/LocalizedText.h"

namespace velmora {

void IntroManager::Awake() {
    if (GroupOpacity* opacity = StartButtonOpacity()) {
        opacity->alpha = 0;
    }
    if (startButton) {
        startButton->SetActive(false);
    }
}

void IntroManager::Start() {
    StartSequence(EnableStartButtonLater());
}

// The first matching check wins, so stages and progress are looked at only once main is ready.
std::string IntroManager::NoticeTerm(const MainManager* main) {
    if (!main) {
        return {};
    }
    if (!main->IsReady()) {
        return "loading";
    }
    if (!main->GetStage(1, 1)) {
        return "no_stages";
    }
    const velmora::Player* player = PlayerOf(main);
    return player && player->EarlierProgressUnread() ? "progress_unread" : "";
}

void IntroManager::Update() {
    if (!notice) {
        return;
    }
    const std::string term = NoticeTerm(main.get());
    Node* plate = notice->node()->parent();
    if (term != notice->term()) {
        notice->SetTerm(term);
    }
    // True only when the plate's visibility disagrees with the term, so SetActive runs on changes
    // alone.
    if (plate && plate->activeSelf() == term.empty()) {
        plate->SetActive(!term.empty());
    }
}

Sequence IntroManager::EnableStartButtonLater() {
    co_await Seconds(kStartButtonDelay);
    EnableStartButton();
}

void IntroManager::EnableStartButton() {
    if (!startButton) {
        return;
    }
    startButton->SetActive(true);
    if (GroupOpacity* opacity = StartButtonOpacity()) {
        DOFade(opacity, 1.0f, kStartButtonFadeIn);
    }
    StartRingPulse();
}

void IntroManager::ShowGamePanel() {
    if (!isActiveStartButton) {
        return;
    }
    // Cleared before the fade starts, so a second press during it returns above and cannot trigger
    // another handover.
    isActiveStartButton = false;
    SoundManager::instance()->Play(SFX::Intro);
    GroupOpacity* opacity = StartButtonOpacity();
    // With nothing to fade there is no tween to complete, so the handover happens at once.
    if (!opacity) {
        OnStartButtonFadedOut();
        return;
    }
    Ref<IntroManager> self = this;
    DOFade(opacity, 0.0f, kStartButtonFadeOut).OnComplete([self] {
        if (self) {
            self->OnStartButtonFadedOut();
        }
    });
}

GroupOpacity* IntroManager::StartButtonOpacity() const {
    return startButton ? startButton->GetComponent<GroupOpacity>() : nullptr;
}

void IntroManager::StartRingPulse() {
    Image* ring = startButtonOutCircle.get();
    if (!ring) {
        return;
    }
    const float end = tweenScaleEndValue;
    // Both tweens loop without end, so they run until StopRingPulse kills them.
    DOScale(ring->node(), {end, end, end}, tweenDuration).SetLoops(-1, LoopType::Restart);
    DOFade(ring, tweenFadeEndValue, tweenDuration).SetLoops(-1, LoopType::Restart);
}

void IntroManager::StopRingPulse() {
    Image* ring = startButtonOutCircle.get();
    if (!ring) {
        return;
    }
    TweenService& tweens = TweenService::Current();
    // The scale tween targets the node and the fade targets the image, so each needs its own Kill.
    tweens.Kill(ring->node());
    tweens.Kill(ring);
}

void IntroManager::OnStartButtonFadedOut() {
    StopRingPulse();
    if (main) {
        main->ShowGamePanel();
    }
}

}  // namespace velmora
