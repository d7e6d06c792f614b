// atlasgen: draws every sprite named in the recipe and packs them into GameAtlas.png with its
// frame list GameAtlas.json, plus a contact sheet for people to look at.
//
// usage: atlasgen SPRITES_JSON EMOJI_FONT REGULAR_FONT BOLD_FONT OUT_DIR
#include <cstring>
#include <iostream>
#include <optional>
#include <set>

#include "app_icons.h"
#include "contact_sheet.h"
#include "likeness.h"
#include "pack.h"
#include "painters.h"
#include "velmora_tools/cairo_util.h"

namespace {

using vtools::Json;
using vtools::ToolError;

// ExtrudeEdges writes one pixel beyond each side of a sprite, so neighbours need two pixels
// between them. With less, one sprite's border would overwrite the other's.
constexpr int kPadding = 2;
constexpr int kMaxAtlasSide = 4096;
// The pictures are compared on the tile the board draws them on.
constexpr const char* kTileSprite = "ingame_block_normal";
// Limits only the JSON report; the contact sheet is handed the full list of pairs.
constexpr std::size_t kReportedPairs = 12;

// `surface` stays empty until Draw fills it. It is a unique_ptr, so a Sprite can be moved but not
// copied.
struct Sprite {
    std::string name;
    int w = 0;
    int h = 0;
    Json recipe;
    vtools::Surface surface;
};

// Maps a recipe's "kind" to its painter, built once on first use. ReadSprites checks kinds against
// it, Draw calls through it and the app icons get the same table.
const std::map<std::string, atlas::Painter>& Painters() {
    static const std::map<std::string, atlas::Painter> painters = [] {
        std::map<std::string, atlas::Painter> p;
        atlas::AddTilePainters(p);
        atlas::AddUiPainters(p);
        atlas::AddMarkPainters(p);
        return p;
    }();
    return painters;
}

// Checks the whole list before anything is drawn. A missing field throws from `at`, and the rest
// of the program can rely on a known kind, a positive size and a unique name.
std::vector<Sprite> ReadSprites(const Json& recipe) {
    std::vector<Sprite> sprites;
    std::set<std::string> seen;
    for (const Json& entry : recipe.at("sprites")) {
        Sprite s;
        s.name = entry.at("name").get<std::string>();
        s.w = entry.at("w").get<int>();
        s.h = entry.at("h").get<int>();
        const std::string kind = entry.at("kind").get<std::string>();
        // Names must be unique because WriteAtlas finds sprites by name and uses the name as the
        // key of the frame list.
        if (!seen.insert(s.name).second) {
            throw ToolError("sprite " + s.name + " is listed twice");
        }
        if (s.w <= 0 || s.h <= 0) {
            throw ToolError("sprite " + s.name + " has no size");
        }
        if (!Painters().contains(kind)) {
            throw ToolError("sprite " + s.name + " has unknown kind " + kind);
        }
        // The entire entry is kept, since painters read their own extra fields from it and
        // FrameEntry looks for a border.
        s.recipe = entry;
        sprites.push_back(std::move(s));
    }
    if (sprites.empty()) {
        throw ToolError("the recipe lists no sprites");
    }
    return sprites;
}

void Draw(Sprite& sprite, const atlas::Fonts& fonts) {
    sprite.surface = vtools::MakeSurface(sprite.w, sprite.h);
    vtools::Context cr = vtools::MakeContext(sprite.surface);
    const atlas::Canvas canvas{cr.get(), sprite.w, sprite.h, sprite.recipe, fonts};
    // Errors from a painter are thrown again with the sprite's name in front, so the message says
    // which recipe entry to mend.
    try {
        Painters().at(sprite.recipe.at("kind").get<std::string>())(canvas);
    } catch (const std::exception& e) {
        throw ToolError("sprite " + sprite.name + ": " + e.what());
    }
    // cairo does not throw: after an error the context ignores further drawing and just remembers
    // the status, so it has to be asked for here.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        throw ToolError("sprite " + sprite.name + ": " +
                        cairo_status_to_string(cairo_status(cr.get())));
    }
}

// Copies a sprite's outermost pixels one pixel outwards, so that linear filtering at the edge of
// a stretched sprite samples its own colour instead of the empty padding.
void ExtrudeEdges(cairo_surface_t* atlas, const atlas::PackItem& item) {
    // Pixels are changed behind cairo's back below, so pending drawing is flushed first and the
    // surface is marked dirty at the end.
    cairo_surface_flush(atlas);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(atlas));
    // cairo gives the stride in bytes, while `px` counts 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(atlas) / 4;
    auto at = [&](int x, int y) -> std::uint32_t& { return px[y * stride + x]; };
    for (int x = item.x; x < item.x + item.w; ++x) {
        at(x, item.y - 1) = at(x, item.y);
        at(x, item.y + item.h) = at(x, item.y + item.h - 1);
    }
    // Runs one row past the top and bottom so that the corners are filled from the rows just
    // copied. For a 4 x 3 sprite at (1, 1), pixel (0, 0) takes (1, 0), which the loop above took
    // from (1, 1). The order of the two loops therefore matters, and the item needs a free pixel
    // on each side.
    for (int y = item.y - 1; y <= item.y + item.h; ++y) {
        at(item.x - 1, y) = at(item.x, y);
        at(item.x + item.w, y) = at(item.x + item.w - 1, y);
    }
    cairo_surface_mark_dirty(atlas);
}

