/*
 * Runs the asset generators as separate programs and judges them by exit status and by the files
 * they leave behind. One test repeats the build's runs and compares the bytes; the others feed
 * small handwritten inputs, good and bad, to the translation and atlas generators. Inputs and
 * outputs live in a TempDir, and the build's own folders are only read. The bad cases are tables
 * of named entries, so a new rule can be covered by adding an entry.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "asset_files.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// Absolute paths, so the atlas tests need these fonts installed at exactly these places.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const fs::path kEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The generator takes its arguments by position: recipe, emoji font, regular font, bold font,
// output folder. Callers may append a redirection, as the result is plain shell text.
std::string AtlasCommand(const fs::path& recipe, const fs::path& out) {
    return Quote(VELMORA_ATLASGEN) + " " + Quote(recipe) + " " + Quote(kEmoji) + " " +
           Quote(kDejaVu / "DejaVuSans.ttf") + " " + Quote(kDejaVu / "DejaVuSans-Bold.ttf") + " " +
           Quote(out);
}

// Walks the fresh folder only. The built folder also holds what other generators made, so files
// without a fresh counterpart are ignored there. A fresh file that the build lacks makes ReadBytes
// throw, which fails the test too.
void ExpectSameFiles(const fs::path& fresh, const fs::path& built) {
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fresh)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), fresh);
        // Compares inside EXPECT_TRUE so that a mismatch prints the file name and not the contents
        // of two binary files.
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(built / relative))
            << relative << " differs between two runs";
        ++compared;
    }
    // An empty folder would run through the loop without a single check and pass.
    EXPECT_GT(compared, 0) << "the generator wrote nothing";
}

// The data folder must be byte-for-byte the same on every build: a second run of each
// generator from the same recipes must reproduce what the build made.
TEST(GeneratorsTest, RunAgainTheyWriteTheSameBytes) {
    const TempDir out("rerun");
    const fs::path a = AssetsDir();
    // Each generator writes into its own subfolder, so each comparison covers the output of one
    // program. The exit status is asserted first, since comparing what a failed run left behind
    // would tell little.
    ASSERT_EQ(RunCommand(AtlasCommand(a / "atlas" / "sprites.json", out.Path() / "atlas")), 0);
    ExpectSameFiles(out.Path() / "atlas", DataDir());
    ASSERT_EQ(
        RunCommand(Quote(VELMORA_BGGEN) + " " + Quote(a / "backgrounds" / "backgrounds.json") +
                   " " + Quote(out.Path() / "bg")),
        0);
    ExpectSameFiles(out.Path() / "bg", DataDir());
    ASSERT_EQ(RunCommand(Quote(VELMORA_SOUNDGEN) + " " + Quote(a / "sound" / "effects.json") + " " +
                         Quote(a / "sound" / "music.json") + " " + Quote(out.Path() / "sound")),
              0);
    // Compared with the sound source folder and not with the data folder, because the generator
    // writes WAV files while the data folder ships MP3.
    ExpectSameFiles(out.Path() / "sound", VELMORA_SOUND_SOURCE_DIR);
    ASSERT_EQ(RunCommand(Quote(VELMORA_I18NGEN) + " " + Quote(a / "i18n") + " " +
                         Quote(out.Path() / "i18n") + " " + Quote(a / "stages") + " 2>/dev/null"),
              0);
    ExpectSameFiles(out.Path() / "i18n", DataDir() / "i18n");
}

// Creates missing folders and replaces an existing file. The stream is a temporary that closes at
// the end of the statement, so the text is on disk before a generator is started.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Names two languages, each with the term that holds its display name. The tests must therefore
// supply en.json and fr.json, and a complete set has lang_en and lang_fr in both.
const char* kLanguages =
    R"({"default": "en", "languages": [{"code": "en", "name": "English", "term": "lang_en"},
        {"code": "fr", "name": "Français", "term": "lang_fr"}]})";

// The texts of one refused pair of files. The first field becomes the end of the test's name, so
// it must be unique in the table and use only letters, digits and underscores.
struct BadTranslations {
    const char* what;
    const char* english;
    const char* french;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the pointers.
void PrintTo(const BadTranslations& b, std::ostream* os) {
    *os << b.what;
}

class TranslationCheckTest : public ::testing::TestWithParam<BadTranslations> {};

// A translation file that is not complete must stop the build instead of shipping blank texts.
TEST_P(TranslationCheckTest, RefusesIncompleteTranslations) {
    // The cases share this folder name. TempDir empties the folder at the start and removes it at
    // the end, so output from one case cannot reach the next.
    const TempDir dir("i18n_bad");
    Write(dir.Path() / "src" / "languages.json", kLanguages);
    Write(dir.Path() / "src" / "en.json", GetParam().english);
    Write(dir.Path() / "src" / "fr.json", GetParam().french);
    EXPECT_NE(RunCommand(Quote(VELMORA_I18NGEN) + " " + Quote(dir.Path() / "src") + " " +
                         Quote(dir.Path() / "out") + " 2>/dev/null"),
              0);
    // The exit status alone is not enough: a French file written before the error was noticed
    // could still be picked up.
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "fr.json"));
}

const BadTranslations kBadTranslations[] = {
    {"missing_term", R"({"yes": "Yes", "lang_en": "English", "lang_fr": "French"})",
     R"({"lang_en": "Anglais", "lang_fr": "Français"})"},
    {"empty_text", R"({"yes": "Yes", "lang_en": "English", "lang_fr": "French"})",
     R"({"yes": "", "lang_en": "Anglais", "lang_fr": "Français"})"},
    {"lost_placeholder", R"({"stage_n": "Stage {0}", "lang_en": "English", "lang_fr": "French"})",
     R"({"stage_n": "Niveau", "lang_en": "Anglais", "lang_fr": "Français"})"},
    {"extra_term", R"({"lang_en": "English", "lang_fr": "French"})",
     R"({"oui": "Oui", "lang_en": "Anglais", "lang_fr": "Français"})"},
    {"language_without_name", R"({"yes": "Yes", "lang_en": "English"})",
     R"({"yes": "Oui", "lang_en": "Anglais"})"},
};

// The table's names end up in the test names, as in
// Cases/TranslationCheckTest.RefusesIncompleteTranslations/missing_term. The Cases prefix also
// keeps them apart from the plain tests below.
INSTANTIATE_TEST_SUITE_P(Cases, TranslationCheckTest, ::testing::ValuesIn(kBadTranslations),
                         [](const auto& info) { return std::string(info.param.what); });

// The counterpart to the refusals: with the same languages and layout a complete set passes, so
// the bad cases don't fail merely because of their set-up. No stages folder is given, which shows
// that this argument is optional.
TEST(TranslationCheckTest, AcceptsACompleteSet) {
    const TempDir dir("i18n_good");
    Write(dir.Path() / "src" / "languages.json", kLanguages);
    Write(dir.Path() / "src" / "en.json",
          R"({"stage_n": "Stage {0}", "lang_en": "English", "lang_fr": "French"})");
    Write(dir.Path() / "src" / "fr.json",
          R"({"stage_n": "Niveau {0}", "lang_en": "Anglais", "lang_fr": "Français"})");
    ASSERT_EQ(RunCommand(Quote(VELMORA_I18NGEN) + " " + Quote(dir.Path() / "src") + " " +
                         Quote(dir.Path() / "out")),
              0);
    EXPECT_EQ(ReadJson(dir.Path() / "out" / "fr.json").at("lang_fr"), "Français");
}

// Titles come from the recipes; a translation follows its English title, a missing one falls back
// to the English title, and a title whose term is already a term of the game is refused.
TEST(TranslationCheckTest, StageTitlesComeFromTheRecipesWithTheirTranslations) {
    const TempDir dir("i18n_titles");
    Write(dir.Path() / "src" / "languages.json", kLanguages);
    Write(dir.Path() / "src" / "en.json", R"({"lang_en": "English", "lang_fr": "French"})");
    Write(dir.Path() / "src" / "fr.json", R"({"lang_en": "Anglais", "lang_fr": "Français"})");
    // Translated titles are keyed by the English title, not by a term. "Gone" belongs to no stage
    // here, and the run must succeed all the same.
    Write(dir.Path() / "src" / "titles" / "fr.json",
          R"({"Hello": "Bonjour", "First Steps": "Premiers pas", "Gone": "Parti"})");
    Write(dir.Path() / "stages" / "world01.txt",
          "world First Steps\npreset A\nstage Hello\ndifficulty 5\n  | # # |\n"
          "stage A Little Wider!\ndifficulty 5\n  | # # |\n");
    ASSERT_EQ(
        RunCommand(Quote(VELMORA_I18NGEN) + " " + Quote(dir.Path() / "src") + " " +
                   Quote(dir.Path() / "out") + " " + Quote(dir.Path() / "stages") + " 2>/dev/null"),
        0);
    const nlohmann::json french = ReadJson(dir.Path() / "out" / "fr.json");
    EXPECT_EQ(french.at("title_hello"), "Bonjour");
    EXPECT_EQ(french.at("world_title_first_steps"), "Premiers pas");
    // The term is the title in lower case with underscores for spaces and without the exclamation
    // mark: "A Little Wider!" becomes title_a_little_wider. World titles get the longer prefix
    // world_title_.
    EXPECT_EQ(french.at("title_a_little_wider"), "A Little Wider!") << "untranslated: English";
    EXPECT_EQ(ReadJson(dir.Path() / "out" / "en.json").at("title_hello"), "Hello");
    const nlohmann::json titles = ReadJson(dir.Path() / "out" / "stage_titles.json");
    ASSERT_EQ(titles.at("worlds").size(), 1u);
    EXPECT_EQ(titles.at("worlds")[0].at("title"), "world_title_first_steps");
    // JSON arrays compare in order, so the stages must be listed as they stand in the recipe.
    EXPECT_EQ(titles.at("worlds")[0].at("stages"),
              nlohmann::json({"title_hello", "title_a_little_wider"}));

    // The clashing term goes into both languages; in one alone the run would be refused as
    // incomplete, and the clash would prove nothing. Writing to out2 keeps this run away from the
    // good output.
    Write(dir.Path() / "src" / "en.json",
          R"({"title_hello": "Hi", "lang_en": "English", "lang_fr": "French"})");
    Write(dir.Path() / "src" / "fr.json",
          R"({"title_hello": "Salut", "lang_en": "Anglais", "lang_fr": "Français"})");
    EXPECT_NE(RunCommand(Quote(VELMORA_I18NGEN) + " " + Quote(dir.Path() / "src") + " " +
                         Quote(dir.Path() / "out2") + " " + Quote(dir.Path() / "stages") +
                         " 2>/dev/null"),
              0);
}

// A recipe the atlas generator must refuse, with the name that ends the test's name.
struct BadAtlas {
    const char* what;
    const char* sprites;
};

void PrintTo(const BadAtlas& b, std::ostream* os) {
    *os << b.what;
}

class AtlasRecipeTest : public ::testing::TestWithParam<BadAtlas> {};

// Two sprites under one name would silently drop one of them from the atlas.
TEST_P(AtlasRecipeTest, RefusesABadRecipe) {
    const TempDir dir("atlas_bad");
    Write(dir.Path() / "sprites.json", GetParam().sprites);
    EXPECT_NE(
        RunCommand(AtlasCommand(dir.Path() / "sprites.json", dir.Path() / "out") + " 2>/dev/null"),
        0);
    // With no JSON written, a later step cannot mistake a refused recipe for a finished atlas.
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "GameAtlas.json"));
}

// The duplicates differ in size, so neither could stand in for the other. An empty list is refused
// as well, rather than giving an atlas without frames.
const BadAtlas kBadAtlases[] = {
    {"duplicate_name", R"({"sprites": [{"name": "a", "kind": "solid", "w": 4, "h": 4},
                                       {"name": "a", "kind": "solid", "w": 8, "h": 8}]})"},
    {"unknown_kind", R"({"sprites": [{"name": "a", "kind": "sparkle", "w": 4, "h": 4}]})"},
    {"no_size", R"({"sprites": [{"name": "a", "kind": "solid", "w": 0, "h": 4}]})"},
    {"missing_emoji", R"({"sprites": [{"name": "a", "kind": "emoji", "codepoint": "41",
                                      "w": 40, "h": 40}]})"},
    {"empty", R"({"sprites": []})"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AtlasRecipeTest, ::testing::ValuesIn(kBadAtlases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace assets_test
