/*
 * Gives picture files their image numbers, loads them into the platform and keeps the list that
 * maps body types to images. World images have fixed numbers from a table, while the effect, light
 * and GUI groups sit at a base passed by the caller, with a file's position in its array as the
 * offset. Those bases are stored in the registry, where IsBuiltInImage uses them to recognise a
 * number. Drawing code asks FindImage for a type's image and reads the alpha it leaves in the
 * registry.
 */
#include "render/image_registry.h"

#include <array>
#include <string>

#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tandem {

namespace {

// An alpha of 0 or more makes a registry entry; a negative one loads the picture without an entry,
// so it can be drawn by number but not found by name.
struct WorldImage {
  int number;
  const char* file;
  const char* name;  // nullptr: loaded under its number only
  int alpha;
};

// The world images in loading order.
constexpr std::array<WorldImage, 49> kWorldImages = {{
    {0, "bmps\\player.bmp", nullptr, 255},
    {1, "bmps\\box.bmp", "box", 255},
    {2, "bmps\\pin.bmp", nullptr, 255},
    {3, "bmps\\default.bmp", nullptr, 255},
    {4, "bmps\\wall.bmp", "wall", 255},
    {5, "bmps\\player2.bmp", nullptr, 255},
    {6, "bmps\\box2.bmp", "box2", 255},
    {7, "bmps\\strap.bmp", "strap", 255},
    {10, "bmps\\menu\\start.bmp", "start", 255},
    {11, "bmps\\menu\\settings.bmp", "settings", 255},
    {12, "bmps\\menu\\quit.bmp", "quit", 255},
    {13, "bmps\\aquarium.bmp", "aquarium", 50},
    {8, "bmps\\halfspace.bmp", nullptr, 100},
    {9, "bmps\\halfspaceline.bmp", nullptr, 255},
    {16, "bmps\\poisonbox.bmp", nullptr, 255},
    {14, "bmps\\water.bmp", nullptr, 255},
    {15, "bmps\\poison.bmp", nullptr, 255},
    {17, "bmps\\blood.bmp", nullptr, 255},
    {18, "bmps\\fisch.bmp", nullptr, 255},
    {19, "bmps\\latern.bmp", "latern", 100},
    {20, "bmps\\quad.bmp", "quad", 255},
    {21, "bmps\\region.bmp", "region", 255},
    {23, "bmps\\warning.bmp", nullptr, 255},
    {24, "bmps\\Icons\\Halfspace.bmp", nullptr, -1},
    {25, "bmps\\Icons\\Circle.bmp", nullptr, -1},
    {26, "bmps\\Icons\\Bind.bmp", nullptr, -1},
    {27, "bmps\\Icons\\Waterspace.bmp", nullptr, -1},
    {28, "bmps\\colors\\red.bmp", nullptr, -1},
    {29, "bmps\\colors\\green.bmp", nullptr, -1},
    {30, "bmps\\colors\\blue.bmp", nullptr, -1},
    {31, "bmps\\colors\\black.bmp", nullptr, -1},
    {32, "bmps\\colors\\white.bmp", nullptr, -1},
    {33, "bmps\\colors\\lightblue.bmp", nullptr, -1},
    {34, "bmps\\colors\\pink.bmp", nullptr, -1},
    {35, "bmps\\colors\\mudd.bmp", nullptr, -1},
    {36, "bmps\\colors\\yellow.bmp", nullptr, -1},
    {37, "bmps\\colors\\sky.bmp", nullptr, -1},
    {38, "bmps\\colors\\purple.bmp", nullptr, -1},
    {39, "bmps\\colors\\orange.bmp", nullptr, -1},
    {40, "bmps\\colors\\grass.bmp", nullptr, -1},
    {41, "bmps\\colors\\bluegrass.bmp", nullptr, -1},
    {42, "bmps\\colors\\gray.bmp", nullptr, -1},
    {43, "bmps\\icewall.bmp", "icewall", 255},
    {44, "bmps\\icebox.bmp", "icebox", 255},
    {45, "bmps\\barrel.bmp", "barrel", 255},
    {46, "bmps\\firecave.bmp", "firecave", 255},
    {47, "bmps\\Icons\\portal.bmp", nullptr, -1},
    {48, "bmps\\coloredwall.bmp", nullptr, -1},
    {49, "bmps\\coloredquad.bmp", nullptr, -1},
}};

// The position is the offset from the effect base, so the null at offset 7 must stay: with base 50
// it leaves 57 unloaded and keeps dust.bmp at 58.
constexpr std::array<const char*, 20> kEffectFiles = {
    "bmps\\effect\\flame.bmp",     "bmps\\effect\\explosion.bmp", "bmps\\effect\\drop.bmp",
    "bmps\\effect\\rock.bmp",      "bmps\\effect\\shock.bmp",     "bmps\\effect\\blink.bmp",
    "bmps\\effect\\background.bmp", nullptr,                      "bmps\\effect\\dust.bmp",
    "bmps\\effect\\metal.bmp",     "bmps\\effect\\raindrop.bmp",  "bmps\\effect\\bubble.bmp",
    "bmps\\effect\\blue.bmp",      "bmps\\effect\\flash.bmp",     "bmps\\effect\\lightning.bmp",
    "bmps\\effect\\snowflake.bmp", "bmps\\effect\\red.bmp",       "bmps\\effect\\greenmarker.bmp",
    "bmps\\effect\\portal1.bmp",   "bmps\\effect\\portal2.bmp"};

// DrawLights uses offset 4, source.bmp, for the glow, so the order matters.
constexpr std::array<const char*, 5> kLightFiles = {
    "bmps\\light\\green.bmp", "bmps\\light\\red.bmp", "bmps\\light\\blue.bmp",
    "bmps\\light\\purple.bmp", "bmps\\light\\source.bmp"};

// GUI images by offset; offset 6 is a blank image created in place.
constexpr std::array<const char*, 23> kGuiFiles = {
    "bmps\\GUI\\fill.bmp",
    "bmps\\GUI\\close.bmp",
    "bmps\\GUI\\minimize.bmp",
    "bmps\\GUI\\edge.bmp",
    "bmps\\GUI\\vertex.bmp",
    "bmps\\GUI\\resize.bmp",
    nullptr,
    "bmps\\GUI\\button\\buttonfill.bmp",
    "bmps\\GUI\\button\\buttonedge.bmp",
    "bmps\\GUI\\button\\buttonvertex.bmp",
    "bmps\\GUI\\maximize.bmp",
    "bmps\\GUI\\nobmp.bmp",
    "bmps\\GUI\\trackbar\\trackbarfill.bmp",
    "bmps\\GUI\\trackbar\\trackbaredge.bmp",
    "bmps\\GUI\\trackbar\\trackbarvertex.bmp",
    "bmps\\GUI\\trackbar\\trackbarline.bmp",
    "bmps\\GUI\\trackbar\\trackbarbar.bmp",
    "bmps\\GUI\\scrollarea\\scrollareafill.bmp",
    "bmps\\GUI\\scrollarea\\scrollareaedge.bmp",
    "bmps\\GUI\\scrollarea\\scrollareavertex.bmp",
    "bmps\\GUI\\scrollarea\\scrollarealine.bmp",
    "bmps\\GUI\\scrollarea\\scrollareabar.bmp",
    "bmps\\GUI\\scrollarea\\scrollareaselected.bmp"};

}  // namespace

