/*
 * Loads atlases and pictures from temporary folders and checks what is returned and how many
 * warnings are logged. Each load goes through its own Files and Resources, pointed at the
 * temporary folder but using the headless platform's renderer and audio. A missing or oversized
 * picture must give null with exactly one warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/PictureHeader.h"
#include "platform/core/Resources.h"
#include "support/EngineFixture.h"
#include "support/PictureFiles.h"

namespace velmora::testing {
namespace {

class AtlasLoadingTest : public EngineFixture {
  protected:
    // A folder with the shipped atlas's frame list and, when asked, its picture.
    std::shared_ptr<const SpriteAtlas> LoadFrom(bool withPicture) {
        // Copying fails when the target already exists, so a test can call this only once; each
        // test gets a new fixture and with it a new folder.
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
    // Stops the test here if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Lines(LogType::Warning)[0].find("GameAtlas.png"), std::string::npos);
}

// A picture is judged by the size its header declares, before anything is decoded (the window's
// renderer says why in its own warning).
TEST_F(AtlasLoadingTest, APictureLargerThanATextureIsRefusedByItsHeaderWithOneWarning) {
    // The limit holds for each side, not for the area: a strip one pixel wide fails at one past
    // the limit, while the full square at the limit loads. The width 0xffffffff would become -1 in
    // a signed 32-bit integer and slip under a plain upper bound.
    const struct {
        std::uint32_t width, height;
        bool loads;
    } cases[] = {
        {60000, 60000, false},
        {UNREPORTED_TEXTURE_SIDE_LIMIT + 1, 1, false},
        {1, UNREPORTED_TEXTURE_SIDE_LIMIT + 1, false},
        {0xffffffffu, 16, false},
        {UNREPORTED_TEXTURE_SIDE_LIMIT, UNREPORTED_TEXTURE_SIDE_LIMIT, true},
    };
    for (const auto& c : cases) {
        // A fresh folder and fresh Resources for each case, so that no earlier picture of the same
        // name can answer.
        TempFolder pictures;
        pictures.Write("bg_0.png", PngDeclaring(c.width, c.height));
        Files files;
        files.SetResourceFolder(pictures.path());
        Resources resources(files, platform->Renderer(), platform->Audio());
        // Starts listening after the setup, so only lines from the load are counted.
        LogCapture log;

        const auto picture = resources.LoadPicture("bg_0");

        EXPECT_EQ(picture != nullptr, c.loads) << c.width << " x " << c.height;
        EXPECT_EQ(log.Lines(LogType::Warning).size(), c.loads ? 0u : 1u);
    }
}

TEST_F(AtlasLoadingTest, AnAtlasWhosePictureIsTooLargeIsMissing) {
    std::filesystem::copy_file(std::filesystem::path(DataFolder()) / "GameAtlas.json",
                               folder.File("GameAtlas.json"));
    // The frame list is the valid shipped one, which leaves the picture's declared size as the
    // only reason to refuse.
    folder.Write("GameAtlas.png", PngDeclaring(30000, 30000));
    Files files;
    files.SetResourceFolder(folder.path());
    Resources resources(files, platform->Renderer(), platform->Audio());
    LogCapture log;

    EXPECT_EQ(resources.LoadAtlas("GameAtlas"), nullptr);
    // The refused picture and the atlas that fails with it must not each add a warning.
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
