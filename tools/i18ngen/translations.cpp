/*
 * Loads the language tables, checks them against the default language and writes them out again.
 * ReadCatalogue fills a Catalogue from one folder, Check compares each table with the default one,
 * and WriteCatalogue saves the tables and the language list under the same file names. Malformed
 * JSON stops the run at once, whereas Check gathers its findings so that a translator sees them
 * together.
 */
#include "translations.h"

#include <regex>
#include <set>

namespace i18n {

namespace {

Table ReadTable(const std::filesystem::path& file) {
    const vtools::Json j = vtools::LoadJson(file);
    if (!j.is_object()) {
        throw vtools::ToolError(file.string() + " must be one flat object of term -> text");
    }
    Table table;
    for (const auto& [term, text] : j.items()) {
        if (!text.is_string()) {
            throw vtools::ToolError(file.string() + ": the text of " + term + " is not a string");
        }
        table[term] = text.get<std::string>();
    }
    return table;
}

// Returns a set, so order and repeats do not count: "{1} of {0}, {0}" and "{0}: {1}" both give {0}
// and {1}. A translation may therefore reorder its placeholders freely.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

void CheckTable(const std::string& code, const Table& table, const Table& reference,
                std::vector<std::string>& problems) {
    for (const auto& [term, text] : reference) {
        const auto found = table.find(term);
        if (found == table.end()) {
            problems.push_back(code + ": missing " + term);
            // There is no text to inspect for a missing term, and found must not be dereferenced.
            continue;
        }
        if (found->second.empty()) {
            problems.push_back(code + ": empty " + term);
        }
        if (Placeholders(found->second) != Placeholders(text)) {
            problems.push_back(code + ": placeholders of " + term + " differ from the default");
        }
    }
    // The loop above walks the default's terms and cannot see extra ones, so this one looks the
    // other way, from the table to the default.
    for (const auto& [term, text] : table) {
        if (!reference.contains(term)) {
            problems.push_back(code + ": " + term + " is not a term of the default language");
        }
    }
}

}  // namespace

Catalogue ReadCatalogue(const std::filesystem::path& dir) {
    const vtools::Json list = vtools::LoadJson(dir / "languages.json");
    Catalogue c;
    c.defaultCode = list.at("default").get<std::string>();
    for (const vtools::Json& l : list.at("languages")) {
        c.languages.push_back({l.at("code").get<std::string>(), l.at("name").get<std::string>(),
                               l.at("term").get<std::string>()});
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::filesystem::path& file = entry.path();
        // languages.json lies in the same folder but holds the language list, not a term table.
        // Any other .json file becomes a table keyed by its stem, so "de.json" is stored under
        // "de".
        if (file.extension() == ".json" && file.filename() != "languages.json") {
            c.tables[file.stem().string()] = ReadTable(file);
        }
    }
    return c;
}

void Check(const Catalogue& c) {
    std::vector<std::string> problems;
    if (!c.tables.contains(c.defaultCode)) {
        // Thrown at once rather than collected, because each later comparison needs the default
        // table.
        throw vtools::ToolError("the default language " + c.defaultCode + " has no file");
    }
    if (c.languages.empty()) {
        problems.push_back("no language is enabled");
    }
    const Table& reference = c.tables.at(c.defaultCode);
    std::set<std::string> codes;
    for (const Language& l : c.languages) {
        // insert reports false in second when the code was already in the set, which reveals a
        // language listed twice.
        if (!codes.insert(l.code).second) {
            problems.push_back(l.code + " is enabled twice");
        }
        if (!c.tables.contains(l.code)) {
            problems.push_back(l.code + " is enabled but has no file");
        }
        if (!reference.contains(l.term)) {
            problems.push_back(l.code + ": its name term " + l.term + " is not translated");
        }
    }
    // Languages that are not enabled are checked too. The default table is compared with itself,
    // where only an empty text can be reported.
    for (const auto& [code, table] : c.tables) {
        CheckTable(code, table, reference, problems);
    }
    if (!problems.empty()) {
        std::string all = "translations are incomplete:";
        for (const std::string& p : problems) {
            all += "\n  " + p;
        }
        throw vtools::ToolError(all);
    }
}

void WriteCatalogue(const Catalogue& c, const std::filesystem::path& dir) {
    // Writes each table that was loaded, enabled or not; the list written last tells which
    // languages are enabled.
    for (const auto& [code, table] : c.tables) {
        vtools::WriteTextFile(dir / (code + ".json"), vtools::Json(table).dump(1) + "\n");
    }
    vtools::Json languages = vtools::Json::array();
    for (const Language& l : c.languages) {
        languages.push_back({{"code", l.code}, {"name", l.name}, {"term", l.term}});
    }
    const vtools::Json list = {{"default", c.defaultCode}, {"languages", languages}};
    vtools::WriteTextFile(dir / "languages.json", list.dump(1) + "\n");
}

}  // namespace i18n