// Appends without looking for an existing entry of that name. FindImage returns the first match,
// so the earlier of two equal names wins. Number and alpha are stored in 16 bits and have to fit.
void RegisterImage(Platform& platform, ImageRegistry& registry, const std::string& file,
                   int image, int alpha, const std::string& name) {
  platform.LoadImage(image, file);
  registry.imageRegistry.push_back(
      {name, static_cast<int16_t>(image), static_cast<int16_t>(alpha)});
}

void LoadImages(Platform& platform, ImageRegistry& registry) {
  for (const WorldImage& entry : kWorldImages) {
    if (entry.alpha >= 0) {
      // A std::string cannot be made from a null pointer, so an image without a name is registered
      // under an empty one, which FindImage refuses to look up.
      RegisterImage(platform, registry, entry.file, entry.number, entry.alpha,
                    entry.name ? entry.name : "");
    } else {
      platform.LoadImage(entry.number, entry.file);
    }
  }
  RegisterImage(platform, registry, "bmps\\menu\\credits.bmp", 200, 255, "credits");
  RegisterImage(platform, registry, "bmps\\menu\\editor.bmp", kEditorItemImage, 255, "editor");
  // The menu's "network" item, in the first number after the world images.
  constexpr int kNetworkItemImage = 39;
  RegisterImage(platform, registry, "bmps\\menu\\network.bmp", kNetworkItemImage, 255, "network");
  // Custom images are registered after the built-in names: a custom box.bmp gets its own number,
  // but the type "box" still finds image 1.
  LoadCustomImages(platform, registry, kCustomImageBase);
}

