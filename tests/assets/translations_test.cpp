/*
 * Checks the translation tables in the i18n data folder against the language list in
 * languages.json and against the English table. The list is parsed once and shared by the tests,
 * while a table is read from disk again at each Table call. English is the yardstick: its terms
 * decide which keys, placeholders and language names the other tables need. The tests only read,
 * so they can run in any order or alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "asset_files.h"

namespace assets_test {
namespace {

using nlohmann::json;

// The function-local static is filled on the first call and lives until the program ends, so
// callers may loop over parts of the returned reference without keeping a copy.
const json& Languages() {
    static const json j = ReadJson(DataDir() / "i18n" / "languages.json");
    return j;
}

json Table(const std::string& code) {
    return ReadJson(DataDir() / "i18n" / (code + ".json"));
}

// Keeps the order of the list and any repeated code, which lets the first test find duplicates by
// comparing sizes.
std::vector<std::string> EnabledCodes() {
    std::vector<std::string> codes;
    for (const json& l : Languages().at("languages")) {
        codes.push_back(l.at("code").get<std::string>());
    }
    return codes;
}

TEST(TranslationsTest, EnablesEnglishAndAtLeastFourMoreLanguages) {
    const std::vector<std::string> codes = EnabledCodes();
    const std::set<std::string> enabled(codes.begin(), codes.end());
    for (const char* code : {"en", "es", "fr", "de", "ru"}) {
        EXPECT_TRUE(enabled.contains(code)) << code;
    }
    // The set drops a repeat and the vector keeps it: five languages with one of them listed twice
    // give 5 against 6.
    EXPECT_EQ(enabled.size(), codes.size()) << "a language is listed twice";
    EXPECT_EQ(Languages().at("default"), "en");
}

TEST(TranslationsTest, EveryEnabledLanguageTranslatesEveryTerm) {
    const json english = Table("en");
    for (const std::string& code : EnabledCodes()) {
        const json table = Table(code);
        ASSERT_TRUE(table.is_object()) << code;
        for (const auto& [term, text] : english.items()) {
            // This has to be fatal, because the lines below read the term through at(), which
            // throws on a const table when the key is absent.
            ASSERT_TRUE(table.contains(term)) << code << " lacks " << term;
            EXPECT_TRUE(table.at(term).is_string()) << code << " " << term;
            EXPECT_FALSE(table.at(term).get<std::string>().empty()) << code << " " << term;
        }
        // The loop has shown that the English terms are all present, so an equal size leaves no
        // room for an extra one. The two checks together make both key sets the same.
        EXPECT_EQ(table.size(), english.size()) << code << " has terms English does not";
    }
}

// Texts the game screens show; a term renamed in the files would leave a screen blank.
TEST(TranslationsTest, HasTheTermsTheScreensShow) {
    const json english = Table("en");
    for (const char* term : {"start",      "stage",       "world", "best",  "time",     "hint",
                             "shuffle",    "options",     "music", "sound", "language", "rate_us",
                             "support",    "quit_title",  "yes",   "no",    "replay",   "next",
                             "new_record", "stage_clear", "send",  "close", "back"}) {
        EXPECT_TRUE(english.contains(term)) << term;
    }
}

// The options popup shows each language's name in the current language, and the list shows
// each language under its own name.
TEST(TranslationsTest, LanguageNamesAreTranslatedAndMatchTheirOwnName) {
    const json english = Table("en");
    for (const json& lang : Languages().at("languages")) {
        const std::string code = lang.at("code").get<std::string>();
        const std::string term = lang.at("term").get<std::string>();
        // The list stores the name a language gives itself, and that language's own table has to
        // hold the same text under the listed term.
        EXPECT_EQ(Table(code).at(term), lang.at("name")) << code << " names itself differently";
        for (const std::string& other : EnabledCodes()) {
            EXPECT_TRUE(Table(other).contains(term)) << other << " cannot name " << code;
        }
    }
    for (const std::string& code : EnabledCodes()) {
        // English compared with itself would count no translated name and fail the check below.
        if (code == "en") {
            continue;
        }
        const json table = Table(code);
        int translated = 0;
        for (const std::string& named : EnabledCodes()) {
            // The term is built from the code here instead of being read from the list, so each
            // table needs keys of the form lang_fr; at() throws if one is absent.
            const std::string term = "lang_" + named;
            translated += table.at(term) != english.at(term) ? 1 : 0;
        }
        // One name may be spelled as in English. With five languages, at least four names have to
        // differ.
        EXPECT_GE(translated, static_cast<int>(EnabledCodes().size()) - 1)
            << code << " copies the English language names";
    }
}

TEST(TranslationsTest, PlaceholdersSurviveTranslation) {
    const json english = Table("en");
    for (const std::string& code : EnabledCodes()) {
        const json table = Table(code);
        for (const auto& [term, text] : english.items()) {
            for (const char* mark : {"{0}", "{1}"}) {
                // Only presence is compared, since word order differs between languages: a mark
                // may stand anywhere in the translated text.
                const bool inEnglish = text.get<std::string>().find(mark) != std::string::npos;
                const bool inThis =
                    table.at(term).get<std::string>().find(mark) != std::string::npos;
                EXPECT_EQ(inEnglish, inThis) << code << " " << term << " " << mark;
            }
        }
    }
}

// The tiles a player joins and the stones that never go away need two words in every language:
// with one word for both, the stones' card tells the player that the tiles never go away.
TEST(TranslationsTest, TilesAndStonesHaveTwoWordsInEveryLanguage) {
    struct Words {
        const char* code;
        // A part of each word that every form of it shares, capitals aside.
        const char* tile;
        const char* stone;
    };
    // The fragments leave out the first letter, where a capital may stand: "ierre" is found in
    // both "Pierre" and "pierre".
    const Words words[] = {
        {"en", "tile", "tone"},     {"es", "icha", "iedra"}, {"fr", "uile", "ierre"},
        {"de", "lättchen", "tein"}, {"ru", "ишк", "амн"},
    };
    const std::set<std::string> tileTerms = {"teach_rule",           "card_big",
                                             "card_numbers_title",   "card_questions",
                                             "card_questions_title", "card_walls"};
    const std::set<std::string> stoneTerms = {"card_stones", "card_stones_title"};
    const std::vector<std::string> codes = EnabledCodes();
    for (const Words& w : words) {
        ASSERT_NE(std::find(codes.begin(), codes.end(), w.code), codes.end()) << w.code;
        const json table = Table(w.code);
        for (const auto& [term, value] : table.items()) {
            const std::string text = value.get<std::string>();
            const bool saysTile = text.find(w.tile) != std::string::npos;
            const bool saysStone = text.find(w.stone) != std::string::npos;
            // The equality works both ways: a listed term without the tile word fails, and so does
            // an unlisted term that uses it. A new text about tiles therefore has to be added to
            // tileTerms.
            EXPECT_EQ(saysTile, tileTerms.contains(term)) << w.code << " " << term << ": " << text;
            // Stage and world titles may name stones; a title is never of tiles.
            const bool title = term.starts_with("title_") || term.starts_with("world_title_");
            if (!title) {
                EXPECT_EQ(saysStone, stoneTerms.contains(term))
                    << w.code << " " << term << ": " << text;
            }
        }
    }
    // Each entry was found among the enabled codes above, so equal counts mean that no enabled
    // language was passed over. Enabling another language needs a new row in words.
    EXPECT_EQ(std::size(words), codes.size()) << "a language without its two words here";
}

}  // namespace
}  // namespace assets_test
