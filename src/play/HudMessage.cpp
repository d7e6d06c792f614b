/*
 * Shows and hides one line of text by fading it and switching its node. Show and Hide share one
 * timer and both stop it first, so an earlier message's countdown cannot close a later one.
 */
#include "play/HudMessage.h"

#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/UI.h"
#include "uikit/LocalizedText.h"

namespace velmora {

void HudMessage::Show(const std::string& term, double seconds) {
    if (text) {
        text->SetTerm(term);
    }
    StopSequence(timer_);
    node()->SetActive(true);
    if (opacity) {
        // A fade-out still running would switch the node off when it completes, under the new
        // message.
        engine().tweens().Kill(opacity.get());
        DOFade(opacity.get(), 1, kFadeSeconds).SetEase(Ease::OutQuad);
    }
    showing_ = true;
    if (seconds > 0) {
        timer_ = StartSequence(HideAfter(seconds));
    }
}

void HudMessage::Hide() {
    StopSequence(timer_);
    if (!showing_) {
        return;
    }
    showing_ = false;
    if (!opacity) {
        node()->SetActive(false);
        return;
    }
    engine().tweens().Kill(opacity.get());
    Ref<Node> self = node();
    DOFade(opacity.get(), 0, kFadeSeconds).SetEase(Ease::OutQuad).OnComplete([self] {
        if (self) {
            self->SetActive(false);
        }
    });
}

const std::string& HudMessage::term() const {
    // Static, so that the returned reference stays valid when there is no text.
    static const std::string none;
    return text ? text->term() : none;
}

Sequence HudMessage::HideAfter(double seconds) {
    co_await Seconds(seconds);
    Hide();
}

}  // namespace velmora
