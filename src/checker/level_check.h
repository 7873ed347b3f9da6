#pragma once

#include <string>
#include <vector>

#include "checker/problem_list.h"

namespace tandem {

class FileSystem;
struct ImageRegistry;

// What the checker reads: the game's files and the image numbers the game knows.
struct LevelCheckContext {
  const FileSystem& files;
  const ImageRegistry& images;
};

// Reads the level at path (a game path) with the game's own reader and reports what an author
// would want to know: ignored and misread lines, ids used twice or naming nothing, missing or
// unplayable player bodies, unknown trigger words, wrong field counts, unknown colour and image
// names, regions no trigger uses, missing trigger files and records past a table's capacity.
// The problems come in the order of the file's lines.
std::vector<LevelProblem> CheckLevel(const LevelCheckContext& ctx, const std::string& path);

// 0 without problems, 1 with warnings only, 2 with an error.
int CheckExitCode(const std::vector<LevelProblem>& problems);

// "path:line: error: message" and, for a line, the line itself indented below it.
std::string FormatProblem(const LevelProblem& problem);

}  // namespace tandem
