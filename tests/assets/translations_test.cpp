/*
 * Checks the translation tables on disk against one another, with the English table as the
 * reference. The language list gives the enabled codes, and each code names its own table file, so
 * the tests loop over the codes and compare each table with English term by term. Only the
 * language list is kept between calls; the tables are read again whenever they are asked for.
 */
#include <gtest/gtest.h>

#include <set>

#include "asset_files.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Parsed on the first call and kept for the whole run, so the returned reference stays valid and
// later changes to the file are not seen.
const json& Languages() {
    static const json j = ReadJson(DataDir() / "i18n" / "languages.json");
    return j;
}

// Returns a fresh copy; a caller that loops over items() has to keep it in a local, because the
// iteration refers to the object it was called on.
json Table(const std::string& code) {
    return ReadJson(DataDir() / "i18n" / (code + ".json"));
}

// Keeps the order of the file and any repeats; the check for doubled languages depends on the
// repeats.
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
    // The set drops repeats: a list of en, es, es would give 2 against 3.
    EXPECT_EQ(enabled.size(), codes.size()) << "a language is listed twice";
    EXPECT_EQ(Languages().at("default"), "en");
}

TEST(TranslationsTest, EveryEnabledLanguageTranslatesEveryTerm) {
    const json english = Table("en");
    for (const std::string& code : EnabledCodes()) {
        const json table = Table(code);
        ASSERT_TRUE(table.is_object()) << code;
        for (const auto& [term, text] : english.items()) {
            // Stops the test here, since at() below would throw on a missing term.
            ASSERT_TRUE(table.contains(term)) << code << " lacks " << term;
            EXPECT_TRUE(table.at(term).is_string()) << code << " " << term;
            EXPECT_FALSE(table.at(term).get<std::string>().empty()) << code << " " << term;
        }
        // All English terms were found above, so equal sizes leave no room for extra ones.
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
        EXPECT_EQ(Table(code).at(term), lang.at("name")) << code << " names itself differently";
        for (const std::string& other : EnabledCodes()) {
            EXPECT_TRUE(Table(other).contains(term)) << other << " cannot name " << code;
        }
    }
    for (const std::string& code : EnabledCodes()) {
        if (code == "en") {
            continue;
        }
        const json table = Table(code);
        int translated = 0;
        for (const std::string& named : EnabledCodes()) {
            // Builds the key from the code rather than reading the "term" field, so each
            // language's term must be "lang_" plus its code; at() throws otherwise.
            const std::string term = "lang_" + named;
            translated += table.at(term) != english.at(term) ? 1 : 0;
        }
        // One name may read the same as in English: with five languages, at least four must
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
                const bool inEnglish = text.get<std::string>().find(mark) != std::string::npos;
                const bool inThis =
                    table.at(term).get<std::string>().find(mark) != std::string::npos;
                // Compares presence only, so a translation may move or repeat a placeholder.
                EXPECT_EQ(inEnglish, inThis) << code << " " << term << " " << mark;
            }
        }
    }
}

}  // namespace
}  // namespace assets_test
