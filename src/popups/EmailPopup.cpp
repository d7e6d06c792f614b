/*
 * Opens a mail to the support address with the subject and a line about the device filled in.
 * OnClickCS loads the address, MailUri builds the URI with Escape, and UriOpener passes it to the
 * platform.
 */
#include "popups/EmailPopup.h"

#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceServices.h"
#include "settings/AppSettings.h"

namespace velmora {
namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

}  // namespace

std::string EmailPopup::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : text) {
        // A plain char may be negative above 127; unsigned keeps byte >> 4 within the 16 digits of
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            escaped += '+';
        } else if (byte < 32 || byte > 126 || kReserved.find(c) != std::string_view::npos) {
            escaped += '%';
            // High half first: '/' is 0x2f and becomes "%2f".
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string EmailPopup::MailUri(const std::string& address, const std::string& operatingSystem,
                                const std::string& model) {
    // Subject and body are escaped separately, so that the ? and & between the parts keep their
    // meaning.
    return "mailto:" + address + "?subject=" + Escape(SUBJECT) +
           "&body=" + Escape("Device: " + operatingSystem + "(" + model + ")");
}

void EmailPopup::OnClickCS() {
    SoundManager::instance()->Play(SFX::Ok);
    const AppSettings settings = AppSettings::Load();
    if (settings.supportEmail.empty()) {
        return;
    }
    const std::string uri =
        MailUri(settings.supportEmail, DeviceInfo::OperatingSystem(engine().platform()),
                DeviceInfo::Model(engine().platform()));
    if (!UriOpener::Open(engine().platform(), uri)) {
        Log("no application opens " + uri);
    }
}

void EmailPopup::OnClickHide() {
    Hide();
}

void EmailPopup::OnClickBack() {
    Hide();
}

// Both ways of closing come through here, so the sound is played in one place.
void EmailPopup::Hide() {
    SoundManager::instance()->Play(SFX::Cancel);
    BasePopup::Hide();
}

}  // namespace velmora
