#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "popups/BasePopup.h"

namespace velmora {

class MainManager;
class Player;
class Text;

// The options: sound effects and music on or off (kept in the player record and applied at
// once), relaxed play on or off (kept beside it, taken by the next stage dealt: the stage in
// play starts again in the mode chosen), the language, the store page and the support popup.
class OptionPopup : public BasePopup {
  public:
    // What the support button opens; set by the popup layer's manager.
    std::function<void()> onContact;
    // The application root whose player record and modes the switches show and change.
    Ref<MainManager> main;
    // The enabled languages' names, read anew on every opening.
    std::vector<std::string> allLanguages;
    std::int32_t index = 0;
    // "Root/Language": the shown language's name in the current language.
    Ref<Text> language;

    void OnClickSFX(bool val);
    void OnClickBGM(bool val);
    void OnClickRelaxed(bool on);
    void LanguageLeft();
    void LanguageRight();
    void Market();
    // Opens the support popup.
    void Contact();
    void OnClickClose();
    void OnClickBack() override;

  protected:
    void PreShow() override;

  private:
    void ChangeLanguage();
    void ShowLanguage();
    void ShowOffMark(const char* togglePath, bool off);
    // Saves and shows one of the two switches; the sound says which way it went.
    void SetMute(bool Player::*mute, const char* togglePath, bool on);
};

}  // namespace velmora
