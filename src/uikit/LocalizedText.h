#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace velmora {

class Localization;
class Text;

// Keeps the Text on its node showing a term in the current language, with "{0}", "{1}", ...
// filled from its arguments, and follows every change of language.
class LocalizedText : public Behaviour {
  public:
    LocalizedText() = default;
    explicit LocalizedText(std::string term, std::vector<std::string> arguments = {});
    ~LocalizedText() override;

    const std::string& term() const { return term_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    void SetTerm(std::string term, std::vector<std::string> arguments = {});
    void SetArguments(std::vector<std::string> arguments);

    void Awake() override;
    // Writes the translation into the Text now.
    void Refresh();

  private:
    std::string term_;
    std::vector<std::string> arguments_;
    // The service subscribed to, so that leaving never loads it anew.
    Localization* service_ = nullptr;
    int listener_ = 0;
};

}  // namespace velmora
