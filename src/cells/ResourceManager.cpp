/*
 * Loads one atlas shared by the whole program; until LoadAtlas has run and found it, each sprite
 * lookup gives null.
 */
#include "cells/ResourceManager.h"

#include "platform/core/Engine.h"

namespace velmora {

void ResourceManager::Start() {
    LoadAtlas(engine().resources());
}

void ResourceManager::LoadAtlas(Resources& resources) {
    GameAtlas = resources.LoadAtlas("GameAtlas");
}

std::shared_ptr<const Sprite> ResourceManager::GetSprite(const std::string& name) {
    return GameAtlas ? GameAtlas->GetSprite(name) : nullptr;
}

}  // namespace velmora
