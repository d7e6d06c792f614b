#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "velmora_tools/recipe.h"

namespace i18n {

using Table = std::map<std::string, std::string>;

struct Language {
    std::string code;
    std::string name;
    std::string term;
};

struct Catalogue {
    std::string defaultCode;
    std::vector<Language> languages;      // enabled, in the order the options popup steps through
    std::map<std::string, Table> tables;  // every <code>.json found, enabled or not
};

// Reads languages.json and every <code>.json beside it.
Catalogue ReadCatalogue(const std::filesystem::path& dir);

// Throws with every problem found: a term missing or extra against the default language, an
// empty text, placeholders ({0}, {1}) that differ from the default, a language without its name
// term, or an enabled language without a file.
void Check(const Catalogue& catalogue);

void WriteCatalogue(const Catalogue& catalogue, const std::filesystem::path& dir);

}  // namespace i18n
