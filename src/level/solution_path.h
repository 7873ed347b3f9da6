#pragma once

#include <string>

namespace tandem {

// The recorded solution of a level, an input script: solutions\<the level's file name without
// ".lvl">.rec, so levels\world_1.lvl has solutions\world_1.rec.
std::string SolutionPathOf(const std::string& levelPath);

}  // namespace tandem
