/*
 * Drives the options and support popups by taps and direct calls, and checks the settings files
 * behind them. The fixture builds the real popup layer over the game manager fixture; a test opens
 * the options, presses a node by its path and then compares the popup's look, the sounds or opened
 * addresses, and the text on disk. The file tests feed in damaged, oversized or wrongly typed
 * content and expect defaults, a fixed number of warnings and, for the language file, a kept copy.
 * Localization is shared by all of them, so it has to be loaded again wherever a case relies on
 * the starting language.
 */
#include "popups/OptionPopup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Files.h"
#include "play/GameManagerFixture.h"
#include "popups/EmailPopup.h"
#include "settings/AppSettings.h"
#include "settings/LanguageSetting.h"

namespace velmora::testing {
namespace {

// The real options and support popups of the popup layer, over a loaded player record.
class OptionPopupTest : public GameManagerFixture {
  protected:
    // The base set-up comes first because the engine used here comes from it. The two casts also
    // prove that the layer holds the real popups; if one gives null, the fatal assertion makes
    // googletest skip the test body, so tests can use both pointers unchecked.
    void SetUp() override {
        GameManagerFixture::SetUp();
        LoadStages(Worlds(1));
        popups =
            BuildPopupLayer(*engine->root().CreateChild("LayerPanel"), MainManager::instance());
        option = dynamic_cast<OptionPopup*>(popups->option);
        email = dynamic_cast<EmailPopup*>(popups->emailPopup);
        ASSERT_NE(option, nullptr);
        ASSERT_NE(email, nullptr);
        Frames(1);
    }
    void TearDown() override {
        // Loads the language data afresh, so a language chosen in one test does not reach the next
        // through the shared instance.
        Localization::instance().Load(DataFolder());
        GameManagerFixture::TearDown();
    }

