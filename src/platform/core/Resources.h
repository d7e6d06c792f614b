#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Audio.h"
#include "platform/core/Sprite.h"

namespace velmora {

class AudioBackend;
class Files;
class Node;
class RenderBackend;

// Packaged resources by name: the sprite atlas, single pictures, sound clips and templates.
// Everything loaded is kept for the rest of the run; a miss is remembered too.
class Resources {
  public:
    using TemplateBuilder = std::function<std::unique_ptr<Node>()>;

    Resources(const Files& files, RenderBackend& renderer, AudioBackend& audio);

    // "GameAtlas" reads GameAtlas.json (a "frames" list) and the picture it names.
    std::shared_ptr<const SpriteAtlas> LoadAtlas(const std::string& name);
    // A whole picture as one sprite ("bg_0" reads bg_0.png).
    std::shared_ptr<const Sprite> LoadPicture(const std::string& name);
    // "Sound/block_input" reads Sound/block_input.mp3, .ogg or .wav.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name);

    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    // The builder itself, for callers that keep it; empty when the name is unknown.
    TemplateBuilder GetTemplate(const std::string& name) const;
    // A new copy of the template, not yet in the scene; nothing when the name is unknown.
    std::unique_ptr<Node> BuildTemplate(const std::string& name) const;

  private:
    const Files& files_;
    RenderBackend& renderer_;
    AudioBackend& audio_;
    std::map<std::string, std::shared_ptr<const SpriteAtlas>> atlases_;
    std::map<std::string, std::shared_ptr<const Sprite>> pictures_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::map<std::string, TemplateBuilder> templates_;
};

}  // namespace velmora
