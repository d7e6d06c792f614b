#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace velmora {

// One enabled language: its code (the name of its file), its own name and the term naming it.
struct Language {
    std::string code;
    std::string name;
    std::string term;
};

// The game's texts in every enabled language. It reads "i18n/languages.json" (the enabled
// languages in the order the options popup steps through them, and the default one) and one
// "i18n/<code>.json" per language (term -> text) from the resource folder.
class Localization {
  public:
    // The game's one service. On first use it loads from the running engine's resource folder and
    // picks the system's language when that one is enabled; it loads again when the engine's
    // resource folder has changed since.
    static Localization& instance();

    // Replaces everything with the languages of resourceFolder and selects the default language.
    // False (with one logged warning) when the language list cannot be read. Raises
    // onLanguageChanged, as every text may have changed.
    bool Load(const std::string& resourceFolder);

    // The names of the enabled languages, in order.
    std::vector<std::string> AllLanguages() const;
    const std::vector<Language>& languages() const { return languages_; }
    // The current language's name; empty when no language is loaded.
    const std::string& CurrentLanguage() const;
    const std::string& CurrentCode() const;
    // By name; a name that is not an enabled language is ignored.
    void SetCurrentLanguage(const std::string& name);
    // By code or by name, as the command line gives it; false when neither is enabled.
    bool SelectLanguage(const std::string& codeOrName);

    // The term's text in the current language, else in the default language, else the term
    // itself. A language's name translates through the language's term.
    std::string Translate(const std::string& term) const;
    // Translate, with "{0}", "{1}", ... replaced by the arguments.
    std::string Format(const std::string& term, const std::vector<std::string>& arguments) const;

    // Raised after the current language has changed.
    Event<> onLanguageChanged;

  private:
    using Table = std::map<std::string, std::string>;

    const Language* FindByName(const std::string& name) const;
    const Language* FindByCode(const std::string& code) const;
    const std::string* Lookup(const std::string& code, const std::string& term) const;
    void Select(const Language& language);
    void SelectSystemLanguage();

    std::vector<Language> languages_;
    std::map<std::string, Table> tables_;
    std::string defaultCode_;
    std::size_t current_ = 0;
    std::string loadedFolder_;
    bool attempted_ = false;
};

}  // namespace velmora