    void Open() {
        popups->ShowOptionLayer();
        // The content grows from nothing for about half a second. A press is aimed at a node's
        // centre on the screen, so the popup has to reach its full size first.
        Seconds(0.6);
    }
    Toggle* Switch(const char* path) const {
        return option->node()->Find(path)->GetComponent<Toggle>();
    }
    // Each switch has a child named off, which is shown while its setting is off.
    bool OffMarkShown(const char* path) const {
        return option->node()->Find(path)->Find("off")->activeSelf();
    }
    static Vec2 CentreOf(const Node* node) {
        Rect r = UIScreenRect(node);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void Press(BasePopup* popup, const char* path) { Tap(CentreOf(popup->node()->Find(path))); }
    // A missing file reads as empty text, so a search in it simply finds nothing.
    std::string SaveFile() const {
        return Files::ReadText(storage->File(Player::FILE_NAME)).value_or("");
    }
    // Music can be on either of two sources and either may be null, so one playing source is
    // enough.
    bool BgmPlaying() const {
        SoundManager* sound = SoundManager::instance();
        for (AudioSource* source : {sound->bgmSource1.get(), sound->bgmSource2.get()}) {
            if (source && source->isPlaying()) {
                return true;
            }
        }
        return false;
    }

    OptionPopup* option = nullptr;
    EmailPopup* email = nullptr;
};

TEST_F(OptionPopupTest, SwitchingEffectsBackOnSavesAndSoundsAtOnce) {
    // The record stores muting while the switch shows sound, so true here means a switch that is
    // off. It is set before opening so that the popup shows it from the start.
    player().MuteSFX = true;
    Open();
    EXPECT_FALSE(Switch("Root/ButtonSFX")->isOn());
    EXPECT_TRUE(OffMarkShown("Root/ButtonSFX"));
    EXPECT_TRUE(Switch("Root/ButtonBGM")->isOn());
    EXPECT_FALSE(OffMarkShown("Root/ButtonBGM"));
    // Sounds are compared as a difference across the press, so whatever played earlier does not
    // matter.
    const int oks = Plays(SFX::Ok);
    Press(option, "Root/ButtonSFX");
    EXPECT_FALSE(player().MuteSFX);
    EXPECT_FALSE(OffMarkShown("Root/ButtonSFX"));
    EXPECT_NE(SaveFile().find("\"MuteSFX\":false"), std::string::npos) << SaveFile();
    // The press that turns effects on is already heard, with Ok; switching off is answered with
    // Cancel, as the music test shows.
    EXPECT_EQ(Plays(SFX::Ok), oks + 1);
}

// Relaxed play starts off; its switch is kept in the modes file beside the save file, which
// stays as it was.
TEST_F(OptionPopupTest, TheRelaxedSwitchIsKeptInTheModesFile) {
    Open();
    EXPECT_FALSE(Switch("Root/ButtonRelaxed")->isOn());
    EXPECT_TRUE(OffMarkShown("Root/ButtonRelaxed"));
    // The whole text is kept for comparison, so any write to the save file that changed it would
    // show, not only one about relaxed play.
    const std::string saveBefore = SaveFile();
    Press(option, "Root/ButtonRelaxed");
    EXPECT_TRUE(MainManager::CurrentModes()->relaxed);
    EXPECT_FALSE(OffMarkShown("Root/ButtonRelaxed"));
    EXPECT_TRUE(PlayModes::LoadFromDisk().relaxed);
    EXPECT_EQ(SaveFile(), saveBefore);

    // Closing and opening again shows that the switch takes its state from the stored modes and
    // not just from the last press.
    option->Hide();
    Seconds(0.6);
    Open();
    EXPECT_TRUE(Switch("Root/ButtonRelaxed")->isOn()) << "opened again, it shows the switch on";
    Press(option, "Root/ButtonRelaxed");
    EXPECT_FALSE(PlayModes::LoadFromDisk().relaxed);
}

TEST_F(OptionPopupTest, SwitchingMusicOffSavesItStopsTheMusicAndOnStartsItAgain) {
    // Gives the music time to start; without it running, the later check that it stopped would
    // prove nothing.
    Seconds(0.5);
    ASSERT_TRUE(BgmPlaying());
    Open();
    const int cancels = Plays(SFX::Cancel);
    Press(option, "Root/ButtonBGM");
    EXPECT_TRUE(player().MuteBGM);
    EXPECT_TRUE(OffMarkShown("Root/ButtonBGM"));
    EXPECT_NE(SaveFile().find("\"MuteBGM\":true"), std::string::npos) << SaveFile();
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 1);
    EXPECT_FALSE(BgmPlaying());

