/*
 * Translates a term into the Text on the same node, at Awake, on each new term or arguments, and
 * whenever the language changes.
 */
#include "uikit/LocalizedText.h"

#include <utility>

#include "platform/core/Node.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"

namespace velmora {

LocalizedText::LocalizedText(std::string term, std::vector<std::string> arguments)
    : term_(std::move(term)), arguments_(std::move(arguments)) {}

LocalizedText::~LocalizedText() {
    // Null if Awake never ran, so there is nothing to remove. Otherwise the listener must go,
    // because it captures this object.
    if (service_) {
        service_->onLanguageChanged.Remove(listener_);
    }
}

void LocalizedText::Awake() {
    service_ = &Localization::instance();
    listener_ = service_->onLanguageChanged.Add([this] { Refresh(); });
    Refresh();
}

void LocalizedText::SetTerm(std::string term, std::vector<std::string> arguments) {
    term_ = std::move(term);
    arguments_ = std::move(arguments);
    Refresh();
}

void LocalizedText::SetArguments(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    Refresh();
}

void LocalizedText::Refresh() {
    // The term may be set before the component has a node; Awake then writes the text.
    if (!node()) {
        return;
    }
    if (Text* text = node()->GetComponent<Text>()) {
        text->text = Localization::instance().Format(term_, arguments_);
    }
}

}  // namespace velmora
