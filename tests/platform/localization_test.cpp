/*
 * Exercises the service that loads a list of languages with their texts, switches between them and
 * falls back when a text is absent. The fixture loads the shipped data and then counts change
 * notices. Tests that need unusual data write a temporary folder and load it into the same
 * service, which replaces the languages loaded before. A log capture has to exist before the load
 * whose warnings it counts. The first tests expect exact shipped texts and their order, so a
 * change to that data can break them.
 */
#include <gtest/gtest.h>

#include "platform/services/Localization.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

class LocalizationTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(service.Load(DataFolder()));
        // Subscribed after the load, so the count covers only what a test itself does.
        service.onLanguageChanged.Add([this] { ++changes; });
    }
    Localization service;
    int changes = 0;
};

TEST_F(LocalizationTest, TheShippedLanguagesInOrderStartingInTheDefault) {
    EXPECT_EQ(service.AllLanguages(),
              (std::vector<std::string>{"English", "Español", "Français", "Deutsch", "Русский"}));
    EXPECT_EQ(service.CurrentLanguage(), "English");
    EXPECT_EQ(service.Translate("yes"), "Yes");
    EXPECT_EQ(service.Format("stage_n", {"18"}), "Stage 18");
}

TEST_F(LocalizationTest, ChangingTheLanguageByNameTranslatesEverythingIncludingLanguageNames) {
    service.SetCurrentLanguage("Français");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(service.CurrentLanguage(), "Français");
    EXPECT_EQ(service.CurrentCode(), "fr");
    EXPECT_EQ(service.Translate("yes"), "Oui");
    // A language's displayed name can be looked up like a term, and gives that language's name in
    // the current one.
    EXPECT_EQ(service.Translate("Deutsch"), "Allemand");
    EXPECT_EQ(service.Translate("Français"), "Français");

    service.SetCurrentLanguage("Klingon");
    service.SetCurrentLanguage("fr");
    service.SetCurrentLanguage("Français");
    EXPECT_EQ(service.CurrentLanguage(), "Français") << "unknown names and codes are ignored";
    EXPECT_EQ(changes, 1) << "and choosing the current language again changes nothing";
}

TEST_F(LocalizationTest, TheCommandLineMayNameALanguageByCodeOrByName) {
    EXPECT_TRUE(service.SelectLanguage("de"));
    EXPECT_EQ(service.CurrentLanguage(), "Deutsch");
    EXPECT_TRUE(service.SelectLanguage("Español"));
    EXPECT_EQ(service.CurrentCode(), "es");
    // A failed selection is reported by the return value and leaves the earlier choice in place,
    // here Spanish.
    EXPECT_FALSE(service.SelectLanguage("xx"));
    EXPECT_EQ(service.CurrentCode(), "es");
}

TEST_F(LocalizationTest, MissingTextsFallBackToTheDefaultLanguageThenToTheTerm) {
    TempFolder folder;
    folder.Write("i18n/languages.json", R"({"default": "en", "languages": [
        {"code": "en", "name": "English", "term": "lang_en"},
        {"code": "nl", "name": "Nederlands", "term": "lang_nl"},
        {"code": "it", "name": "Italiano", "term": "lang_it"},
        {"code": "en", "name": "English again", "term": "lang_en"},
        {"code": "../secret", "name": "Outside", "term": "lang_x"}]})");
    folder.Write("i18n/en.json", R"({"yes": "Yes", "no": "No", "count": 3})");
    folder.Write("i18n/nl.json", R"({"yes": "Ja"})");
    // The code "../secret" leads from i18n to this existing file, so the entry has to be refused
    // for its code and not for a missing file.
    folder.Write("secret.json", R"({"yes": "read from outside the language folder"})");
    LogCapture log;
    ASSERT_TRUE(service.Load(folder.path()));
    EXPECT_EQ(service.AllLanguages(), (std::vector<std::string>{"English", "Nederlands"}))
        << "a language without its file, a repeated code and a code that is a path are left out";
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 3u);

    service.SetCurrentLanguage("Nederlands");
    // The lookups go one step further each time: "yes" is in nl.json, "no" only in en.json, and
    // "maybe" in neither, so the term itself comes back.
    EXPECT_EQ(service.Translate("yes"), "Ja");
    EXPECT_EQ(service.Translate("no"), "No");
    EXPECT_EQ(service.Translate("maybe"), "maybe");
    EXPECT_EQ(service.Translate("count"), "count") << "a text that is not a string is no text";
    EXPECT_EQ(service.Translate("Nederlands"), "Nederlands")
        << "a name whose term has no text anywhere shows itself";
}