    Press(option, "Root/ButtonBGM");
    EXPECT_FALSE(player().MuteBGM);
    EXPECT_TRUE(BgmPlaying());
}

TEST_F(OptionPopupTest, WithoutAPlayerRecordTheSwitchesShowOnAndChangeNothing) {
    // The record is dropped before the popup opens, so the switches have nothing to read from and
    // nothing to write to.
    main->Player.reset();
    Open();
    for (const char* path : {"Root/ButtonSFX", "Root/ButtonBGM"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Switch(path)->isOn());
        const int cancels = Plays(SFX::Cancel);
        Press(option, path);
        // The press is answered with Cancel, the sound of switching off, yet the off mark stays
        // hidden because there is no record to take the change.
        EXPECT_EQ(Plays(SFX::Cancel), cancels + 1);
        EXPECT_FALSE(OffMarkShown(path));
    }
    EXPECT_FALSE(Files::Exists(storage->File(Player::FILE_NAME)));
}

TEST_F(OptionPopupTest, LanguageArrowsWrapBothWaysAndTheInterfaceAndTheSettingFollow) {
    const auto names = Localization::instance().AllLanguages();
    // Three languages are the least that keep the steps apart: left from 0 gives the last, right
    // gives 0 again, and a further right gives 1, which with only two languages would be the last
    // once more.
    ASSERT_GE(names.size(), 3u);
    Open();
    ASSERT_EQ(option->index, 0);
    Text* title = option->node()->Find("Root/Title/Text")->GetComponent<Text>();
    const std::string englishTitle = title->text;

    option->LanguageLeft();
    EXPECT_EQ(option->index, static_cast<int>(names.size()) - 1);
    EXPECT_EQ(Localization::instance().CurrentLanguage(), names.back());
    EXPECT_EQ(option->language->text, names.back());  // a language's name in itself
    EXPECT_NE(title->text, englishTitle);
    // The file is read right after the arrow, with no save in between, so the choice is stored by
    // the arrow itself.
    EXPECT_NE(Files::ReadText(LanguageSetting::Path())
                  .value_or("")
                  .find(Localization::instance().CurrentCode()),
              std::string::npos);

    option->LanguageRight();
    EXPECT_EQ(option->index, 0);
    EXPECT_EQ(Localization::instance().CurrentLanguage(), names.front());
    EXPECT_EQ(title->text, englishTitle);
    option->LanguageRight();
    EXPECT_EQ(option->index, 1);
    // Shown in the newly chosen language.
    EXPECT_EQ(option->language->text, Localization::instance().Translate(names[1]));
}

TEST_F(OptionPopupTest, TheBackKeyAndTheDimCloseTheOptionsWithCancel) {
    for (bool byDim : {false, true}) {
        SCOPED_TRACE(byDim);
        Open();
        const int cancels = Plays(SFX::Cancel);
        if (byDim) {
            // A point near the corner of the screen lies outside the popup's content and so hits
            // the dim.
            Tap({5, 5});
        } else {
            platform->Back();
            Frames(1);
        }
        Seconds(0.4);
        EXPECT_EQ(Plays(SFX::Cancel), cancels + 1);
        EXPECT_FALSE(option->node()->activeSelf());
        // Lets the dim finish before the next round opens the popup: 0.4 s and 0.6 s make 1 s,
        // more than the 0.3 s of closing and 0.5 s of fading.
        Seconds(0.6);
    }
}

TEST_F(OptionPopupTest, TheStoreButtonOpensTheStorePageOrLogsOnceWithoutAHandler) {
    Open();
    Press(option, "Root/Market");
    ASSERT_EQ(platform->openedUrls.size(), 1u);
    EXPECT_EQ(platform->openedUrls[0], "market://details?id=org.velmora.game");

    // A browser has no store application: the store's web page opens instead.
    platform->refusedPrefix = "market:";
    Press(option, "Root/Market");
    // The refused market address is not recorded as opened, so the second entry is the web page
    // and not another attempt at the store.
    ASSERT_EQ(platform->openedUrls.size(), 2u);
    EXPECT_EQ(platform->openedUrls[1],
              "https://play.google.com/store/apps/details?id=org.velmora.game");

    // Now neither address finds a handler. Both failures together make one log entry, and the
    // options stay open in front.
    platform->urlsHaveHandler = false;
    LogCapture log;
    Press(option, "Root/Market");
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(option->node()->activeSelf());
    EXPECT_EQ(popups->CurrentPopup(), option);
}

TEST_F(OptionPopupTest, SupportOpensOverTheOptionsSendsTheMailAndClosesWithOneCancel) {
    Open();
    Press(option, "Root/Contact");
    Seconds(0.6);
    ASSERT_EQ(popups->CurrentPopup(), email);
    Press(email, "Root/Send");
    ASSERT_EQ(platform->openedUrls.size(), 1u);
    EXPECT_EQ(platform->openedUrls[0],
              "mailto:support@velmora.org?subject=%5bVelmora%5d&body=Device%3a+Headless(Desktop)");
    // Sending leaves the support popup open, so the back key below has something to close.
    EXPECT_EQ(popups->CurrentPopup(), email);
    const int cancels = Plays(SFX::Cancel);
    platform->Back();
    Seconds(0.5);
    // One back closes one popup: a single Cancel, and the options underneath are in front again.
    EXPECT_EQ(Plays(SFX::Cancel), cancels + 1);
    EXPECT_EQ(popups->CurrentPopup(), option);
}

// A space becomes a plus and other escapes use lower-case hex for each UTF-8 byte, so é turns into
// %c3%a9. Letters, digits and ~*-_.() stay as they are.
TEST(EmailPopupUri, EscapesTheSubjectAndTheDeviceLine) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    for (const Case c :
         {Case{"[Velmora]", "%5bVelmora%5d"},
          Case{"Device: Android 14(Pixel 7 Pro)", "Device%3a+Android+14(Pixel+7+Pro)"},
          Case{"a@b&c;d=e?f\"g'h/i\\j!k#l%m+n$o,p{q}r|s^t`u",
               "a%40b%26c%3bd%3de%3ff%22g%27h%2fi%5cj%21k%23l%25m%2bn%24o%2cp%7bq%7dr%7cs%5et%60u"},
          Case{"<x>~*-_.()", "%3cx%3e~*-_.()"}, Case{"é\n", "%c3%a9%0a"}}) {
        EXPECT_EQ(EmailPopup::Escape(c.text), c.escaped) << c.text;
    }
    // The address goes in unescaped, with its @ intact, while the device line is escaped. The & in
    // S&X would otherwise end the body field and the # would cut the address off; they become %26
    // and %23.
    EXPECT_EQ(
        EmailPopup::MailUri("help@example.org", "Linux 6.1", "Model S&X #2"),
        "mailto:help@example.org?subject=%5bVelmora%5d&body=Device%3a+Linux+6.1(Model+S%26X+%232)");
}

TEST_F(OptionPopupTest, TheStoredLanguageIsUsedAndABadFileWarnsOnceAndKeepsTheSystemOne) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* code;
        int warnings;
        // A file that cannot be read is kept aside before the next choice replaces it.
        bool kept;
    };
    const std::string kept = storage->File(std::string(LanguageSetting::FILE_NAME) + ".damaged");
    // The code xx is well-formed but names no known language, so it warns and nothing is set
    // aside. A number for the language, a bare list or very deep nesting counts as unreadable, and
    // that file is kept.
    for (const Case c :
         {Case{nullptr, "en", 0, false}, Case{R"({"language":"fr"})", "fr", 0, false},
          Case{"{broken", "en", 1, true}, Case{R"({"language":"xx"})", "en", 1, false},
          Case{R"({"language":5})", "en", 1, true}, Case{"[]", "en", 1, true},
          Case{"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]"
               "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
               "en", 1, true}}) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        // Without a fresh load, the fr of the second case would still be in use in the later cases
        // that expect en.
        Localization::instance().Load(DataFolder());
        std::remove(LanguageSetting::Path().c_str());
        std::remove(kept.c_str());
        if (c.content) {
            storage->Write(LanguageSetting::FILE_NAME, c.content);
        }
        LogCapture log;
        LanguageSetting::Apply();
        EXPECT_EQ(Localization::instance().CurrentCode(), c.code);
        EXPECT_EQ(static_cast<int>(log.Lines(LogType::Warning).size()), c.warnings);
        // A missing file reads as nullopt, so this one comparison checks both whether a copy was
        // kept and that its text is unchanged.
        EXPECT_EQ(Files::ReadText(kept),
                  c.kept ? std::optional<std::string>(c.content) : std::nullopt);
    }
}

