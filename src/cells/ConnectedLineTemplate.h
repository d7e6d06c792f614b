#pragma once

namespace velmora {

class Resources;

// Registers the "ConnectedLine" template: the main line on the root, the highlight "sub" above it.
void RegisterConnectedLineTemplate(Resources& resources);

}  // namespace velmora
