#pragma once

namespace velmora {

// Registers the "Block" template every board cell is made from.
void RegisterBlockTemplate();

}  // namespace velmora