TEST_F(OptionPopupTest, ASettingsFileThatCannotBeOpenedIsMovedAsideBeforeTheNextChoice) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "too large");
        // Clears the whole storage folder, including the copy kept by the round before, and makes
        // it anew because the writes below need it.
        std::filesystem::remove_all(storage->path());
        std::filesystem::create_directories(storage->path());
        if (folder) {
            std::filesystem::create_directories(LanguageSetting::Path() + "/inside");
        } else {
            // This text is valid and names fr; only its length can be the reason that en stays in
            // use.
            storage->Write(LanguageSetting::FILE_NAME,
                           R"({"language":"fr","x":")" +
                               std::string(LanguageSetting::MAX_FILE_BYTES, ' ') + "\"}");
        }
        LogCapture log;
        LanguageSetting::Apply();
        ASSERT_EQ(log.Lines(LogType::Warning).size(), 1u);
        LanguageSetting::Save();

        // Save writes the language in use even though none was picked here, and comparing the full
        // text shows that nothing of the old file is left.
        EXPECT_EQ(Files::ReadText(LanguageSetting::Path()), "{\"language\":\"en\"}\n");
        EXPECT_EQ(std::filesystem::is_directory(LanguageSetting::Path() + ".damaged"), folder);
        EXPECT_TRUE(std::filesystem::exists(LanguageSetting::Path() + ".damaged"));
    }
}