// A text far longer than any of ours, or a table too large or nested too deep, would take the
// time and memory of every frame that shows it: it is left out and the fallbacks show instead.
TEST_F(LocalizationTest, TextsAndTablesBeyondTheirLimitsAreLeftOut) {
    TempFolder folder;
    folder.Write("i18n/languages.json", R"({"default": "en", "languages": [
        {"code": "en", "name": "English"}, {"code": "nl", "name": "Nederlands"},
        {"code": "it", "name": "Italiano"}, {"code": "fi", "name": "Suomi"}]})");
    folder.Write("i18n/en.json", R"({"yes": "Yes", "no": "No"})");
    // The two texts sit on either side of the limit: 1001 bytes is dropped and later shows the
    // English "Yes", while 1000 bytes is kept. One overlong text does not cost the language its
    // other texts.
    folder.Write("i18n/nl.json", R"({"yes": ")" + std::string(1001, 'j') + R"(", "no": ")" +
                                     std::string(1000, 'n') + R"("})");
    // The padding alone is 1 MiB, so the file is larger than that. Here the whole language is left
    // out, including its short "yes".
    folder.Write("i18n/it.json",
                 R"({"yes": "Si", "x": ")" + std::string(1024 * 1024, ' ') + R"("})");
    // The brackets balance, so this is valid JSON and only its depth of 100 arrays stands against
    // it.
    folder.Write("i18n/fi.json",
                 R"({"yes": )" + std::string(100, '[') + std::string(100, ']') + "}");
    LogCapture log;
    ASSERT_TRUE(service.Load(folder.path()));

    EXPECT_EQ(service.AllLanguages(), (std::vector<std::string>{"English", "Nederlands"}));
    ASSERT_EQ(log.Lines(LogType::Warning).size(), 4u);
    EXPECT_NE(log.Lines(LogType::Warning)[0].find("1 texts longer than 1000 bytes"),
              std::string::npos);
    service.SetCurrentLanguage("Nederlands");
    EXPECT_EQ(service.Translate("yes"), "Yes");
    EXPECT_EQ(service.Translate("no"), std::string(1000, 'n'));
}

TEST_F(LocalizationTest, ADefaultThatIsNotEnabledGivesTheFirstLanguage) {
    TempFolder folder;
    // The default code matches no entry in the list, so the first language becomes the current
    // one.
    folder.Write("i18n/languages.json",
                 R"({"default": "xx", "languages": [{"code": "de", "name": "Deutsch"}]})");
    folder.Write("i18n/de.json", R"({"yes": "Ja"})");
    ASSERT_TRUE(service.Load(folder.path()));
    EXPECT_EQ(service.CurrentLanguage(), "Deutsch");
    EXPECT_EQ(service.Translate("yes"), "Ja");
}

TEST_F(LocalizationTest, WithoutALanguageListTextsShowTheirTerms) {
    TempFolder empty;
    for (const char* list : {"", "[1, 2]", "{\"languages\": 3}", "not json"}) {
        // An entry without characters writes no file, which covers a folder with no list; the
        // others overwrite the same file in turn.
        if (*list) {
            empty.Write("i18n/languages.json", list);
        }
        LogCapture log;
        EXPECT_FALSE(service.Load(empty.path())) << list;
        EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u) << list;
        // The fixture had already loaded the shipped languages, so these checks also show that a
        // failed load clears the earlier ones instead of keeping them.
        EXPECT_TRUE(service.AllLanguages().empty());
        EXPECT_EQ(service.CurrentLanguage(), "");
        EXPECT_EQ(service.Translate("yes"), "yes");
        EXPECT_FALSE(service.SelectLanguage("en"));
    }
}

}  // namespace
}  // namespace velmora::testing
