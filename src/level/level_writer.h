#pragma once

#include <string>

namespace tandem {

struct Game;

// The loaded level in the canonical layout: sections for entities, particles, constraints,
// half-spaces, water spaces, liquid boxes, lights, markers, portals, regions, triggers and the
// camera, every line ended by CR LF.
std::string LevelText(Game& game);

// Writes LevelText to a game path; false when the file cannot be written.
bool SaveLevel(Game& game, const std::string& path);

}  // namespace tandem
