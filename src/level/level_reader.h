#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "level/line_observer.h"
#include "physics/world.h"

namespace tandem {

struct Camera;
struct Entity;
class FileSystem;
struct LevelObjects;
struct Light;
struct Marker;
struct Region;
struct Triggers;
struct World;

// What a level file fills: the World, the level's objects and triggers, and the camera.
struct LevelTarget {
  const FileSystem& files;
  World& world;
  LevelObjects& level;
  Triggers& triggers;
  Camera& camera;
  int32_t effectBase;  // first effect image: the default marker is effectBase + 17
  int32_t lightBase;   // first light image: "green", "red", "blue", "purple"
  std::function<void(const std::string&)> reportError;  // shows an in-game error line
  LineObserver observeLine = nullptr;  // told about every line read, trigger files' lines too
  MessageBoxReport messageBox = nullptr;  // shows a system message box (title, text)
};

// Builds the level of the file at path (a game path) line by line into an emptied World. True
// when the file was opened and read to its end. Only regular files are read, and the level file
// with the trigger files it loads at most kMaxTextBytes in all. Lines whose records do not fit
// the World's tables are ignored; a trigger file that is missing, not a regular file or past the
// limit is reported as path + "not found".
bool ReadLevel(LevelTarget& target, const std::string& path);

// Appends a region with the corners ordered; its id comes from the level's region counter.
// nullptr, with nothing added, when the level holds kMaxRegions already.
Region* CreateRegion(LevelObjects& level, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Appends a light following the centre of the entity with id parentId. image is "green", "red",
// "blue", "purple" (the four light images from lightBase) or an image number. None when parentId
// is 0 or names no entity, or when the level holds kMaxLights.
Light* CreateLight(World& world, LevelObjects& level, int32_t lightBase, double range, double rad,
                   const std::string& image, int32_t parentId);

// Appends a marker pointing at entity; image 0 stands for the green marker effect image. None
// when the level holds kMaxMarkers.
Marker* CreateMarker(LevelObjects& level, int32_t effectBase, Entity& entity, int32_t image);

}  // namespace tandem
