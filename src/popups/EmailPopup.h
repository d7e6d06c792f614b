#pragma once

#include <string>
#include <string_view>

#include "popups/BasePopup.h"

namespace velmora {

// Offers to write to support: the send button opens the mail application with a prepared
// subject and a line naming the device.
class EmailPopup : public BasePopup {
  public:
    static constexpr const char* SUBJECT = "[Velmora]";

    void OnClickCS();
    void OnClickHide();
    void OnClickBack() override;
    void Hide() override;

    // The mailto URI to the support address with the escaped subject and device line.
    static std::string MailUri(const std::string& address, const std::string& operatingSystem,
                               const std::string& model);
    // Spaces become '+'; reserved characters and bytes outside printable ASCII become "%xx"
    // (lowercase hexadecimal of each UTF-8 byte).
    static std::string Escape(std::string_view text);
};

}  // namespace velmora
