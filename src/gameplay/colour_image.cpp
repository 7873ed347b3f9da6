/*
 * Maps colour names to image numbers by their place in one table, which the name check and the
 * listing share.
 */
#include "gameplay/colour_image.h"

#include <array>

#include "physics/world.h"

namespace tandem {

namespace {

// The order is the mapping: "red" at index 0 is image 28 and "gray" at index 14 is 42, so
// reordering changes the images.
constexpr std::array<const char*, 15> kColors = {
    "red",    "green", "blue",   "black",  "white", "lightblue", "pink", "mudd",
    "yellow", "sky",   "purple", "orange", "grass", "bluegrass", "gray"};

}  // namespace

int ColorImage(const std::string& name, Random& random) {
  if (name == "random") return 28 + random(14);
  for (size_t k = 0; k < kColors.size(); ++k) {
    if (name == kColors[k]) return 28 + static_cast<int>(k);
  }
  return 33;
}

bool IsColourName(const std::string& name) {
  if (name == "random") return true;
  for (const char* colour : kColors) {
    if (name == colour) return true;
  }
  return false;
}

std::span<const char* const> ColourNames() { return kColors; }

}  // namespace tandem
