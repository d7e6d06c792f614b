/*
 * Checks the player's progress in user.dat: its exact text, what loading makes of good, odd and
 * damaged files, and how clearing a stage changes it. A load gives usable values and keeps what it
 * could not read under a name ending in .damaged, so that the next save does not destroy it. A
 * save first takes in what another game has stored since, then writes through a temporary file,
 * and throws when it fails while the record in memory stays as it is. The clearing tests also need
 * a running MainManager, because the step to the next stage depends on the number of worlds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "catalogue/MapFiles.h"
#include "platform/core/Files.h"
#include "platform/core/StoredFile.h"
#include "progress/Player.h"
#include "screens/GameScene.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using ::testing::ElementsAre;

constexpr char kBom[] = "\xEF\xBB\xBF";
// The line without its line break, which SaveToDisk adds and ToJson does not. The keys stand in
// the file's own fixed order, not in alphabetical order.
constexpr char kExampleLine[] =
    R"({"lastAdStage":0,"ClearHistory":[{"world":1,"stage":1,"clearedTime":35.0}],"activeWorld":1,"stage":2,)"
    R"("MuteBGM":false,"MuteSFX":true})";

class PlayerTest : public EngineFixture {
  protected:
    std::string SaveFile() const { return storage->File("user.dat"); }
    std::string SavedText() const { return Files::ReadText(SaveFile()).value_or("<no file>"); }
    void WriteSave(const std::string& text) const { storage->Write("user.dat", text); }
};

// Both a fresh record and a load that found nothing usable must look like this: world 1, stage 1,
// sound on and no clears.
void ExpectDefaults(const Player& player) {
    EXPECT_EQ(player.activeWorld, 1);
    EXPECT_EQ(player.stage, 1);
    EXPECT_FALSE(player.MuteBGM);
    EXPECT_FALSE(player.MuteSFX);
    EXPECT_EQ(player.lastAdStage, 0);
    EXPECT_TRUE(player.ClearHistory.empty());
}

TEST_F(PlayerTest, SavesTheExactOneLineFormat) {
    Player player;
    player.ClearHistory.push_back({1, 1, 35.0});
    player.stage = 2;
    player.MuteSFX = true;

    player.SaveToDisk();

    EXPECT_EQ(SavedText(), std::string(kExampleLine) + "\n");
}

TEST_F(PlayerTest, WritesEveryFieldInKeyOrder) {
    Player player;
    player.lastAdStage = 12;
    // The times cover how numbers are written: a whole number keeps its point, as in 100.0, 0.1
    // stays short without rounding digits, and 1e21 turns into 1e+21 while 100000.0 is still
    // written out.
    player.ClearHistory = {{2, 15, 35.5}, {3, 1, 100.0},    {3, 2, 0.1},
                           {3, 3, 1e21},  {3, 4, 100000.0}, {3, 5, 123456.5}};
    player.activeWorld = 3;
    player.stage = 4;
    player.MuteBGM = true;

    player.SaveToDisk();

    EXPECT_EQ(
        SavedText(),
        R"({"lastAdStage":12,"ClearHistory":[{"world":2,"stage":15,"clearedTime":35.5},)"
        R"({"world":3,"stage":1,"clearedTime":100.0},{"world":3,"stage":2,"clearedTime":0.1},)"
        R"({"world":3,"stage":3,"clearedTime":1e+21},{"world":3,"stage":4,"clearedTime":100000.0},)"
        R"({"world":3,"stage":5,"clearedTime":123456.5}],"activeWorld":3,"stage":4,"MuteBGM":true,)"
        R"("MuteSFX":false})"
        "\n");
}

TEST_F(PlayerTest, ReadsBackWhatItSaved) {
    Player player;
    player.lastAdStage = 5;
    // Stage 3 stands before stage 1 to show that the history keeps its order through a save and a
    // load. The text compared below would differ if it were sorted.
    player.ClearHistory = {{1, 3, 12.25}, {1, 1, 40.0}};
    player.activeWorld = 2;
    player.stage = 7;
    player.MuteBGM = true;
    player.MuteSFX = true;
    player.SaveToDisk();

    Player loaded = Player::LoadFromDisk();

    EXPECT_EQ(loaded.ToJson(), player.ToJson());
}

TEST_F(PlayerTest, NoSaveFileGivesDefaultsAndWritesNothing) {
    ExpectDefaults(Player::LoadFromDisk());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

// Arrays nested this deep: far beyond any save file, and deep enough to overflow the stack of
// anything that walks them recursively.
std::string DeeplyNested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A save file's text that yields no progress. The empty text and the empty object also load as
// defaults, but without a copy or a warning.
struct DamagedCase {
    const char* name;
    std::string text;
    // Text that holds no player record at all is not worth keeping.
    bool kept;
};

class DamagedSaveFileTest : public PlayerTest, public ::testing::WithParamInterface<DamagedCase> {
  protected:
    std::string KeptFile() const { return storage->File("user.dat.damaged"); }
};

TEST_P(DamagedSaveFileTest, LoadsDefaultsAndKeepsTheFileUntilTheNextSave) {
    WriteSave(GetParam().text);

    ExpectDefaults(Player::LoadFromDisk());
    // Loading by itself leaves the damaged file where it is; it is the save that replaces it.
    EXPECT_EQ(SavedText(), GetParam().text);

    Player::LoadFromDisk().SaveToDisk();
    EXPECT_TRUE(Player::FromJson(SavedText()).has_value());
}

TEST_P(DamagedSaveFileTest, AnUnreadableFileIsCopiedAsideWithOneWarningBeforeItIsReplaced) {
    WriteSave(GetParam().text);
    LogCapture log;

    Player fresh = Player::LoadFromDisk();
    // The last argument asks for a save, which overwrites user.dat. The checks that follow prove
    // that the old text was put aside before that.
    fresh.ClearStage(1, 1, 20.0, true);

    ASSERT_EQ(std::filesystem::exists(KeptFile()), GetParam().kept);
    EXPECT_EQ(log.Lines(LogType::Warning).size(), GetParam().kept ? 1u : 0u);
    EXPECT_EQ(fresh.EarlierProgressUnread(), GetParam().kept);
    if (GetParam().kept) {
        EXPECT_EQ(Files::ReadText(KeptFile()).value_or("<no file>"), GetParam().text);
    }
}

// Numbers must fit their field exactly instead of being cut down. 4294967298 is 2 to the power of
// 32 plus 2 and would turn into world 2 in 32 bits, 2.9 would turn into stage 2, and 1e400 is
// beyond the range of a double. The text after a NUL is given its length of 13, that is 11
// characters of valid JSON, the NUL and one brace, so that the part behind the NUL reaches the
// file. One wrong type in a field or a history record makes the whole file unreadable.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedSaveFileTest,
    ::testing::Values(
        DamagedCase{"Empty", "", false}, DamagedCase{"EmptyObject", "{}", false},
        DamagedCase{"Null", "null", true},
        DamagedCase{"BrokenJson", R"({"activeWorld":3,"stage")", true},
        DamagedCase{"TextForNumber", R"({"activeWorld":"three","stage":4})", true},
        DamagedCase{"TextForBool", R"({"MuteBGM":"yes"})", true},
        DamagedCase{"TruthForNumber", R"({"activeWorld":true,"stage":4})", true},
        DamagedCase{"TruthForTime",
                    R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":true}]})", true},
        DamagedCase{"TextAfterANul", std::string("{\"stage\":4}\0{", 13), true},
        DamagedCase{"HistoryNotAList", R"({"stage":4,"ClearHistory":{"world":1}})", true},
        DamagedCase{"HistoryOfNumbers", R"({"stage":4,"ClearHistory":[1,2]})", true},
        DamagedCase{"Array", "[1,2,3]", true},
        DamagedCase{"WorldBeyond32Bits", R"({"activeWorld":4294967298})", true},
        DamagedCase{"FractionalStage", R"({"stage":2.9})", true},
        DamagedCase{"HistoryWorldBeyond32Bits",
                    R"({"ClearHistory":[{"world":4294967297,"stage":1,"clearedTime":5.0}]})", true},
        DamagedCase{"TimeBeyondADouble",
                    R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":1e400}]})", true},
        DamagedCase{"Binary", std::string("\0\1\2", 3), true},
        DamagedCase{"HistoryNestedDeep",
                    R"({"stage":4,"ClearHistory":)" + DeeplyNested(100000) + "}", true},
        DamagedCase{"UnknownKeyNestedDeep", R"({"stage":4,"Notes":)" + DeeplyNested(100000) + "}",
                    true},
        DamagedCase{"HistoryRecordOfTheWrongType",
                    R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":"fast"}]})", true},
        DamagedCase{"HistoryOfRecordsAndNumbers",
                    R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":5.0},3]})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file whose types are right but whose values may be out of range. Such a file is mended value
// by value, unlike the damaged ones above, which fall back to the defaults as a whole.
struct MendCase {
    const char* name;
    std::string text;
    // The save file's line once it is read; with mended, a copy of the old file is kept aside.
    std::string read;
    bool mended;
};

class MendedSaveFileTest : public PlayerTest, public ::testing::WithParamInterface<MendCase> {};

TEST_P(MendedSaveFileTest, KeepsEveryGoodValueAndACopyOfAFileThatNeededMending) {
    WriteSave(GetParam().text);
    LogCapture log;

    const Player player = Player::LoadFromDisk();

    EXPECT_EQ(player.ToJson(), GetParam().read);
    const std::string copy = storage->File("user.dat.damaged");
    ASSERT_EQ(std::filesystem::exists(copy), GetParam().mended);
    EXPECT_EQ(log.Lines(LogType::Warning).size(), GetParam().mended ? 1u : 0u);
    if (GetParam().mended) {
        EXPECT_EQ(Files::ReadText(copy).value_or("<no file>"), GetParam().text);
    }
}

// Builds the line expected after mending, with the ad stage and both sound switches at their
// defaults, as the texts in the cases do not set them.
std::string SaveLine(const std::string& history, int world, int stage) {
    return R"({"lastAdStage":0,"ClearHistory":[)" + history + R"(],"activeWorld":)" +
           std::to_string(world) + R"(,"stage":)" + std::to_string(stage) +
           R"(,"MuteBGM":false,"MuteSFX":false})";
}

const char kRecordOne[] = R"({"world":1,"stage":1,"clearedTime":30.0})";
const char kRecordTwo[] = R"({"world":1,"stage":2,"clearedTime":50.0})";

// A world below 1 takes the stage with it, so world 0 with stage 7 gives 1 and 1. With a good
// world the stage alone is brought into 1 to 15: 0 becomes 1 and 16 becomes 15. Of the times 40,
// 30 and 45 for one stage, 30 stays, at the place of the first record. A large world number such
// as 90 is kept, because the worlds on hand do not decide which records are valid.
INSTANTIATE_TEST_SUITE_P(
    Values, MendedSaveFileTest,
    ::testing::Values(
        MendCase{"WorldAndStageBelowOne", R"({"activeWorld":-1,"stage":-5})", SaveLine("", 1, 1),
                 true},
        MendCase{"WorldBelowOneWithAGoodStage", R"({"activeWorld":0,"stage":7})",
                 SaveLine("", 1, 1), true},
        MendCase{"StageZero", R"({"activeWorld":3,"stage":0})", SaveLine("", 3, 1), true},
        MendCase{"StageBeyondFifteen", R"({"activeWorld":2,"stage":16})", SaveLine("", 2, 15),
                 true},
        MendCase{"NegativeTime",
                 R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":-1.0},)" +
                     std::string(kRecordTwo) + "]}",
                 SaveLine(kRecordTwo, 1, 1), true},
        MendCase{
            "RecordsOfNoPlayableStage",
            R"({"ClearHistory":[{"world":0,"stage":1,"clearedTime":5.0},)" +
                std::string(kRecordOne) +
                R"(,{"world":1,"stage":16,"clearedTime":5.0},{"world":1,"stage":0,"clearedTime":5.0}]})",
            SaveLine(kRecordOne, 1, 1), true},
        MendCase{"DuplicatesKeepTheBestTimeInTheFirstPlace",
                 R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":40.0},)" +
                     std::string(kRecordTwo) + "," + kRecordOne +
                     R"(,{"world":1,"stage":1,"clearedTime":45.0}]})",
                 SaveLine(std::string(kRecordOne) + "," + kRecordTwo, 1, 1), true},
        MendCase{"HistoryGivenTwiceTakesTheLast",
                 R"({"ClearHistory":[)" + std::string(kRecordTwo) + R"(],"ClearHistory":[)" +
                     kRecordOne + "]}",
                 SaveLine(kRecordOne, 1, 1), false},
        MendCase{"HugeTimeIsARecord",
                 R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":1e308}]})",
                 SaveLine(R"({"world":1,"stage":1,"clearedTime":1e+308})", 1, 1), false},
        MendCase{"RecordsOfWorldsNotYetLoadedStay",
                 R"({"ClearHistory":[{"world":90,"stage":15,"clearedTime":0}],"activeWorld":91})",
                 SaveLine(R"({"world":90,"stage":15,"clearedTime":0.0})", 91, 1), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ManyCopiesOfOneRecordReadAsOneWithTheBestTime) {
    std::string text = R"({"ClearHistory":[)";
    for (int i = 0; i < 100000; ++i) {
        // The times fall from 100000 to 1, so the best one comes with the last copy, while the
        // merged record must still stand where the first copy stood, ahead of world 1.
        text += R"({"world":2,"stage":3,"clearedTime":)" + std::to_string(100000 - i) + "},";
    }
    text += R"({"world":1,"stage":1,"clearedTime":9}]})";
    const std::optional<Player> player = Player::FromJson(text);

    ASSERT_TRUE(player.has_value());
    ASSERT_EQ(player->ClearHistory.size(), 2u);
    EXPECT_EQ(player->ClearHistory[0].world, 2);
    EXPECT_EQ(player->ClearHistory[0].clearedTime, 1.0);
    EXPECT_EQ(player->ClearHistory[1].world, 1);
}

TEST_F(PlayerTest, AnUnreadableFileWhoseCopyCannotBeWrittenIsNeverReplaced) {
    WriteSave("{broken");
    // A folder with something in it cannot be replaced by the copy's temporary file.
    std::filesystem::create_directories(storage->File("user.dat.damaged.tmp/in"));
    LogCapture log;

    Player fresh = Player::LoadFromDisk();
    ExpectDefaults(fresh);
    EXPECT_TRUE(fresh.EarlierProgressUnread());
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
    // With no copy made, user.dat holds the sole remains of the earlier progress, so the save must
    // refuse to replace it. The clear itself is then not stored.
    EXPECT_THROW(fresh.ClearStage(1, 1, 20.0, true), std::runtime_error);
    EXPECT_TRUE(fresh.LastSaveFailed());
    EXPECT_EQ(SavedText(), "{broken");
}

// Entries in place of the save file that cannot be read at all: each is moved aside whole, the
// player is told, and the first save writes a new file without touching it.
struct UnreadableCase {
    const char* name;
    // Puts the entry at the given path. It runs before the load, when nothing stands there yet.
    std::function<void(const std::string& path)> make;
};

class UnreadableSaveFileTest : public PlayerTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSaveFileTest, IsMovedAsideWithOneWarningAndNeverReplaced) {
    GetParam().make(SaveFile());
    // symlink_status looks at the link itself and not at its target, so a link has to arrive under
    // the new name still as a link. A plain status would follow it and fail on the two broken
    // links.
    const std::filesystem::file_status before = std::filesystem::symlink_status(SaveFile());
    LogCapture log;

    Player fresh = Player::LoadFromDisk();
    ExpectDefaults(fresh);
    EXPECT_TRUE(fresh.EarlierProgressUnread());
    ASSERT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_THAT(log.Lines(LogType::Warning)[0], ::testing::HasSubstr("user.dat.damaged"));

    // The entry has been moved out of the way by the load, so this save can write an ordinary file
    // under the old name.
    fresh.ClearStage(1, 1, 20.0, true);
    EXPECT_TRUE(Player::FromJson(SavedText()).has_value());
    EXPECT_EQ(std::filesystem::symlink_status(storage->File("user.dat.damaged")).type(),
              before.type());
}

// These entries could also hang or exhaust a careless reader: opening a pipe for reading waits for
// a writer, and /dev/zero has no end. The load has to tell them from a regular file before it
// reads to the end.
INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadableSaveFileTest,
    ::testing::Values(
        UnreadableCase{
            "Folder",
            [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        UnreadableCase{"Pipe",
                       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        UnreadableCase{
            "LinkToItself",
            [](const std::string& path) { std::filesystem::create_symlink("user.dat", path); }},
        UnreadableCase{"LinkToNothing",
                       [](const std::string& path) {
                           // The target's folder does not exist either, so writing through the
                           // link could not create the file.
                           std::filesystem::create_symlink("gone/user.dat", path);
                       }},
        UnreadableCase{
            "LinkToADevice",
            [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        UnreadableCase{"LargerThanAnySave",
                       [](const std::string& path) {
                           // The filling alone has the length of the limit, and the JSON around it
                           // takes the file over. The text is otherwise well formed, so it is the
                           // size that gets it turned down.
                           std::ofstream(path) << R"({"activeWorld":2,"Notes":")"
                                               << std::string(Player::MAX_FILE_BYTES, 'x') << "\"}";
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, DamagedCopiesNeverOverwriteOneAnotherAndAFewAreKept) {
    const auto loadDamaged = [this](const std::string& text) {
        WriteSave(text);
        Player::LoadFromDisk();
    };
    // Two more damaged files than there are places for copies, so the oldest two have to drop out.
    for (int i = 1; i <= StoredFile::kKeptCopies + 2; ++i) {
        loadDamaged("{damaged " + std::to_string(i));
    }
    // The same damaged file met again on the next start is not copied twice.
    loadDamaged("{damaged " + std::to_string(StoredFile::kKeptCopies + 2));

    for (int number = 1; number <= StoredFile::kKeptCopies; ++number) {
        // Copy 1 is the newest and higher numbers are older. If three copies were kept, five texts
        // would be written: copy 1 would hold text 5, copy 2 text 4 and copy 3 text 3, as 3 + 3 -
        // 1 is 5 and 3 + 3 - 3 is 3.
        const int version = StoredFile::kKeptCopies + 3 - number;
        EXPECT_EQ(Files::ReadText(StoredFile::CopyPath(SaveFile(), number)).value_or("<none>"),
                  "{damaged " + std::to_string(version))
            << "copy " << number;
    }
    EXPECT_FALSE(
        std::filesystem::exists(StoredFile::CopyPath(SaveFile(), StoredFile::kKeptCopies + 1)));
}

TEST_F(PlayerTest, ASaveKeptElsewhereThroughALinkIsReadAndWrittenThere) {
    TempFolder elsewhere;
    elsewhere.Write("mine.dat", R"({"activeWorld":2,"stage":4})");
    // A link to a readable file is followed, unlike the broken links above, which are moved aside.
    std::filesystem::create_symlink(elsewhere.File("mine.dat"), SaveFile());

    Player player = Player::LoadFromDisk();
    EXPECT_EQ(player.activeWorld, 2);
    player.ClearStage(2, 4, 12.0, true);

    // Renaming a temporary file over user.dat would replace the link with a plain file and leave
    // the player's real save out of date, so the write has to go to the link's target.
    EXPECT_TRUE(std::filesystem::is_symlink(SaveFile()));
    const std::optional<Player> stored =
        Player::FromJson(Files::ReadText(elsewhere.File("mine.dat")).value_or(""));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->ClearHistory.size(), 1u);
    EXPECT_EQ(stored->ClearHistory[0].world, 2);
}

TEST_F(PlayerTest, ReadsByKeyWithDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    // The keys stand in another order than the game writes, both at the top and inside the record,
    // and the unknown key holds nested values that have to be skipped as a whole.
    WriteSave(
        R"({"MuteSFX":true,"Future":{"a":[1]},"stage":9,"ClearHistory":[{"stage":2,"world":1,"clearedTime":7}]})");

    Player player = Player::LoadFromDisk();

    EXPECT_EQ(player.activeWorld, 1);
    EXPECT_EQ(player.stage, 9);
    EXPECT_TRUE(player.MuteSFX);
    EXPECT_FALSE(player.MuteBGM);
    ASSERT_EQ(player.ClearHistory.size(), 1u);
    EXPECT_EQ(player.ClearHistory[0].world, 1);
    EXPECT_EQ(player.ClearHistory[0].stage, 2);
    EXPECT_EQ(player.ClearHistory[0].clearedTime, 7.0);
}

TEST_F(PlayerTest, ReadsWholeNumbersWrittenWithAPoint) {
    // A value such as 2.0 is whole and is taken as 2, while 2.9 makes the file unreadable. The
    // time is the other way round: 9 without a point is fine for a double.
    WriteSave(
        R"({"activeWorld":2.0,"stage":3.0,"ClearHistory":[{"world":2.0,"stage":1,"clearedTime":9}]})");

    const Player player = Player::LoadFromDisk();
    EXPECT_EQ(player.activeWorld, 2);
    EXPECT_EQ(player.stage, 3);
    ASSERT_EQ(player.ClearHistory.size(), 1u);
    EXPECT_EQ(player.ClearHistory[0].world, 2);
    EXPECT_DOUBLE_EQ(player.ClearHistory[0].clearedTime, 9.0);
}

TEST_F(PlayerTest, AcceptsAByteOrderMark) {
    WriteSave(std::string(kBom) + kExampleLine + "\n");

    Player player = Player::LoadFromDisk();

    // The mark is dropped on reading and does not come back in the text that is written.
    EXPECT_EQ(player.ToJson(), kExampleLine);
}

TEST_F(PlayerTest, NullHistoryIsEmpty) {
    // Null stands for an empty list here, and the stage beside it is still read. An object in the
    // same place makes the file unreadable.
    WriteSave(R"({"ClearHistory":null,"stage":3})");

    Player player = Player::LoadFromDisk();

    EXPECT_EQ(player.stage, 3);
    EXPECT_TRUE(player.ClearHistory.empty());
}

TEST_F(PlayerTest, FailedSaveThrowsAndLeavesTheOldFileWhole) {
    WriteSave(std::string(kExampleLine) + "\n");
    // The temporary file cannot be made when a folder has its name.
    std::filesystem::create_directory(SaveFile() + ".tmp");
    Player player;
    player.stage = 9;

    EXPECT_THROW(player.SaveToDisk(), std::runtime_error);

    // The new text goes to the temporary file first, so a failure there has not touched user.dat
    // yet.
    EXPECT_EQ(SavedText(), std::string(kExampleLine) + "\n");
}

TEST_F(PlayerTest, ASaveThatFailsIsRememberedUntilOneSucceeds) {
    Player player;
    EXPECT_FALSE(player.LastSaveFailed());
    // An empty folder in the file's place makes the save fail, and it can be removed later to let
    // the next one succeed.
    std::filesystem::create_directory(SaveFile());

    EXPECT_THROW(player.SaveToDisk(), std::runtime_error);
    EXPECT_TRUE(player.LastSaveFailed());

    std::filesystem::remove(SaveFile());
    player.SaveToDisk();
    EXPECT_FALSE(player.LastSaveFailed());
}

TEST_F(PlayerTest, SaveFileThatIsAFolderMakesSavingThrow) {
    std::filesystem::create_directory(SaveFile());

    // This record was made without a load, so nothing has dealt with the folder before the save
    // meets it, and the save has to report that by throwing.
    EXPECT_THROW(Player().SaveToDisk(), std::runtime_error);
    ExpectDefaults(Player::LoadFromDisk());
}

TEST_F(PlayerTest, StorageFolderUnderAFileMakesSavingThrow) {
    storage->Write("plain", "a file, not a folder");
    // The storage folder would have to be created below a plain file, which the file system cannot
    // do. Saving fails, but loading must still give defaults and not throw.
    engine->files().SetStorageFolder(storage->File("plain/storage"));

    EXPECT_THROW(Player().SaveToDisk(), std::runtime_error);
    ExpectDefaults(Player::LoadFromDisk());
}

// --- Two games on one storage folder
// ------------------------------------------------------------------

struct SaveMergeCase {
    const char* name;
    const char* stored;  // what the other game wrote meanwhile
    std::vector<ClearHistory> mine;
    std::int32_t myWorld, myStage;
    const char* expected;
};

class SaveMergeTest : public PlayerTest, public ::testing::WithParamInterface<SaveMergeCase> {};

// The other game's clears and better times stay, this game's settings win (it saved last), and
// the current stage is the further one; this game's record in memory takes in the same.
TEST_P(SaveMergeTest, KeepsWhatTheOtherGameSavedSinceTheLoad) {
    const SaveMergeCase& c = GetParam();
    WriteSave(c.stored);
    // The record is built by hand and not loaded, so it knows nothing of the stored text until
    // SaveToDisk reads it.
    Player player;
    player.ClearHistory = c.mine;
    player.activeWorld = c.myWorld;
    player.stage = c.myStage;
    player.MuteSFX = true;

    player.SaveToDisk();

    EXPECT_EQ(SavedText(), std::string(c.expected) + "\n");
    EXPECT_EQ(player.ToJson(), c.expected);
}

// In the first case 30 beats 35 for stage 1, 45 beats 50 for stage 2, stage 3 is added, and stage
// 4 is further than 3. The stored ad stage 3 stays over this game's 0, but the music switch
// follows this game. In the second, world 2 stage 1 is further than world 1 stage 5, as the world
// counts before the stage, and the other game's record is added behind this one's. In the third
// the stored text is no record, so nothing is taken from it.
INSTANTIATE_TEST_SUITE_P(
    Player, SaveMergeTest,
    ::testing::Values(
        SaveMergeCase{
            "TheOtherClearedMore",
            R"({"ClearHistory":[{"world":1,"stage":1,"clearedTime":30.0},)"
            R"({"world":1,"stage":2,"clearedTime":50.0},)"
            R"({"world":1,"stage":3,"clearedTime":40.0}],"activeWorld":1,"stage":4,)"
            R"("MuteBGM":true,"lastAdStage":3})",
            {{1, 1, 35.0}, {1, 2, 45.0}},
            1,
            3,
            R"({"lastAdStage":3,"ClearHistory":[{"world":1,"stage":1,"clearedTime":30.0},)"
            R"({"world":1,"stage":2,"clearedTime":45.0},)"
            R"({"world":1,"stage":3,"clearedTime":40.0}],"activeWorld":1,"stage":4,)"
            R"("MuteBGM":false,"MuteSFX":true})"},
        SaveMergeCase{
            "ThisOneIsFurther",
            R"({"ClearHistory":[{"world":1,"stage":4,"clearedTime":9.0}],)"
            R"("activeWorld":1,"stage":5})",
            {{1, 15, 20.0}},
            2,
            1,
            R"({"lastAdStage":0,"ClearHistory":[{"world":1,"stage":15,"clearedTime":20.0},)"
            R"({"world":1,"stage":4,"clearedTime":9.0}],"activeWorld":2,"stage":1,)"
            R"("MuteBGM":false,"MuteSFX":true})"},
        SaveMergeCase{
            "NoSaveFileIsThere",
            R"(not a save file)",
            {{1, 1, 12.0}},
            1,
            2,
            R"({"lastAdStage":0,"ClearHistory":[{"world":1,"stage":1,"clearedTime":12.0}],)"
            R"("activeWorld":1,"stage":2,"MuteBGM":false,"MuteSFX":true})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A browser keeps the storage folder out of the page's memory after the write has returned.
class FakeKeeper : public Files::Keeper {
  public:
    bool refused = false;
    bool usable = true;
    std::vector<std::string> kept;

    void Keep(const std::string& path) override { kept.push_back(path); }
    bool Refused(const std::string&) const override { return refused; }
    bool Usable() const override { return usable; }
};

TEST_F(PlayerTest, ASaveTheStorageRefusesOrCannotKeepCountsAsFailed) {
    FakeKeeper keeper;
    Files::SetKeeper(&keeper);
    Player player;
    player.SaveToDisk();
    // The save hands over its final path once and not the temporary file's.
    EXPECT_THAT(keeper.kept, ElementsAre(SaveFile()));
    EXPECT_FALSE(player.LastSaveFailed());

    keeper.refused = true;
    // No save happens in between, so LastSaveFailed has to ask the keeper again on each call
    // instead of returning what it knew when the write ended.
    EXPECT_TRUE(player.LastSaveFailed());
    keeper.refused = false;
    keeper.usable = false;
    EXPECT_TRUE(player.LastSaveFailed());
    // The keeper is a local object and Files holds a plain pointer to it, so it must be taken out
    // before the test returns. The checks above use EXPECT, since a failed ASSERT would return
    // before this line.
    Files::SetKeeper(nullptr);
}

// --- Clearing stages
// --------------------------------------------------------------------------------

// A catalogue of two worlds behind the application root, for the MaxWorld that ClearStage reads.
class ClearStageTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // With 15 stages to a world, 30 maps make the two worlds that the assertion below waits
        // for.
        maps.Write("map.csv.0.txt", MapFileOf(30));
        engine->files().SetDataFolder(maps.path());
        BuildGameScene(*engine);
        // The manager starts and reads the catalogue as the scene runs, so MaxWorld is asked for
        // after these frames.
        Frames(2);
        // A fatal failure in SetUp keeps the test body from running, so the cases below do not
        // report wrong moves when the catalogue was not there.
        ASSERT_EQ(MainManager::instance()->MaxWorld(), 2);
    }

    TempFolder maps;
};

// The player's current stage, the stage that is cleared, and the current stage expected after it,
// each as a world and a stage.
struct MoveCase {
    const char* name;
    int fromWorld, fromStage;
    int clearedWorld, clearedStage;
    int toWorld, toStage;
};

class ClearStageMoveTest : public ClearStageTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClearStageMoveTest, MovesTheCurrentStageOnlyWhenTheClearEarnsIt) {
    const MoveCase& c = GetParam();
    Player player;
    player.activeWorld = c.fromWorld;
    player.stage = c.fromStage;

    player.ClearStage(c.clearedWorld, c.clearedStage, 20.0, false);

    EXPECT_EQ(player.activeWorld, c.toWorld);
    EXPECT_EQ(player.stage, c.toStage);
    // The clear is recorded whether or not it moves the player on, even for stage 16 or a world
    // beyond the catalogue.
    ASSERT_NE(player.GetClearHistory(c.clearedWorld, c.clearedStage), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

// A clear counts when it lies in the current world at or beyond the current stage: from 1-5,
// clearing 1-9 leads to 1-10, while 1-3 and 2-7 change nothing. Stage 15 leads to stage 1 of the
// next world, also from the last one, so 2-15 gives 3-1, one past the catalogue. There the player
// waits, and a clear of 3-1 does not move on.
INSTANTIATE_TEST_SUITE_P(Rules, ClearStageMoveTest,
                         ::testing::Values(MoveCase{"CurrentStage", 1, 5, 1, 5, 1, 6},
                                           MoveCase{"LastOfAWorld", 1, 15, 1, 15, 2, 1},
                                           MoveCase{"LastOfTheLastWorld", 2, 15, 2, 15, 3, 1},
                                           MoveCase{"AheadInTheSameWorld", 1, 5, 1, 9, 1, 10},
                                           MoveCase{"EarlierStage", 1, 5, 1, 3, 1, 5},
                                           MoveCase{"OtherWorld", 1, 5, 2, 7, 1, 5},
                                           MoveCase{"BeyondTheLastWorld", 3, 1, 3, 1, 3, 1},
                                           MoveCase{"StageBeyondFifteen", 1, 5, 1, 16, 1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClearStageTest, KeepsTheBestTimeInOneRecordPerStage) {
    Player player;
    player.ClearStage(1, 1, 40.0, false);
    player.ClearStage(1, 2, 50.0, false);
    // 30 replaces 40 in the record that stands first, then 45 is slower and a second 30 changes
    // nothing. These repeats of stage 1 also leave the current stage at 3, where the clear of
    // stage 2 had put it.
    player.ClearStage(1, 1, 30.0, false);
    player.ClearStage(1, 1, 45.0, false);
    player.ClearStage(1, 1, 30.0, false);

    ASSERT_EQ(player.ClearHistory.size(), 2u);
    EXPECT_EQ(player.ClearHistory[0].stage, 1);
    EXPECT_EQ(player.ClearHistory[0].clearedTime, 30.0);
    EXPECT_EQ(player.ClearHistory[1].stage, 2);
    EXPECT_EQ(player.GetClearHistory(1, 2)->clearedTime, 50.0);
    EXPECT_EQ(player.GetClearHistory(1, 3), nullptr);
    EXPECT_EQ(player.activeWorld, 1);
    EXPECT_EQ(player.stage, 3);
}

TEST_F(ClearStageTest, SavesWhenAsked) {
    Player player;
    player.MuteSFX = true;

    player.ClearStage(1, 1, 35.0, true);

    // The clear moved the player to stage 2 before the file was written, so the saved line already
    // names the next stage.
    EXPECT_EQ(SavedText(), std::string(kExampleLine) + "\n");
}

// Read as it stood, the bad pair stayed in the file and no clear ever moved the player on.
TEST_F(ClearStageTest, AMendedCurrentStageMovesOnAfterAClear) {
    WriteSave(R"({"activeWorld":-1,"stage":-5})");
    Player player = Player::LoadFromDisk();

    player.ClearStage(1, 1, 20.0, true);

    // The pair of -1 and -5 is read as 1 and 1, so clearing 1-1 is a clear of the current stage
    // and leads to stage 2.
    EXPECT_EQ(Player::LoadFromDisk().ToJson(),
              SaveLine(R"({"world":1,"stage":1,"clearedTime":20.0})", 1, 2));
}

TEST_F(ClearStageTest, FailedSaveThrowsButKeepsTheClearInMemory) {
    std::filesystem::create_directory(SaveFile());
    Player player;

    EXPECT_THROW(player.ClearStage(1, 1, 35.0, true), std::runtime_error);

    // The record and the current stage change before the save is tried, so a full or broken
    // storage does not take the clear away from the running game.
    EXPECT_EQ(player.stage, 2);
    ASSERT_NE(player.GetClearHistory(1, 1), nullptr);
}

}  // namespace
}  // namespace velmora::testing
