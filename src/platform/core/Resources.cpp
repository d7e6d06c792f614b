/*
 * Turns resource names into shared atlases, pictures and clips: each name is looked up in its map
 * first, and only an unknown one goes to the file, render or audio side. The outcome is stored
 * whether it worked or not, so a failed name gives null from then on without another attempt or
 * another warning. Templates take a separate path: they are registered as builder functions, and
 * each build calls the function anew. The three back ends are held by reference and must outlive
 * this object.
 */
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include "platform/core/Backend.h"
#include "platform/core/Files.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace velmora {

Resources::Resources(const Files& files, RenderBackend& renderer, AudioBackend& audio)
    : files_(files), renderer_(renderer), audio_(audio) {}

namespace {

// The four numbers of "frame" are required: at() throws when one is missing, and LoadAtlas catches
// that and gives up the whole atlas. The border is optional, and a side it leaves out counts as 0.
std::shared_ptr<Sprite> ReadFrame(const std::string& name, const nlohmann::json& entry,
                                  int texture) {
    const auto& frame = entry.at("frame");
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->source = {frame.at("x").get<float>(), frame.at("y").get<float>(),
                      frame.at("w").get<float>(), frame.at("h").get<float>()};
    if (entry.contains("border")) {
        const auto& border = entry.at("border");
        sprite->border = {border.value("l", 0.0f), border.value("t", 0.0f), border.value("r", 0.0f),
                          border.value("b", 0.0f)};
    }
    return sprite;
}

}  // namespace

std::shared_ptr<const SpriteAtlas> Resources::LoadAtlas(const std::string& name) {
    if (auto found = atlases_.find(name); found != atlases_.end()) {
        return found->second;
    }
    std::shared_ptr<SpriteAtlas> atlas;
    // The shipped description holds some tens of kilobytes.
    constexpr std::size_t kMaxDescriptionBytes = 4 * 1024 * 1024;
    const std::string path = files_.ResourcePath(name + ".json");
    auto text = Files::ReadText(path, kMaxDescriptionBytes);
    try {
        if (!text) {
            throw std::runtime_error("missing");
        }
        // Tested before parsing, so that an oversized text never reaches the JSON parser.
        if (text->size() > kMaxDescriptionBytes) {
            throw std::runtime_error(Files::TooLarge(path, kMaxDescriptionBytes));
        }
        auto json = ParseJson(*text);
        // "meta" must be there, but its "image" may be left out: the atlas "GameAtlas" then takes
        // GameAtlas.png.
        std::string image = json.at("meta").value("image", name + ".png");
        int width = 0;
        int height = 0;
        // Comes before the frames are read because every sprite carries the texture's id.
        int texture = renderer_.LoadTexture(files_.ResourcePath(image), width, height);
        // Without its picture every sprite would draw as a plain block of its tint.
        if (texture < 0) {
            throw std::runtime_error("its picture " + image + " cannot be loaded");
        }
        atlas = std::make_shared<SpriteAtlas>();
        atlas->name = name;
        atlas->texture = texture;
        for (const auto& [spriteName, entry] : json.at("frames").items()) {
            atlas->sprites[spriteName] = ReadFrame(spriteName, entry, texture);
        }
    } catch (const std::exception& error) {
        // Catches the errors thrown above as well as those of the JSON library, which derive from
        // std::exception. A half-filled atlas is dropped, so callers get all of its sprites or
        // null.
        LogWarning("sprite atlas " + name + " cannot be loaded: " + error.what());
        atlas = nullptr;
    }
    atlases_[name] = atlas;
    return atlas;
}

std::shared_ptr<const Sprite> Resources::LoadPicture(const std::string& name) {
    if (auto found = pictures_.find(name); found != pictures_.end()) {
        return found->second;
    }
    int width = 0;
    int height = 0;
    // Photo-like pictures may ship as JPEG (the web build's backgrounds); a PNG wins.
    std::string path = files_.ResourcePath(name + ".png");
    // The JPEG is taken only when it exists and the PNG does not. With neither there, the path
    // stays the PNG's.
    if (const std::string jpeg = files_.ResourcePath(name + ".jpg");
        !Files::Exists(path) && Files::Exists(jpeg)) {
        path = jpeg;
    }
    int texture = renderer_.LoadTexture(path, width, height);
    std::shared_ptr<Sprite> sprite;
    if (texture >= 0) {
        sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->texture = texture;
        // The size filled in by LoadTexture makes the sprite cover the whole picture.
        sprite->source = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    } else {
        LogWarning("picture " + name + " cannot be loaded");
    }
    pictures_[name] = sprite;
    return sprite;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& name) {
    if (auto found = clips_.find(name); found != clips_.end()) {
        return found->second;
    }
    std::shared_ptr<AudioClip> clip;
    // The first file that loads wins, in this order. One that exists but is refused (a negative
    // id) does not end the search: after a bad .mp3 the .ogg is still tried.
    for (const char* extension : {".mp3", ".ogg", ".wav"}) {
        std::string path = files_.ResourcePath(name + extension);
        if (!Files::Exists(path)) {
            continue;
        }
        double length = 0;
        int id = audio_.LoadClip(path, length);
        if (id >= 0) {
            clip = std::make_shared<AudioClip>(AudioClip{name, id, length});
            break;
        }
    }
    clips_[name] = clip;
    return clip;
}

// Registering a name again replaces its builder; copies handed out earlier by GetTemplate keep the
// old one.
void Resources::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    templates_[name] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& name) const {
    return templates_.count(name) > 0;
}

Resources::TemplateBuilder Resources::GetTemplate(const std::string& name) const {
    auto found = templates_.find(name);
    return found == templates_.end() ? TemplateBuilder() : found->second;
}

std::unique_ptr<Node> Resources::BuildTemplate(const std::string& name) const {
    auto found = templates_.find(name);
    if (found == templates_.end()) {
        return nullptr;
    }
    return found->second();
}

}  // namespace velmora
