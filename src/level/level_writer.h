#pragma once

#include <string>

#include "platform/file_system.h"

namespace tandem {

struct Camera;
struct LevelObjects;
struct Triggers;
struct World;

// What a level file records: the World, the level's objects and triggers, and the camera.
struct LevelSource {
  const World& world;
  const LevelObjects& level;
  const Triggers& triggers;
  const Camera& camera;
};

// The loaded level in the canonical layout: sections for entities, particles, constraints,
// half-spaces, water spaces, liquid boxes, lights, markers, portals, regions, triggers and the
// camera, every line ended by CR LF.
std::string LevelText(const LevelSource& source);

// Writes LevelText to a game path, refusing (kTooLarge) a text larger than the reader takes, so
// that a save always loads again; the old file stays unless the new one was written whole.
WriteResult SaveLevel(const FileSystem& files, const LevelSource& source, const std::string& path);
// Writes a level text to a game path as SaveLevel does.
WriteResult SaveLevelText(const FileSystem& files, const std::string& text, const std::string& path);

}  // namespace tandem