TEST_F(OptionPopupTest, AnAppFileTooLargeOrNestedTooDeepIsRefusedWithOneWarning) {
    TempFolder resources;
    engine->files().SetResourceFolder(resources.path());
    // Both texts carry a usable store id, one with an oversized value beside it and one with 100
    // nested lists. The id must come out empty, so the file is refused as a whole and not just the
    // bad part.
    for (const std::string& text :
         {R"({"storeId":"org.a.b","x":")" + std::string(AppSettings::MAX_FILE_BYTES, ' ') + "\"}",
          R"({"storeId":"org.a.b","x":)" + std::string(100, '[') + std::string(100, ']') + "}"}) {
        resources.Write(AppSettings::FILE_NAME, text);
        LogCapture log;
        const AppSettings settings = AppSettings::Load();
        EXPECT_EQ(settings.storeId, "");
        EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
    }
}

// With --lang the stored language is not the one used, whatever the file holds: a damaged file
// must not say that the system's language is used.
TEST_F(OptionPopupTest, ALanguageChosenForTheRunLeavesTheStoredOneUnreadAndUnmentioned) {
    for (const char* content : {"{broken", R"({"language":"fr"})"}) {
        SCOPED_TRACE(content);
        Localization::instance().Load(DataFolder());
        storage->Write(LanguageSetting::FILE_NAME, content);
        LanguageSetting::chosenForRun = true;
        LogCapture log;
        LanguageSetting::Apply();
        // The flag is static, so it is put back straight after the one call that should see it;
        // left on, it would make later tests ignore their stored language.
        LanguageSetting::chosenForRun = false;
        EXPECT_EQ(Localization::instance().CurrentCode(), "en");
        EXPECT_TRUE(log.Lines(LogType::Warning).empty());
    }
}

TEST(AppSettingsFile, ValuesThatWouldChangeTheUriAreNotUsed) {
    struct Case {
        const char* json;
        const char* storeId;
        const char* email;
        const char* page;
    };
    for (
        const Case c :
        {Case{
             R"({"storeId":"org.a.b","supportEmail":"x@y.org","storePage":"https://s.org/a?id=b"})",
             "org.a.b", "x@y.org", "https://s.org/a?id=b"},
         Case{R"({"storeId":"a&b=c","supportEmail":"x@y.org?cc=z@w"})", "", "", ""},
         Case{R"({"storePage":"javascript:alert"})", "", "", ""},
         Case{R"({"storePage":"http://s.org/a"})", "", "", ""},
         Case{R"({"storePage":"https://s.org/a\"onclick=x"})", "", "", ""},
         Case{R"({"storePage":"https://s.org/a b"})", "", "", ""},
         Case{R"({"storeId":3})", "", "", ""}, Case{"not json", "", "", ""}}) {
        const AppSettings settings = AppSettings::FromJson(c.json);
        EXPECT_EQ(settings.storeId, c.storeId) << c.json;
        EXPECT_EQ(settings.supportEmail, c.email) << c.json;
        EXPECT_EQ(settings.storePage, c.page) << c.json;
    }
}

}  // namespace
}  // namespace velmora::testing