// Sprites are packed upright and whole, so the source size equals the frame size and the offset is
// zero. A border is optional, but one that lacks any of its four sides throws.
Json FrameEntry(const atlas::PackItem& item, const Json& recipe) {
    Json frame = {{"frame", {{"x", item.x}, {"y", item.y}, {"w", item.w}, {"h", item.h}}},
                  {"rotated", false},
                  {"trimmed", false},
                  {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", item.w}, {"h", item.h}}},
                  {"sourceSize", {{"w", item.w}, {"h", item.h}}}};
    if (recipe.contains("border")) {
        const Json& b = recipe.at("border");
        frame["border"] = {{"l", b.at("l")}, {"t", b.at("t")}, {"r", b.at("r")}, {"b", b.at("b")}};
    }
    return frame;
}

void WriteAtlas(std::vector<Sprite>& sprites, const std::filesystem::path& outDir) {
    std::vector<atlas::PackItem> items;
    for (const Sprite& s : sprites) {
        items.push_back({s.name, s.w, s.h, 0, 0});
    }
    // Pack sorts the items as well as placing them, so they no longer line up with `sprites` by
    // index and are matched by name below.
    const atlas::PackResult size = atlas::Pack(items, kPadding, kMaxAtlasSide);
    vtools::Surface image = vtools::MakeSurface(size.width, size.height);
    Json frames = Json::object();
    {
        vtools::Context cr = vtools::MakeContext(image);
        // SOURCE copies colour and alpha as they are instead of blending them with what the atlas
        // already holds.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        for (const atlas::PackItem& item : items) {
            const auto sprite = std::find_if(sprites.begin(), sprites.end(),
                                             [&](const Sprite& s) { return s.name == item.name; });
            // The offset puts the sprite's own (0, 0) at the item's corner, and the rectangle
            // limits the copy to its area.
            cairo_set_source_surface(cr.get(), sprite->surface.get(), item.x, item.y);
            cairo_rectangle(cr.get(), item.x, item.y, item.w, item.h);
            cairo_fill(cr.get());
            cairo_surface_flush(image.get());
            ExtrudeEdges(image.get(), item);
            // The JSON object keeps its keys sorted, so the frame list comes out in name order,
            // not packing order.
            frames[item.name] = FrameEntry(item, sprite->recipe);
        }
    }
    vtools::WritePng(image, outDir / "GameAtlas.png");
    const Json atlasJson = {{"frames", frames},
                            {"meta",
                             {{"app", "velmora atlasgen"},
                              {"image", "GameAtlas.png"},
                              {"format", "RGBA8888"},
                              {"size", {{"w", size.width}, {"h", size.height}}},
                              {"scale", "1"}}}};
    vtools::WriteTextFile(outDir / "GameAtlas.json", atlasJson.dump(1) + "\n");
}

// All sprites are read and drawn before WriteAtlas writes the first output, so a bad recipe or a
// failing painter stops the run with no atlas written.
void Run(int argc, char** argv) {
    if (argc != 6) {
        throw ToolError("usage: atlasgen SPRITES_JSON EMOJI_FONT REGULAR_FONT BOLD_FONT OUT_DIR");
    }
    const Json recipe = vtools::LoadJson(argv[1]);
    const vtools::Font emoji(argv[2], FT_LOAD_COLOR);
    const vtools::Font regular(argv[3], FT_LOAD_NO_HINTING);
    const vtools::Font bold(argv[4], FT_LOAD_NO_HINTING);
    const std::filesystem::path outDir = argv[5];
    // Fonts holds references, so the three fonts above must outlive each use of it.
    const atlas::Fonts fonts{emoji, regular, bold};
    std::vector<Sprite> sprites = ReadSprites(recipe);
    for (Sprite& s : sprites) {
        Draw(s, fonts);
    }
    WriteAtlas(sprites, outDir);
    atlas::WriteAppIcons(Painters(), recipe, fonts, outDir / "icons");
    std::vector<atlas::NamedSprite> preview;
    std::vector<atlas::NamedSprite> pictures;
    std::optional<atlas::NamedSprite> tile;
    for (const Sprite& s : sprites) {
        // The preview entries point at the surfaces inside `sprites`, so that vector must not
        // grow, shrink or be reordered from here on.
        preview.push_back({s.name, &s.surface});
        if (s.recipe.at("kind") == "emoji") {
            pictures.push_back(preview.back());
        }
        if (s.name == kTileSprite) {
            tile = preview.back();
        }
    }
    std::vector<atlas::Likeness> likeness;
    // Without the tile sprite or any emoji picture there is nothing to compare: no report is
    // written, and the contact sheet still gets made with an empty list.
    if (tile && !pictures.empty()) {
        likeness = atlas::CompareAtSmallestSize(*tile, pictures);
        atlas::WriteLikenessReport(likeness, kReportedPairs,
                                   outDir / "preview" / "picture_likeness.json");
    }
    // A null tile tells the contact sheet that the recipe has no sprite named kTileSprite.
    atlas::WriteContactSheet(preview, tile ? &*tile : nullptr, pictures, likeness, regular,
                             outDir / "preview" / "atlas_contact_sheet.png");
}

}  // namespace

int main(int argc, char** argv) {
    // Exceptions thrown in Run end up in RunTool, which prints one line and returns the exit code.
    return vtools::RunTool("atlasgen", [&] { Run(argc, argv); });
}
