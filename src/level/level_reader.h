#pragma once

#include <cstdint>
#include <string>

namespace tandem {

struct Entity;
struct Game;
struct ImageRegistry;
struct LevelObjects;
struct Light;
struct Marker;
struct Region;
struct World;

// Empties the World and builds the level of the file at path (a game path) line by line. True
// when the file was opened and read to its end; the World is emptied either way. Lines whose
// records do not fit the World's tables are ignored.
bool LoadLevel(Game& game, const std::string& path);

// Appends a region with the corners ordered; its id comes from the level's region counter.
Region& CreateRegion(LevelObjects& level, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Appends a light following the centre of the entity with id parentId. image is "green", "red",
// "blue", "purple" (the first four light images) or an image number. None when parentId is 0 or
// names no entity.
Light* CreateLight(World& world, LevelObjects& level, const ImageRegistry& images, double range,
                   double rad, const std::string& image, int32_t parentId);

// Appends a marker pointing at entity; image 0 stands for the green marker effect image.
Marker& CreateMarker(LevelObjects& level, const ImageRegistry& images, Entity& entity,
                     int32_t image);

}  // namespace tandem
