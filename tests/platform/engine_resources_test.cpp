#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Resources.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

class AtlasLoadingTest : public EngineFixture {
  protected:
    // A folder with the shipped atlas's frame list and, when asked, its picture.
    std::shared_ptr<const SpriteAtlas> LoadFrom(bool withPicture) {
        const std::filesystem::path shipped(DataFolder());
        std::filesystem::copy_file(shipped / "GameAtlas.json", folder.File("GameAtlas.json"));
        if (withPicture) {
            std::filesystem::copy_file(shipped / "GameAtlas.png", folder.File("GameAtlas.png"));
        }
        Files files;
        files.SetResourceFolder(folder.path());
        Resources resources(files, platform->Renderer(), platform->Audio());
        return resources.LoadAtlas("GameAtlas");
    }
    TempFolder folder;
};

TEST_F(AtlasLoadingTest, FramesComeWithTheAtlasPicture) {
    const auto atlas = LoadFrom(true);
    ASSERT_NE(atlas, nullptr);
    EXPECT_GE(atlas->texture, 0);
    EXPECT_FALSE(atlas->sprites.empty());
}

// Sprites of an atlas whose picture is missing would each draw as a plain block of colour.
TEST_F(AtlasLoadingTest, WithoutItsPictureTheAtlasIsMissingWithOneWarning) {
    LogCapture log;
    EXPECT_EQ(LoadFrom(false), nullptr);
    ASSERT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Lines(LogType::Warning)[0].find("GameAtlas.png"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
