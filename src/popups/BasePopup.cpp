#include "popups/BasePopup.h"

#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/UITweens.h"

namespace velmora {

void BasePopup::Start() {
    // Every popup is active when the scene loads and hides itself in its first frame, unless it
    // was already asked to open before that frame.
    if (!shown_) {
        node()->SetActive(false);
    }
}

void BasePopup::Show() {
    shown_ = true;
    PreShow();
    node()->SetActive(true);
    if (Node* content = root.get()) {
        // A popup reopened while it closes must not be shut by the old fade's completion.
        TweenService::Current().Kill(content);
        content->localScale = {0, 0, 0};
        opening_ = true;
        DOScale(content, {1, 1, 1}, kOpenScaleSeconds).SetEase(Ease::OutQuint).OnComplete([this] {
            opening_ = false;
        });
        if (GroupOpacity* group = RootOpacity()) {
            TweenService::Current().Kill(group);
            group->alpha = 0;
            DOFade(group, 1, kOpenFadeSeconds).SetEase(Ease::OutQuad);
        }
        content->SetActive(true);
    }
    onShow.Invoke(this);
}

void BasePopup::Hide() {
    opening_ = false;
    GroupOpacity* group = RootOpacity();
    if (!group) {
        FinishHide();
        return;
    }
    DOFade(group, 0, kCloseFadeSeconds).SetEase(Ease::OutQuad).OnComplete([this] { FinishHide(); });
}

GroupOpacity* BasePopup::RootOpacity() const {
    return root ? root->GetComponent<GroupOpacity>() : nullptr;
}

void BasePopup::FinishHide() {
    node()->SetActive(false);
    onHide.Invoke(this);
}

}  // namespace velmora
