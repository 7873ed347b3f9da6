#pragma once

#include <string>

namespace tandem {

struct Camera;
class FileSystem;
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

// Writes LevelText to a game path; false when the file cannot be written.
bool SaveLevel(const FileSystem& files, const LevelSource& source, const std::string& path);

}  // namespace tandem
