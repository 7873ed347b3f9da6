/*
 * Checks how image names and colour names become image numbers. Each registry test works on its
 * own temporary folder: it writes any bitmaps it needs, loads through the fake platform, then
 * looks names up or inspects which paths were tried and loaded. Files must be written before
 * loading, because the custom folder is listed at that point. The colour test needs only a random
 * source.
 */
#include <gtest/gtest.h>

#include "physics/world.h"
#include "render/image_registry.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::FakePlatform;
using support::TempDir;

// The folder is declared before the platform because members are built in that order and the
// platform takes its path. Loading is a separate step so that a test can write files first.
struct Registry {
  TempDir dir;
  FakePlatform platform{dir.Path()};
  ImageRegistry registry;
  void Load() { LoadImages(platform, registry); }
};

TEST(FindImage, LooksUpNamesCaseSensitively) {
  Registry r;
  r.Load();
  struct Case {
    const char* name;
    int image;
    int alpha;
  } cases[] = {{"box", 1, 255},      {"aquarium", 13, 50}, {"player", -1, 255},
               {"", -1, 255},        {"Barrel", -1, 255},  {"barrel", 45, 255},
               {"latern", 19, 100},  {"credits", 200, 255}, {"start", 10, 255},
               {"region", 21, 255}};
  for (const Case& c : cases) {
    // A value no case expects, so the check below proves that each lookup sets the alpha, even one
    // that finds nothing and returns -1 with 255.
    r.registry.foundAlpha = 7;
    EXPECT_EQ(FindImage(r.registry, c.name), c.image) << c.name;
    EXPECT_EQ(r.registry.foundAlpha, c.alpha) << c.name;
  }
}

TEST(FindImage, MissingBitmapsStillGetTheirEntries) {
  Registry r;
  r.Load();  // no bitmaps on disk
  EXPECT_TRUE(r.platform.loadedImages.empty());
  EXPECT_EQ(FindImage(r.registry, "wall"), 4);
  // The load was attempted although the file is absent; entries do not depend on its success.
  EXPECT_EQ(r.platform.triedImages.front(), "bmps\\player.bmp");
}

// Listing goes by name, not by the order of writing: box gets 300, rock 301 and zebra 302. The
// text file takes no number.
TEST(CustomImages, AreNumberedFrom300InListingOrderAfterTheBuiltInOnes) {
  Registry r;
  r.dir.Write("bmps/custom/rock.bmp", "BMnot really an image");
  r.dir.Write("bmps/custom/box.bmp", "BM");
  r.dir.Write("bmps/custom/zebra.bmp", "garbage that is no bitmap");
  r.dir.Write("bmps/custom/notes.txt", "ignored");
  r.Load();
  EXPECT_EQ(FindImage(r.registry, "rock"), 301);
  EXPECT_EQ(FindImage(r.registry, "zebra"), 302);
  // A custom "box" is loaded but the built-in entry comes first.
  EXPECT_EQ(FindImage(r.registry, "box"), 1);
  EXPECT_EQ(r.platform.loadedImages.count(300), 1u);
  // An unreadable custom bitmap holds no image but does not stop the others.
  EXPECT_EQ(r.platform.loadedImages.count(302), 0u);
  EXPECT_EQ(FindImage(r.registry, "notes"), -1);
}

TEST(ColorImage, MapsTheFifteenNamesAndFallsBackToLightBlue) {
  // The fixed seed makes every run draw the same sequence.
  Random random(3);
  const char* names[] = {"red",    "green", "blue",   "black",  "white",
                         "lightblue", "pink", "mudd", "yellow", "sky",
                         "purple", "orange", "grass", "bluegrass", "gray"};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(ColorImage(names[k], random), 28 + k) << names[k];
  // Light blue is at place 5, so the fallback is 28 + 5 = 33. Names are case-sensitive, so "Red"
  // falls back as well.
  EXPECT_EQ(ColorImage("Red", random), 33);
  EXPECT_EQ(ColorImage("", random), 33);
  std::set<int> seen;
  for (int k = 0; k < 200; ++k) {
    const int image = ColorImage("random", random);
    EXPECT_GE(image, 28);
    EXPECT_LE(image, 42);
    seen.insert(image);
  }
  // In 200 even draws, missing a given one of the 15 colours has a chance of about one in a
  // million.
  EXPECT_EQ(seen.size(), 15u);
}

TEST(GuiImages, SetTheBasesAndTheBlankImage) {
  Registry r;
  LoadEffectImages(r.platform, r.registry, 50);
  LoadLightImages(r.platform, r.registry, 100);
  LoadGuiImages(r.platform, r.registry, 150, 1024, 768);
  // The GUI images take 24 numbers from 150, and captures continue at 174.
  EXPECT_EQ(r.registry.nextCaptureImage, 174);
  EXPECT_EQ(r.registry.guiScreenHeight, 768);
  // The folder is empty, so image 156 must have been created in memory and not read from a file.
  EXPECT_TRUE(r.platform.HasImage(156));
  // Offset 7 of the effects holds no file.
  for (const std::string& path : r.platform.triedImages) EXPECT_FALSE(path.empty());
}

}  // namespace
}  // namespace tandem
