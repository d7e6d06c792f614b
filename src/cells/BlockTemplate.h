#pragma once

namespace velmora {

class Resources;

// Registers the "Block" template every board cell is made from.
void RegisterBlockTemplate(Resources& resources);

}  // namespace velmora
