#include "gameplay/colour_image.h"

#include <array>

#include "physics/world.h"

namespace tandem {

int ColorImage(const std::string& name, Random& random) {
  static constexpr std::array<const char*, 15> kColors = {
      "red",    "green", "blue",   "black",  "white", "lightblue", "pink", "mudd",
      "yellow", "sky",   "purple", "orange", "grass", "bluegrass", "gray"};
  if (name == "random") return 28 + random(14);
  for (size_t k = 0; k < kColors.size(); ++k) {
    if (name == kColors[k]) return 28 + static_cast<int>(k);
  }
  return 33;
}

}  // namespace tandem