// Numbers the accepted files upwards from first, in the order the directory listing gives them. If
// crate.bmp comes first and first is 300, the type "crate" finds image 300. Calling this again
// appends the entries a second time.
void LoadCustomImages(Platform& platform, ImageRegistry& registry, int first) {
  int k = 0;
  for (const DirectoryEntry& entry : platform.Files().ListDirectory("bmps\\custom", "*.bmp")) {
    // The length test protects the unsigned subtraction below, which cuts off the four characters
    // of ".bmp". Skipped entries do not advance k, so the numbers have no gaps.
    if (entry.isDirectory || entry.name.size() < 4) continue;
    const std::string name = entry.name.substr(0, entry.name.size() - 4);
    RegisterImage(platform, registry, "bmps\\custom\\" + entry.name, first + k, 255, name);
    ++k;
  }
}

void LoadEffectImages(Platform& platform, ImageRegistry& registry, int base) {
  // Stored so that IsBuiltInImage tests the same range that is loaded here; the light and GUI
  // loaders do likewise.
  registry.effectBase = base;
  for (size_t k = 0; k < kEffectFiles.size(); ++k) {
    if (kEffectFiles[k]) platform.LoadImage(base + static_cast<int>(k), kEffectFiles[k]);
  }
}

void LoadLightImages(Platform& platform, ImageRegistry& registry, int base) {
  registry.lightBase = base;
  for (size_t k = 0; k < kLightFiles.size(); ++k) {
    platform.LoadImage(base + static_cast<int>(k), kLightFiles[k]);
  }
}

// Besides loading the toolkit's pictures, records the screen size and sets where capture images
// start, so a repeated call also resets nextCaptureImage.
void LoadGuiImages(Platform& platform, ImageRegistry& registry, int base, int screenWidth,
                   int screenHeight) {
  registry.guiBase = base;
  registry.guiScreenWidth = screenWidth;
  registry.guiScreenHeight = screenHeight;
  for (size_t k = 0; k < kGuiFiles.size(); ++k) {
    if (kGuiFiles[k]) platform.LoadImage(base + static_cast<int>(k), kGuiFiles[k]);
  }
  // Fills the null entry of kGuiFiles with a 1 by 1 image.
  platform.CreateBlankImage(base + 6, 1, 1);
  // The files end at offset 22 and kGuiCapture takes 23, so the next free number is base + 24, or
  // 174 for base 150.
  registry.nextCaptureImage = base + 24;
}

// Compares the number with the fixed tables and with the group bases now in the registry, so the
// answer follows the bases the loaders last stored.
bool IsBuiltInImage(const ImageRegistry& registry, int image) {
  constexpr int kCreditsImage = 200;
  if (image == kCreditsImage) return true;
  for (const WorldImage& entry : kWorldImages) {
    if (entry.number == image) return true;
  }
  const int effect = image - registry.effectBase;
  // A number inside the effect range is settled here. With base 50, 57 gives false because its
  // slot has no file, while 58 gives true.
  if (effect >= 0 && effect < static_cast<int>(kEffectFiles.size())) {
    return kEffectFiles[effect] != nullptr;
  }
  const int light = image - registry.lightBase;
  if (light >= 0 && light < static_cast<int>(kLightFiles.size())) return true;
  const int gui = image - registry.guiBase;
  // The blank image at offset 6 counts as built in; the capture at offset 23 lies past the end and
  // does not.
  return gui >= 0 && gui < static_cast<int>(kGuiFiles.size());
}

int FindImage(ImageRegistry& registry, const std::string& name) {
  // Reset first, so that a failed lookup does not leave the alpha of an earlier one behind. The
  // value holds until the next call.
  registry.foundAlpha = 255;
  // Several entries carry an empty name; without this test an empty type would match the first of
  // them.
  if (name.empty()) return -1;
  for (const ImageEntry& entry : registry.imageRegistry) {
    if (entry.name == name) {
      registry.foundAlpha = entry.alpha;
      return entry.image;
    }
  }
  return -1;
}

}  // namespace tandem
