/*
 * Loads the language list and one table of texts per language from the "i18n" folder, and
 * translates terms from memory. instance() loads on the first call that finds an engine and again
 * when its resource folder changes. Load fills languages_ and tables_ together; current_ is an
 * index into languages_, and defaultCode_ names the table used when the current one lacks a term.
 * Listeners of onLanguageChanged hear of each load and of each real change of language.
 */
#include "platform/services/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"

namespace velmora {
namespace {

// Lives as long as the program, so the accessors can return a reference even when no language is
// loaded.
const std::string kNone;

// A table of a few hundred short texts holds some kilobytes.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// The longest shipped text is about a hundred characters; a text far longer is no text of ours
// and would take the time and memory of every frame that shows it.
constexpr std::size_t kMaxTextBytes = 1000;

// Gives nothing for a file that cannot be read, is too large or does not parse. A parse error is
// not logged here; Load warns with the path.
std::optional<nlohmann::json> ReadJson(const std::string& path) {
    auto text = Files::ReadText(path, kMaxFileBytes);
    if (!text) {
        return std::nullopt;
    }
    if (text->size() > kMaxFileBytes) {
        LogWarning(Files::TooLarge(path, kMaxFileBytes));
        return std::nullopt;
    }
    try {
        return ParseJson(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A code names its table file, so it may only be a plain name ("en", "pt-BR", "zh_Hans"): a code
// such as "../x" would read outside the language folder.
bool IsPlainCode(const std::string& code) {
    // The unsigned char matters: std::isalnum is undefined for negative values, which bytes of
    // UTF-8 letters can be in a plain char.
    return !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

// Only string texts of a sane length count; anything else in a table is left out, with one
// warning for the texts that were too long.
std::map<std::string, std::string> ReadTable(const nlohmann::json& json, const std::string& path) {
    std::map<std::string, std::string> table;
    if (!json.is_object()) {
        return table;
    }
    int tooLong = 0;
    for (const auto& [term, text] : json.items()) {
        if (!text.is_string()) {
            continue;
        }
        // Counts bytes, not characters: 500 two-byte letters are just kept. A term left out here
        // falls back to the default language in Translate.
        if (text.get_ref<const std::string&>().size() > kMaxTextBytes) {
            ++tooLong;
            continue;
        }
        table[term] = text.get<std::string>();
    }
    if (tooLong > 0) {
        LogWarning(path + ": " + std::to_string(tooLong) + " texts longer than " +
                   std::to_string(kMaxTextBytes) + " bytes are left out");
    }
    return table;
}

// A missing key, a value of another type or an entry that is no object all give an empty string,
// which Load then rejects for a code or a name.
std::string StringField(const nlohmann::json& entry, const char* key) {
    auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// "fr_FR.UTF-8" -> "fr", from the usual locale variables.
std::string SystemLanguageCode() {
    // The first variable that is set and not empty decides, even when its language is not offered.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            std::string locale = value;
            return locale.substr(0, locale.find_first_of("_.@"));
        }
    }
    return {};
}

}  // namespace

Localization& Localization::instance() {
    static Localization service;
    Engine* engine = Engine::TryCurrent();
    if (engine) {
        const std::string& folder = engine->files().resourceFolder();
        // attempted_ is also set by a failed load, so a missing list is not read again on each
        // call. A new folder drops the language chosen before and starts from the system's.
        if (!service.attempted_ || service.loadedFolder_ != folder) {
            service.Load(folder);
            service.SelectSystemLanguage();
        }
    }
    return service;
}

bool Localization::Load(const std::string& resourceFolder) {
    // Set before any listener is told, so that a listener calling instance() does not start the
    // same load again.
    attempted_ = true;
    loadedFolder_ = resourceFolder;
    languages_.clear();
    tables_.clear();
    defaultCode_.clear();
    current_ = 0;

    const std::string folder = Files::Join(resourceFolder, "i18n");
    const std::string listPath = Files::Join(folder, "languages.json");
    auto list = ReadJson(listPath);
    if (!list || !list->is_object() || !list->contains("languages") ||
        !(*list)["languages"].is_array()) {
        LogWarning("cannot read the language list " + listPath + "; texts show their terms");
        onLanguageChanged.Invoke();
        return false;
    }
    for (const auto& entry : (*list)["languages"]) {
        Language language{StringField(entry, "code"), StringField(entry, "name"),
                          StringField(entry, "term")};
        // The first entry with a code wins. Codes are the keys of tables_, so a second one would
        // replace the first one's texts.
        if (!IsPlainCode(language.code) || language.name.empty() || FindByCode(language.code)) {
            LogWarning("skipping a bad or repeated entry of " + listPath);
            continue;
        }
        const std::string tablePath = Files::Join(folder, language.code + ".json");
        auto table = ReadJson(tablePath);
        // Without a readable table the language is not listed, so it cannot be chosen.
        if (!table || !table->is_object()) {
            LogWarning("cannot read the translations " + tablePath + "; " + language.name +
                       " is left out");
            continue;
        }
        tables_[language.code] = ReadTable(*table, tablePath);
        // Moved last, because the lines above still read its code and name.
        languages_.push_back(std::move(language));
    }
    // With "en" and "fr" loaded, a default of "fr" sets current_ to 1; a default that was not
    // loaded falls back to "en", the first, at 0.
    defaultCode_ = StringField(*list, "default");
    if (!FindByCode(defaultCode_)) {
        defaultCode_ = languages_.empty() ? std::string() : languages_.front().code;
    }
    if (const Language* language = FindByCode(defaultCode_)) {
        current_ = static_cast<std::size_t>(language - languages_.data());
    }
    onLanguageChanged.Invoke();
    // True means that the list was read, even if none of its entries could be used.
    return true;
}

std::vector<std::string> Localization::AllLanguages() const {
    std::vector<std::string> names;
    for (const Language& language : languages_) {
        names.push_back(language.name);
    }
    return names;
}

// The reference points into languages_ and lasts only until the next Load; the same goes for
// CurrentCode.
const std::string& Localization::CurrentLanguage() const {
    return languages_.empty() ? kNone : languages_[current_].name;
}

const std::string& Localization::CurrentCode() const {
    return languages_.empty() ? kNone : languages_[current_].code;
}

void Localization::SetCurrentLanguage(const std::string& name) {
    if (const Language* language = FindByName(name)) {
        Select(*language);
    }
}

// Codes are tried before names, so a string that is both selects by code.
bool Localization::SelectLanguage(const std::string& codeOrName) {
    const Language* language = FindByCode(codeOrName);
    if (!language) {
        language = FindByName(codeOrName);
    }
    if (!language) {
        return false;
    }
    Select(*language);
    return true;
}

void Localization::Select(const Language& language) {
    // The index is the distance from the start of languages_, so the argument must be an element
    // of that vector and not a copy.
    const std::size_t index = static_cast<std::size_t>(&language - languages_.data());
    if (index == current_) {
        return;
    }
    current_ = index;
    onLanguageChanged.Invoke();
}

void Localization::SelectSystemLanguage() {
    if (const Language* language = FindByCode(SystemLanguageCode())) {
        Select(*language);
    }
}

std::string Localization::Translate(const std::string& term) const {
    // A language's own name may be passed as a term: if "Deutsch" has the term "LANG_DE", the text
    // of "LANG_DE" is looked up. When neither table has it, "Deutsch" itself comes back.
    const Language* named = FindByName(term);
    const std::string& key = named && !named->term.empty() ? named->term : term;
    if (const std::string* text = Lookup(CurrentCode(), key)) {
        return *text;
    }
    if (const std::string* text = Lookup(defaultCode_, key)) {
        return *text;
    }
    return term;
}

// Puts argument i wherever "{i}" stands: "{0} of {1}" with "3" and "10" becomes "3 of {1}", then
// "3 of 10". A placeholder without an argument stays in the text.
std::string Localization::Format(const std::string& term,
                                 const std::vector<std::string>& arguments) const {
    std::string text = Translate(term);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Built in steps: g++ 12 at -O3 warns falsely (-Wrestrict) about "{" + text + "}".
        std::string placeholder = "{";
        placeholder += std::to_string(i);
        placeholder += '}';
        // The search goes on behind the inserted text, or an argument containing its own
        // placeholder would be replaced without end.
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + arguments[i].size())) {
            text.replace(at, placeholder.size(), arguments[i]);
        }
    }
    return text;
}

const Language* Localization::FindByName(const std::string& name) const {
    for (const Language& language : languages_) {
        if (language.name == name) {
            return &language;
        }
    }
    return nullptr;
}

const Language* Localization::FindByCode(const std::string& code) const {
    for (const Language& language : languages_) {
        if (language.code == code) {
            return &language;
        }
    }
    return nullptr;
}

// A null pointer means that the table or the term is absent. A text that exists but is empty is
// still found, so Translate returns it without falling back.
const std::string* Localization::Lookup(const std::string& code, const std::string& term) const {
    auto table = tables_.find(code);
    if (table == tables_.end()) {
        return nullptr;
    }
    auto text = table->second.find(term);
    return text == table->second.end() ? nullptr : &text->second;
}

}  // namespace velmora
