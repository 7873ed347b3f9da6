#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/colour_image.h"

namespace tandem {

class Platform;
class Random;

struct ImageEntry {
  std::string name;
  int16_t image = 0;
  int16_t alpha = 255;
};

// Names of bodies to image numbers, and the base numbers of the image groups.
struct ImageRegistry {
  std::vector<ImageEntry> imageRegistry;
  int16_t foundAlpha = 255;
  int32_t effectBase = 50;
  int32_t lightBase = 100;
  int32_t guiBase = 150;
  int32_t nextCaptureImage = 174;
  int32_t guiScreenWidth = 0;
  int32_t guiScreenHeight = 0;
};

// The toolkit's images, counted from `ImageRegistry::guiBase` in the order LoadGuiImages loads
// them.
enum GuiImage : int {
  kGuiFill = 0,
  kGuiClose = 1,
  kGuiMinimise = 2,
  kGuiCorner = 3,
  kGuiEdge = 4,
  kGuiResize = 5,
  kGuiBlank = 6,
  kGuiButtonFill = 7,
  kGuiButtonCorner = 8,
  kGuiButtonEdge = 9,
  kGuiMaximise = 10,
  kGuiTrackFill = 12,
  kGuiTrackCorner = 13,
  kGuiTrackEdge = 14,
  kGuiTrackGroove = 15,
  kGuiTrackKnob = 16,
  kGuiAreaFill = 17,
  kGuiAreaCorner = 18,
  kGuiAreaEdge = 19,
  kGuiAreaGroove = 20,
  kGuiAreaKnob = 21,
  kGuiAreaSelected = 22,
  kGuiCapture = 23  // the picture behind a prompt, taken when the prompt opens
};

inline constexpr int kCustomImageBase = 300;
// The menu's "editor" item, in the one world image number left free.
inline constexpr int kEditorItemImage = 22;

// Loads file into image and appends a registry entry (name, image, alpha).
void RegisterImage(Platform& platform, ImageRegistry& registry, const std::string& file,
                   int image, int alpha, const std::string& name);
void LoadImages(Platform& platform, ImageRegistry& registry);
void LoadCustomImages(Platform& platform, ImageRegistry& registry, int first);
void LoadEffectImages(Platform& platform, ImageRegistry& registry, int base);
void LoadLightImages(Platform& platform, ImageRegistry& registry, int base);
void LoadGuiImages(Platform& platform, ImageRegistry& registry, int base, int screenWidth,
                   int screenHeight);

// True when the game loads a file of its own into that image number (custom images not counted).
bool IsBuiltInImage(const ImageRegistry& registry, int image);

// Image of a body type or -1; sets foundAlpha (255 when nothing is found).
int FindImage(ImageRegistry& registry, const std::string& name);

}  // namespace tandem
