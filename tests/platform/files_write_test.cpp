#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

// The browser build copies its storage out of the page's memory when told of a write; a write
// that failed must not be announced, and one that succeeded must be, every time.
class FilesWriteListenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Files::SetWriteListener([this] { told.push_back(*Files::ReadText(folder.File("a.txt"))); });
    }
    void TearDown() override { Files::SetWriteListener(nullptr); }

    testing::TempFolder folder;
    std::vector<std::string> told;
};

TEST_F(FilesWriteListenerTest, IsToldAfterEverySuccessfulWriteWithTheFileInPlace) {
    Files::WriteAtomic(folder.File("a.txt"), "one");
    Files::WriteAtomic(folder.File("a.txt"), "two");
    EXPECT_EQ(told, (std::vector<std::string>{"one", "two"}));
}

TEST_F(FilesWriteListenerTest, IsNotToldOfAFailedWrite) {
    EXPECT_THROW(Files::WriteAtomic(folder.File("missing/a.txt"), "x"), std::runtime_error);
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace velmora
