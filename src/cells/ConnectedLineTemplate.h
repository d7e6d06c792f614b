#pragma once

namespace velmora {

// Registers the "ConnectedLine" template: the main line on the root, the highlight "sub" above it.
void RegisterConnectedLineTemplate();

}  // namespace velmora
