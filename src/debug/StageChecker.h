#pragma once

#include <ostream>
#include <string>

namespace velmora {

class Platform;

// The stage designer's second tool. Loads the catalogue from dataFolder (a folder or an http(s)
// URL) and, for every stage, writes one line: what it holds, whether its map is legal, and how
// `runs` seeded bot plays with the real board rules went, next to its golden time and the time
// a good player would need. Then one summary line and OK or FAILED. Everything logged goes to
// err. Runs its own engine on the platform it is given (the binary gives it the headless one), so
// it must not be called while one runs. Returns 1 when a stage is illegal, a play does not
// finish, or (with 15 runs or more) a stage is re-dealt more than twice in its median play or more
// than five times in its worst; else 0.
int CheckStages(Platform& platform, const std::string& dataFolder, int runs, std::ostream& out,
                std::ostream& err);

}  // namespace velmora
