/*
 * Checks the finished pictures against the recipe they are made from and against what the game
 * needs of them. The atlas image, its frame table and the recipe are loaded on first use and
 * shared read-only, so the tests can run in any order. A test looks up a sprite's rectangle by
 * name and then either compares rectangles or reads the pixels inside, through Measure for
 * coverage and colour or Thumbnail for likeness. The last tests read files outside the atlas: the
 * likeness report, the contact sheet and the four backgrounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "asset_files.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Pads to two digits, so 7 gives "clear_fx_07" and 50 gives "block_icon_50". The names in the
// atlas must be padded the same way to be found.
std::string Numbered(const char* prefix, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
    return buf;
}

// The names game code asks the atlas for; they are an interface and must never go missing.
std::vector<std::string> NamesTheGameUses() {
    std::vector<std::string> names = {"block_icon_question",
                                      "ingame_block_normal",
                                      "ingame_block_back",
                                      "ingame_block_disable01",
                                      "select_frame",
                                      "hint_marker",
                                      "hint_glow",
                                      "line_main",
                                      "line_highlight",
                                      "ui_btn_hint",
                                      "ui_btn_hint_blocked",
                                      "ui_badge",
                                      "ui_btn_shuffle",
                                      "ui_btn_stages",
                                      "ui_btn_options",
                                      "ui_btn_close",
                                      "ui_btn_back",
                                      "ui_arrow_left",
                                      "ui_arrow_right",
                                      "ui_btn_yes",
                                      "ui_btn_no",
                                      "ui_btn_wide",
                                      "ui_toggle_on",
                                      "ui_toggle_off_mark",
                                      "ui_popup_panel",
                                      "ui_dim",
                                      "ui_white",
                                      "medal_gold",
                                      "tag_new_record",
                                      "mark_all_cleared",
                                      "mark_all_gold",
                                      "world_item_cleared",
                                      "world_item_current",
                                      "world_item_locked",
                                      "world_item_unavailable",
                                      "stage_item_cleared",
                                      "stage_item_current",
                                      "stage_item_locked",
                                      "marker_in_play",
                                      "intro_title",
                                      "intro_start_button",
                                      "intro_start_ring",
                                      "board_backing"};
    // The pictures and the numbered icons count from 1, the two runs after them from 0.
    for (int i = 1; i <= 50; ++i) {
        names.push_back(Numbered("block_icon_", i));
    }
    for (int i = 1; i <= 10; ++i) {
        names.push_back(Numbered("block_icon_n_", i));
    }
    for (int i = 0; i <= 7; ++i) {
        names.push_back(Numbered("clear_fx_", i));
    }
    for (int i = 0; i <= 3; ++i) {
        names.push_back(Numbered("navi_char_", i));
    }
    return names;
}

// A rectangle in atlas pixels with y growing downwards. x + w and y + h are the first column and
// row outside it.
struct Frame {
    int x, y, w, h;
};

// Loaded once for the whole program: the atlas is large and every test only reads it.
const json& AtlasJson() {
    static const json j = ReadJson(DataDir() / "GameAtlas.json");
    return j;
}
const Image& AtlasImage() {
    static const Image image(DataDir() / "GameAtlas.png");
    return image;
}
// The recipe comes from the assets folder, while the atlas made from it lies in the data folder.
// Comparing the two shows up an atlas that no longer fits its recipe.
const json& Recipe() {
    static const json j = ReadJson(AssetsDir() / "atlas" / "sprites.json");
    return j;
}

// at() throws when the name or a field is missing, which ends the running test, so tests that want
// a readable message ask HasFrame first.
Frame FrameOf(const std::string& name) {
    const json& f = AtlasJson().at("frames").at(name).at("frame");
    return {f.at("x").get<int>(), f.at("y").get<int>(), f.at("w").get<int>(), f.at("h").get<int>()};
}

bool HasFrame(const std::string& name) {
    return AtlasJson().at("frames").contains(name);
}

// Frames are given in pixels of the image, so a size that differs from the real PNG would mean
// that the table and the picture do not belong together.
TEST(AtlasTest, MetaDescribesThePngBesideIt) {
    const json& meta = AtlasJson().at("meta");
    EXPECT_EQ(meta.at("image"), "GameAtlas.png");
    EXPECT_EQ(meta.at("size").at("w").get<int>(), AtlasImage().Width());
    EXPECT_EQ(meta.at("size").at("h").get<int>(), AtlasImage().Height());
    EXPECT_LE(AtlasImage().Width(), 4096);
    EXPECT_LE(AtlasImage().Height(), 4096);
}

TEST(AtlasTest, TheImageIsCroppedToTheFramesItHolds) {
    int right = 0;
    int bottom = 0;
    for (const auto& [name, entry] : AtlasJson().at("frames").items()) {
        const Frame f = FrameOf(name);
        // Keeps the furthest edges over all frames. With the lowest frame at y 1400 and 100 high,
        // bottom is 1500 and the image must be 1501 high.
        right = std::max(right, f.x + f.w);
        bottom = std::max(bottom, f.y + f.h);
    }
    // One pixel of margin (the extruded edge) below the lowest frame, nothing more.
    EXPECT_EQ(AtlasImage().Height(), bottom + 1);
    // The width is held less tightly than the height: some frame only has to reach past the
    // middle, as otherwise half the width would do.
    EXPECT_GT(right, AtlasImage().Width() / 2) << "a narrower atlas would hold the frames";
}

// A name must be in both places: in the recipe, or the next atlas would lack it, and in the atlas,
// or the game would not find it now. EXPECT lets the loop go on, so one run reports all the
// missing names.
TEST(AtlasTest, EveryNameTheGameUsesIsListedInTheRecipeAndTheAtlas) {
    std::set<std::string> listed;
    for (const json& s : Recipe().at("sprites")) {
        listed.insert(s.at("name").get<std::string>());
    }
    for (const std::string& name : NamesTheGameUses()) {
        EXPECT_TRUE(listed.contains(name)) << name << " is not in sprites.json";
        EXPECT_TRUE(HasFrame(name)) << name << " is not in GameAtlas.json";
    }
}

TEST(AtlasTest, EveryRecipeSpriteHasAFrameOfItsSizeInsideTheImage) {
    for (const json& s : Recipe().at("sprites")) {
        const std::string name = s.at("name").get<std::string>();
        // ASSERT stops here because FrameOf would throw for a missing name.
        ASSERT_TRUE(HasFrame(name)) << name;
        const Frame f = FrameOf(name);
        EXPECT_EQ(f.w, s.at("w").get<int>()) << name;
        EXPECT_EQ(f.h, s.at("h").get<int>()) << name;
        EXPECT_GE(f.x, 0) << name;
        EXPECT_GE(f.y, 0) << name;
        EXPECT_LE(f.x + f.w, AtlasImage().Width()) << name;
        EXPECT_LE(f.y + f.h, AtlasImage().Height()) << name;
    }
    // Every recipe sprite was found above, so as long as names in the recipe do not repeat, equal
    // counts mean that the atlas holds no frame the recipe does not know.
    EXPECT_EQ(AtlasJson().at("frames").size(), Recipe().at("sprites").size());
}

TEST(AtlasTest, FramesDoNotOverlap) {
    std::vector<std::pair<std::string, Frame>> frames;
    for (const auto& [name, entry] : AtlasJson().at("frames").items()) {
        frames.emplace_back(name, FrameOf(name));
    }
    // Takes each pair once by starting j after i.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const Frame& a = frames[i].second;
            const Frame& b = frames[j].second;
            // Two frames are apart when one ends before the other begins, across or down. Touching
            // is allowed: a frame at x 0 that is 10 wide and another at x 10 share no pixel.
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << frames[i].first << " overlaps " << frames[j].first;
        }
    }
}

TEST(AtlasTest, NineSlicePanelsHaveBordersThatLeaveAMiddle) {
    // These two must have a border. For other frames it is optional, but where there is one it has
    // to pass the same check below.
    for (const char* name : {"ui_popup_panel", "board_backing"}) {
        ASSERT_TRUE(AtlasJson().at("frames").at(name).contains("border")) << name;
    }
    for (const auto& [name, entry] : AtlasJson().at("frames").items()) {
        if (!entry.contains("border")) {
            continue;
        }
        const json& b = entry.at("border");
        const Frame f = FrameOf(name);
        // Strictly less, so that at least one column and one row are left to stretch. In a frame
        // 40 wide, borders of 20 and 20 fail, while 19 and 20 leave one column.
        EXPECT_LT(b.at("l").get<int>() + b.at("r").get<int>(), f.w) << name;
        EXPECT_LT(b.at("t").get<int>() + b.at("b").get<int>(), f.h) << name;
    }
}

struct Coverage {
    double opaqueShare;         // pixels with alpha above 0.5
    double minChannelOfOpaque;  // darkest channel among nearly opaque pixels, as a mean
    double saturation;          // mean (max - min) channel over opaque pixels
    // The mean of 0.3 r + 0.59 g + 0.11 b over the pixels with alpha above 0.5. The weights add up
    // to 1, so white gives 1 and black 0.
    double luminance;
};

// Walks the frame once with two alpha limits. Above 0.5 a pixel counts towards share, saturation
// and luminance. Only above 0.95 does it count towards the darkest channel, so that soft edges do
// not spoil the test for white.
Coverage Measure(const Image& img, const Frame& f) {
    double opaque = 0, minChannel = 0, saturation = 0, luminance = 0, solid = 0;
    for (int y = f.y; y < f.y + f.h; ++y) {
        for (int x = f.x; x < f.x + f.w; ++x) {
            const Pixel p = img.At(x, y);
            if (p.a > 0.5) {
                opaque += 1;
                saturation += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
                luminance += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
            }
            if (p.a > 0.95) {
                solid += 1;
                minChannel += std::min({p.r, p.g, p.b});
            }
        }
    }
    const double area = static_cast<double>(f.w) * f.h;
    // Each mean has its own divisor, and a frame without such pixels gives 0 instead of dividing
    // by zero. An empty sprite therefore fails the checks that ask for more than some value.
    return {opaque / area, solid > 0 ? minChannel / solid : 0, opaque > 0 ? saturation / opaque : 0,
            opaque > 0 ? luminance / opaque : 0};
}

// Sprites the game tints must be drawn in white (or nearly so) or the tint comes out wrong.
TEST(AtlasTest, TintedSpritesAreWhiteWhereTheyAreSolid) {
    std::vector<std::string> tinted = {"select_frame",    "ui_dim",         "ui_white",
                                       "line_main",       "line_highlight", "block_icon_question",
                                       "intro_start_ring"};
    for (int i = 1; i <= 10; ++i) {
        tinted.push_back(Numbered("block_icon_n_", i));
    }
    for (const std::string& name : tinted) {
        const Coverage c = Measure(AtlasImage(), FrameOf(name));
        // The darkest channel must be high, which rules out strong colours as well as greys: a
        // pure yellow has a blue of 0 and would fail although it is bright.
        EXPECT_GT(c.minChannelOfOpaque, 0.85) << name << " is not white";
    }
    // These two must fill their frame without a gap. The share is a quotient of whole counts, so
    // exactly 1.0 can be reached.
    EXPECT_DOUBLE_EQ(Measure(AtlasImage(), FrameOf("ui_white")).opaqueShare, 1.0);
    EXPECT_DOUBLE_EQ(Measure(AtlasImage(), FrameOf("ui_dim")).opaqueShare, 1.0);
}

TEST(AtlasTest, FrontTileIsLightSoTheFacesCanTintIt) {
    // High luminance with hardly any saturation means a nearly neutral light tile, so a tint keeps
    // its own hue. The share makes sure that the tile fills most of its cell.
    const Coverage c = Measure(AtlasImage(), FrameOf("ingame_block_normal"));
    EXPECT_GT(c.opaqueShare, 0.8);
    EXPECT_GT(c.luminance, 0.85);
    EXPECT_LT(c.saturation, 0.08);
}

// Each picture must fill its cell; as a set they are colour pictures, though a few (panda,
// football) are rightly black and white.
TEST(AtlasTest, PicturesAreColourPicturesThatFillTheirCell) {
    double saturation = 0;
    for (int i = 1; i <= 50; ++i) {
        const std::string name = Numbered("block_icon_", i);
        const Coverage c = Measure(AtlasImage(), FrameOf(name));
        EXPECT_GT(c.opaqueShare, 0.15) << name << " is too small or empty";
        // Saturation is summed and judged only as a mean over the 50 pictures. One picture with
        // none at all passes if the other 49 average a little over 0.255.
        saturation += c.saturation;
    }
    EXPECT_GT(saturation / 50, 0.25);
}

// An 8 x 8 colour thumbnail; two pictures whose thumbnails are close would be hard to tell
// apart on a small tile.
std::vector<double> Thumbnail(const Image& img, const Frame& f) {
    constexpr int kCells = 8;
    // Three sums for each of the 64 cells, 192 values in all, with red, green and blue side by
    // side.
    std::vector<double> t(kCells * kCells * 3, 0.0);
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            const Pixel p = img.At(f.x + x, f.y + y);
            // Multiplies before dividing, since y / f.h in whole numbers would be 0. In a 100 x
            // 100 frame the pixel x 99, y 37 lies in column 7 and row 2, so cell 23, and its red
            // goes to t[69]. The result stays below 64 because x and y stay below the frame's
            // size.
            const int cell = (y * kCells / f.h) * kCells + (x * kCells / f.w);
            // Over a white tile, like the game shows them.
            t[cell * 3] += p.r * p.a + (1 - p.a);
            t[cell * 3 + 1] += p.g * p.a + (1 - p.a);
            t[cell * 3 + 2] += p.b * p.a + (1 - p.a);
        }
    }
    // The average number of pixels in a cell, 156.25 for a 100 x 100 frame. It need not be whole,
    // as cells differ by a row or column when the size does not divide by 8.
    const double perCell = static_cast<double>(f.w) * f.h / (kCells * kCells);
    for (double& v : t) {
        v /= perCell;
    }
    return t;
}

TEST(AtlasTest, NoTwoPicturesLookAlike) {
    std::vector<std::vector<double>> thumbs;
    for (int i = 1; i <= 50; ++i) {
        thumbs.push_back(Thumbnail(AtlasImage(), FrameOf(Numbered("block_icon_", i))));
    }
    for (int a = 0; a < 50; ++a) {
        for (int b = a + 1; b < 50; ++b) {
            double sum = 0;
            // Both thumbnails have 192 values whatever their frames' sizes, so one index serves
            // both. The mean difference must exceed 0.05 on a scale of 0 to 1, which is a sum
            // above 9.6.
            for (std::size_t k = 0; k < thumbs[a].size(); ++k) {
                sum += std::abs(thumbs[a][k] - thumbs[b][k]);
            }
            EXPECT_GT(sum / thumbs[a].size(), 0.05)
                << Numbered("block_icon_", a + 1) << " looks like "
                << Numbered("block_icon_", b + 1);
        }
    }
}

// The first picture of the burst must show something and the last almost nothing, so that little
// is left to vanish when the sequence ends.
TEST(AtlasTest, RemovalBurstEndsAlmostEmpty) {
    const Coverage first = Measure(AtlasImage(), FrameOf("clear_fx_00"));
    const Coverage last = Measure(AtlasImage(), FrameOf("clear_fx_07"));
    EXPECT_GT(first.opaqueShare, 0.05);
    EXPECT_LT(last.opaqueShare, 0.01);
}

// At the smallest tile even the two pictures that look most alike stay apart: the generator's
// report lists the closest pairs, closest first.
TEST(AtlasTest, PicturesStayApartOnTheSmallestTile) {
    // Mean delta E over the tile's coarse grid; the plain pictures on white came to about 4.
    constexpr double kFloor = 7.0;
    // The distances are read from the report and not worked out again here, so the report has to
    // be made anew whenever the pictures change.
    const nlohmann::json report = ReadJson(DataDir() / "preview" / "picture_likeness.json");
    EXPECT_EQ(report.at("tile"), 57);
    const nlohmann::json& closest = report.at("closest");
    // Ten pairs are asked for, and the ASSERT also guards the reading of closest[0] below.
    ASSERT_GE(closest.size(), 10u);
    // Distances may not fall from one entry to the next. Once that holds, the first entry is the
    // smallest, and checking it alone against the floor covers the whole list.
    double previous = 0;
    for (const nlohmann::json& pair : closest) {
        const double distance = pair.at("distance").get<double>();
        EXPECT_GE(distance, previous) << "closest first";
        previous = distance;
        EXPECT_NE(pair.at("a"), pair.at("b"));
    }
    EXPECT_GE(closest[0].at("distance").get<double>(), kFloor)
        << closest[0].at("a") << " and " << closest[0].at("b") << " look alike";
}

TEST(ContactSheetTest, ExistsAndIsAPicture) {
    const Image sheet(DataDir() / "preview" / "atlas_contact_sheet.png");
    EXPECT_GT(sheet.Width(), 800);
    EXPECT_GT(sheet.Height(), 800);
    // Under the sprites, the band of pictures at the smallest tile size on the board's backing.
    const Pixel backing = sheet.At(4, sheet.Height() - 4);
    // Sampled four pixels in from the lower left corner. With 8-bit channels, 0.92 give or take
    // 0.01 accepts the values 233 to 237.
    EXPECT_NEAR(backing.r, 0.92, 0.01);
    EXPECT_NEAR(backing.g, 0.92, 0.01);
}

TEST(BackgroundTest, FourPortraitPicturesThatDifferInColour) {
    std::vector<Pixel> means;
    for (int i = 0; i < 4; ++i) {
        const Image bg(DataDir() / ("bg_" + std::to_string(i) + ".png"));
        // The size is asserted first because the loops below walk a fixed 720 x 1280.
        ASSERT_EQ(bg.Width(), 720);
        ASSERT_EQ(bg.Height(), 1280);
        Pixel m{0, 0, 0, 0};
        int n = 0;
        // Every 16th pixel both ways gives 80 rows of 45, or 3600 samples, enough for a mean
        // colour without reading the whole picture. The check for holes looks at the same samples.
        for (int y = 0; y < 1280; y += 16) {
            for (int x = 0; x < 720; x += 16) {
                const Pixel p = bg.At(x, y);
                EXPECT_DOUBLE_EQ(p.a, 1.0) << "bg_" << i << " has holes";
                m.r += p.r;
                m.g += p.g;
                m.b += p.b;
                ++n;
            }
        }
        means.push_back({m.r / n, m.g / n, m.b / n, 1});
        // Calm: mid to light, so that tiles and dark text both stay readable.
        const double lum = 0.3 * means.back().r + 0.59 * means.back().g + 0.11 * means.back().b;
        EXPECT_GT(lum, 0.4) << "bg_" << i;
        EXPECT_LT(lum, 0.9) << "bg_" << i;
    }
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            // Adds up the differences of the three mean channels, so the largest possible value is
            // 3. Means that lie 0.04 apart in each channel give 0.12 and pass, while 0.03 in each
            // gives 0.09 and fails.
            const double d = std::abs(means[a].r - means[b].r) + std::abs(means[a].g - means[b].g) +
                             std::abs(means[a].b - means[b].b);
            EXPECT_GT(d, 0.1) << "bg_" << a << " and bg_" << b << " have the same palette";
        }
    }
}

}  // namespace
}  // namespace assets_test
