/*
 * Ties the controls of the options popup to the player record, the play modes and the localization
 * service. PreShow loads the stored state into the controls; a switch handler then changes the
 * stored value, updates the "off" mark and saves. The language arrows step through the list that
 * PreShow filled, so they depend on it having run. The store and support buttons only pass the
 * press on.
 */
#include "popups/OptionPopup.h"

#include <exception>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Localization.h"
#include "platform/ui/UI.h"
#include "settings/AppSettings.h"
#include "settings/LanguageSetting.h"

namespace velmora {
namespace {

// Looked up from the popup's node, so they must match the names the builder gives the root and its
// switches.
constexpr const char* kSfxToggle = "Root/ButtonSFX";
constexpr const char* kBgmToggle = "Root/ButtonBGM";
constexpr const char* kRelaxedToggle = "Root/ButtonRelaxed";

SoundManager& Sound() {
    return *SoundManager::instance();
}

// A failed save is logged and goes no further, so SetMute still reaches its sound.
void SaveSettings(Player& player) {
    try {
        player.SaveToDisk();
    } catch (const std::exception& error) {
        // The setting holds for this run.
        LogError(std::string("could not save the sound settings: ") + error.what());
    }
}

}  // namespace

void OptionPopup::PreShow() {
    // The record stores mutes while the switches show what is on, hence the negation. Without a
    // player both sounds show as on; without modes, relaxed shows as off.
    const Player* player = PlayerOf(main.get());
    const bool sfxOn = !player || !player->MuteSFX;
    const bool bgmOn = !player || !player->MuteBGM;
    const PlayModes* modes = ModesOf(main.get());
    const bool relaxedOn = modes && modes->relaxed;
    for (const auto& [path, on] : {std::pair{kSfxToggle, sfxOn}, std::pair{kBgmToggle, bgmOn},
                                   std::pair{kRelaxedToggle, relaxedOn}}) {
        if (Node* toggleNode = node()->Find(path)) {
            if (auto* toggle = toggleNode->GetComponent<Toggle>()) {
                // Notifying would run the click handlers, which save and play a sound, on every
                // opening.
                toggle->SetIsOnWithoutNotify(on);
            }
        }
        ShowOffMark(path, !on);
    }
    const Localization& localization = Localization::instance();
    allLanguages = localization.AllLanguages();
    // Stays at the first language when the current one is not in the list.
    index = 0;
    for (std::size_t i = 0; i < allLanguages.size(); ++i) {
        if (allLanguages[i] == localization.CurrentLanguage()) {
            index = static_cast<std::int32_t>(i);
        }
    }
    ShowLanguage();
}

void OptionPopup::ShowOffMark(const char* togglePath, bool off) {
    if (Node* toggleNode = node()->Find(togglePath)) {
        if (Node* mark = toggleNode->Find("off")) {
            mark->SetActive(off);
        }
    }
}

// The member pointer lets one body serve both flags. Switching off passes on = false: the flag
// becomes true, the mark appears and the Cancel sound plays. Without a player only the sound is
// left.
void OptionPopup::SetMute(bool Player::*mute, const char* togglePath, bool on) {
    if (Player* player = PlayerOf(main.get())) {
        player->*mute = !on;
        ShowOffMark(togglePath, !on);
        SaveSettings(*player);
    }
    Sound().Play(on ? SFX::Ok : SFX::Cancel);
}

void OptionPopup::OnClickSFX(bool val) {
    SetMute(&Player::MuteSFX, kSfxToggle, val);
}

void OptionPopup::OnClickBGM(bool val) {
    SetMute(&Player::MuteBGM, kBgmToggle, val);
    // Comes after the flag has changed, so that the music is checked against the new setting.
    Sound().CheckBGM();
}

void OptionPopup::OnClickRelaxed(bool on) {
    if (PlayModes* modes = ModesOf(main.get())) {
        modes->relaxed = on;
        ShowOffMark(kRelaxedToggle, !on);
        try {
            modes->SaveToDisk();
        } catch (const std::exception& error) {
            // The switch holds for this run.
            LogError(std::string("could not save the relaxed switch: ") + error.what());
        }
    }
    Sound().Play(on ? SFX::Ok : SFX::Cancel);
}

void OptionPopup::LanguageLeft() {
    Sound().Play(SFX::Ok);
    if (allLanguages.empty()) {
        return;
    }
    // The index is signed so that it can pass below zero: with three languages, 0 becomes -1 and
    // then wraps to 2.
    --index;
    if (index < 0) {
        index = static_cast<std::int32_t>(allLanguages.size()) - 1;
    }
    ChangeLanguage();
}

void OptionPopup::LanguageRight() {
    Sound().Play(SFX::Ok);
    if (allLanguages.empty()) {
        return;
    }
    index = (index + 1) % static_cast<std::int32_t>(allLanguages.size());
    ChangeLanguage();
}

// Both callers have ruled out an empty list and wrapped the index into range. The language is set
// first because ShowLanguage translates the name into the current one.
void OptionPopup::ChangeLanguage() {
    Localization::instance().SetCurrentLanguage(allLanguages[static_cast<std::size_t>(index)]);
    LanguageSetting::Save();
    ShowLanguage();
}

void OptionPopup::ShowLanguage() {
    if (!language || allLanguages.empty()) {
        return;
    }
    const std::size_t at = static_cast<std::size_t>(index);
    language->text = Localization::instance().Translate(allLanguages[at]);
}

void OptionPopup::Market() {
    Sound().Play(SFX::Ok);
    const AppSettings settings = AppSettings::Load();
    // Without a store id neither the store application nor the web page is tried.
    if (settings.storeId.empty()) {
        return;
    }
    const std::string uri = "market://details?id=" + settings.storeId;
    if (UriOpener::Open(engine().platform(), uri)) {
        return;
    }
    // A browser or a desktop has no store application: the store's web page serves instead.
    if (settings.storePage.empty() || !UriOpener::Open(engine().platform(), settings.storePage)) {
        Log("no application opens " + uri);
    }
}

void OptionPopup::Contact() {
    if (onContact) {
        onContact();
    }
}

void OptionPopup::OnClickClose() {
    Sound().Play(SFX::Cancel);
    BasePopup::Hide();
}

void OptionPopup::OnClickBack() {
    OnClickClose();
}

}  // namespace velmora
