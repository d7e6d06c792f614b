#pragma once

#include <ostream>
#include <string>

namespace velmora {

// The stage designer's view of the catalogue: one JSON object per stage and line, then a summary
// line {"MaxWorld":N,"Stages":M}. Everything the loading logs goes to err. Needs no window and no
// engine; must not be called while an engine runs. Returns the exit code.
int ListStages(const std::string& dataFolder, std::ostream& out, std::ostream& err);

}  // namespace velmora
