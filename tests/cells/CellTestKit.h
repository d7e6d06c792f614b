#pragma once

#include <memory>
#include <string>

#include "audio/TestClips.h"
#include "cells/Block.h"
#include "cells/BlockBase.h"
#include "cells/BlockTemplate.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "rules/BlockType.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// The start of a 64 x 64 PNG: the headless renderer reads no further than the size.
inline void WritePictureHeader(const TempFolder& folder, const std::string& name) {
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    const std::string header("\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40", 16);
    folder.Write(name, signature + header);
}

// An atlas that names every sprite the cells use, and the clips of the cell and board sounds.
inline void WriteCellResources(const TempFolder& folder) {
    std::string frames;
    auto add = [&frames](const std::string& name) {
        if (!frames.empty()) {
            frames += ",";
        }
        frames += "\"" + name + "\":{\"frame\":{\"x\":0,\"y\":0,\"w\":8,\"h\":8}}";
    };
    for (int i = 1; i <= 50; ++i) {
        add("block_icon_" + TwoDigits(i));
    }
    for (int i = 1; i <= 10; ++i) {
        add("block_icon_n_" + TwoDigits(i));
    }
    for (int i = 0; i < 8; ++i) {
        add("clear_fx_0" + std::to_string(i));
    }
    for (const char* name :
         {"block_icon_question", "ingame_block_normal", "ingame_block_back",
          "ingame_block_disable01", "select_frame", "hint_marker", "hint_glow"}) {
        add(name);
    }
    folder.Write("GameAtlas.json",
                 "{\"meta\":{\"image\":\"GameAtlas.png\"},\"frames\":{" + frames + "}}");
    WritePictureHeader(folder, "GameAtlas.png");
    WriteClip(folder, "block_input");
    WriteClip(folder, "item_hint_use");
    WriteClip(folder, "item_shuffle_use");
}

inline std::string SpriteName(const SpriteRenderer* renderer) {
    return renderer && renderer->sprite ? renderer->sprite->name : "";
}

// A normal cell turned face up must show the picture of its value: the player pairs what shows.
inline bool FaceShowsValue(const Block* cell) {
    if (!IsNormalValue(cell->shapeNum) || !cell->IsFront()) {
        return true;
    }
    return cell->shape->node()->activeSelf() &&
           SpriteName(cell->shape) == "block_icon_" + TwoDigits(cell->shapeNum);
}

// The engine with the cell resources in place and the "Block" template registered.
class CellFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resources = std::make_unique<TempFolder>();
        WriteCellResources(*resources);
        LoadCellResources();
    }
    // Into the current engine, which a test may have rebuilt for another screen.
    void LoadCellResources() {
        engine->files().SetResourceFolder(resources->path());
        ResourceManager::LoadAtlas(engine->resources());
        RegisterBlockTemplate(engine->resources());
    }
    void TearDown() override {
        ResourceManager::GameAtlas = nullptr;
        EngineFixture::TearDown();
    }

    Block* MakeCell(int value) {
        Node* node = engine->Instantiate("Block", &engine->root());
        Block* cell = node->GetComponent<Block>();
        cell->Init(value, 0, 0, {});
        return cell;
    }

    std::unique_ptr<TempFolder> resources;
};

}  // namespace velmora::testing
