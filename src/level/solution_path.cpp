/*
 * Derives a solution's path from the level's file name alone, so levels of the same name in
 * different folders share one solution.
 */
#include "level/solution_path.h"

namespace tandem {

std::string SolutionPathOf(const std::string& levelPath) {
  const size_t slash = levelPath.find_last_of("\\/");
  std::string name = slash == std::string::npos ? levelPath : levelPath.substr(slash + 1);
  const std::string extension = ".lvl";
  // The ending must match in exact case; "a.LVL" gives solutions\a.LVL.rec.
  if (name.size() >= extension.size() &&
      name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
    name.resize(name.size() - extension.size());
  }
  return "solutions\\" + name + ".rec";
}

}  // namespace tandem
