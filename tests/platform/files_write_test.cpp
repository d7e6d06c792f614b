#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

// The browser build keeps its storage out of the page's memory when told of a write; a write
// that failed must not be announced, and one that succeeded must be, every time.
class RecordingKeeper : public Files::Keeper {
  public:
    explicit RecordingKeeper(std::string file) : file_(std::move(file)) {}
    void Keep(const std::string& path) override {
        told.push_back(path == file_ ? *Files::ReadText(path) : "<another file>");
    }
    bool Refused(const std::string&) const override { return false; }
    bool Usable() const override { return true; }

    std::vector<std::string> told;

  private:
    std::string file_;
};

class FilesKeeperTest : public ::testing::Test {
  protected:
    void SetUp() override { Files::SetKeeper(&keeper); }
    void TearDown() override { Files::SetKeeper(nullptr); }

    testing::TempFolder folder;
    RecordingKeeper keeper{folder.File("a.txt")};
};

TEST_F(FilesKeeperTest, IsToldAfterEverySuccessfulWriteWithTheFileInPlace) {
    Files::WriteAtomic(folder.File("a.txt"), "one");
    Files::WriteAtomic(folder.File("a.txt"), "two");
    EXPECT_EQ(keeper.told, (std::vector<std::string>{"one", "two"}));
}

TEST_F(FilesKeeperTest, IsNotToldOfAFailedWrite) {
    EXPECT_THROW(Files::WriteAtomic(folder.File("missing/a.txt"), "x"), std::runtime_error);
    EXPECT_TRUE(keeper.told.empty());
}

// Joins both texts, so that the test sees which one came from where.
std::string JoinTexts(const std::optional<std::string>& stored, const std::string& mine) {
    return stored.value_or("<none>") + "+" + mine;
}

TEST_F(FilesKeeperTest, AMergedWriteMergesWithTheFileAndTheKeeperCanMergeTheSameWay) {
    const std::string file = folder.File("a.txt");
    EXPECT_EQ(Files::WriteMerged(file, "one", &JoinTexts), "<none>+one");
    EXPECT_EQ(Files::WriteMerged(file, "two", &JoinTexts), "<none>+one+two");
    EXPECT_EQ(keeper.told, (std::vector<std::string>{"<none>+one", "<none>+one+two"}));

    // What a browser tab stored meanwhile meets what this one wrote.
    EXPECT_EQ(Files::MergeForKeeping(file, "theirs", "mine"), "theirs+mine");
    EXPECT_EQ(Files::MergeForKeeping(folder.File("plain.txt"), "theirs", "mine"), "mine");
}

}  // namespace
}  // namespace velmora
