/*
 * Draws small scenes on the headless platform and reads single pixels back to check how quads,
 * images, boxes, lines and text are rendered. Most tests write bitmaps into a temp directory, load
 * them into numbered image slots, clear the screen, draw within an image pass, end the pass, flip
 * and then compare pixels with colours worked out by hand. Others check the text cache's limits,
 * the screenshot file and what survives reopening or releasing the screen. The slots, the blend
 * mode and the picture itself belong to the platform object and carry over from one draw to the
 * next.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/backend/headless_platform.h"
#include "platform/backend/screen_renderer.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using platform_testing::Rgba;
using support::TempDir;
using platform_testing::WriteBmp;
using platform_testing::WriteSolidBmp;

// A grey background tells a transparent texel (100 remains) from an opaque black one (0), which a
// black background could not.
constexpr Color kGray{100, 100, 100};

// The tolerance applies to each channel by itself and absorbs rounding in blending: with 3, a
// channel of 47 still matches 50.
bool Same(Color a, Color b, int tolerance = 0) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult PixelIs(const HeadlessPlatform& p, int x, int y, Color want,
                                   int tolerance = 0) {
  const Color got = p.PixelAt(x, y);
  if (Same(got, want, tolerance)) return ::testing::AssertionSuccess();
  // The casts to int make the channels print as numbers; an 8-bit value streamed as it is would
  // come out as a character.
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is (" << int(got.r)
                                       << "," << int(got.g) << "," << int(got.b) << "), want ("
                                       << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                       << ")";
}

class HeadlessRenderTest : public ::testing::Test {
 protected:
  // Options() uses dir_ while platform_ is being initialised. Members are initialised in the order
  // of their declaration, so dir_ has to stay declared before platform_.
  HeadlessRenderTest() : dir_("render"), platform_(Options()) {}

  HeadlessOptions Options() {
    std::filesystem::create_directories(dir_.Path() / "bmps");
    HeadlessOptions options;
    options.dataDirectory = dir_.Path();
    return options;
  }

  // Opening the screen here and not in the constructor lets a failed ASSERT skip the test body.
  void SetUp() override { ASSERT_TRUE(platform_.OpenScreen(64, 64, false, "test")); }

  void Bmp(const std::string& name, int w, int h, const std::vector<Rgba>& pixels, int bits) {
    WriteBmp(dir_.Path() / "bmps" / name, w, h, pixels, bits);
  }

  // Begins a frame that Show() finishes. The clear comes before the pass, and pixels are compared
  // after Show() has ended the pass and flipped.
  void Start(Color background) {
    platform_.ClearScreen(background);
    ASSERT_TRUE(platform_.BeginImagePass());
  }

  void Show() {
    platform_.EndImagePass();
    platform_.FlipScreen();
  }

  TempDir dir_;
  HeadlessPlatform platform_;
};

// Four 8x8 quadrants: red top-left, green top-right, blue bottom-right, white bottom-left.
std::vector<Rgba> Quadrants() {
  std::vector<Rgba> pixels(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool right = x >= 8, bottom = y >= 8;
      Rgba& p = pixels[y * 16 + x];
      if (!right && !bottom) p = {255, 0, 0};
      if (right && !bottom) p = {0, 255, 0};
      if (right && bottom) p = {0, 0, 255};
      if (!right && bottom) p = {255, 255, 255};
    }
  }
  return pixels;
}

// The corners stand for the image's top-left, top-right, bottom-right and bottom-left, in that
// order. In the turned case the image's bottom-left lies at (0, 0), so screen pixel (8, 8) shows
// white. Quads that run counter-clockwise on the screen, or have no area, leave the background as
// it was.
TEST_F(HeadlessRenderTest, QuadsFollowCornerOrderAndCullCounterClockwise) {
  Bmp("quads.bmp", 16, 16, Quadrants(), 24);
  ASSERT_TRUE(platform_.LoadImage(1, "BMPS\\quads.bmp"));
  EXPECT_EQ(platform_.ImageWidth(1), 16);

  struct Case {
    const char* name;
    ScreenPoint corners[4];
    bool drawn;
    Color atTopLeft;  // screen pixel (8, 8) when drawn
  };
  const Case cases[] = {
      {"upright clockwise", {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, true, {255, 0, 0}},
      {"turned a quarter clockwise", {{32, 0}, {32, 32}, {0, 32}, {0, 0}}, true, {255, 255, 255}},
      {"mirrored 2,1,4,3 (counter-clockwise)", {{32, 0}, {0, 0}, {0, 32}, {32, 32}}, false, {}},
      {"counter-clockwise", {{0, 0}, {0, 32}, {32, 32}, {32, 0}}, false, {}},
      {"degenerate line", {{0, 0}, {32, 32}, {32, 32}, {0, 0}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({0, 0, 0});
    platform_.DrawImageQuad(1, c.corners, 255);
    Show();
    if (c.drawn) {
      EXPECT_TRUE(PixelIs(platform_, 8, 8, c.atTopLeft));
      // The far quadrant must be painted too, which shows that the second triangle was drawn.
      EXPECT_FALSE(Same(platform_.PixelAt(24, 24), Color{0, 0, 0}));
    } else {
      EXPECT_TRUE(PixelIs(platform_, 8, 8, {0, 0, 0}));
      EXPECT_TRUE(PixelIs(platform_, 24, 24, {0, 0, 0}));
    }
    EXPECT_TRUE(PixelIs(platform_, 40, 40, {0, 0, 0}));
  }
}

// A self-intersecting quad whose outline still runs clockwise overall: its first triangle
// (corners 1, 2, 3) runs clockwise and is drawn, its second (1, 3, 4) runs counter-clockwise and
// is culled on its own, so no wedge is painted twice.
TEST_F(HeadlessRenderTest, EachTriangleOfAQuadIsCulledByItsOwnWinding) {
  WriteSolidBmp(dir_.Path() / "bmps" / "white.bmp", 4, 4, {255, 255, 255}, 24);
  ASSERT_TRUE(platform_.LoadImage(1, "bmps\\white.bmp"));
  // Twice the signed areas are 1280 for the first triangle and -768 for the second, 512 together.
  // A test of the whole outline would therefore call the quad clockwise and draw both.
  const ScreenPoint bowTie[4] = {{0, 0}, {40, 0}, {0, 32}, {24, 40}};
  Start({0, 0, 0});
  platform_.DrawImageQuad(1, bowTie, 128);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 20, 4, {128, 128, 128}, 1));  // first triangle only
  // White at alpha 128 over black gives 128. Painting this spot a second time would give about
  // 192, well outside the tolerance of 1.
  EXPECT_TRUE(PixelIs(platform_, 3, 20, {128, 128, 128}, 1));  // where both would overlap
  EXPECT_TRUE(PixelIs(platform_, 6, 32, {0, 0, 0}));           // second triangle only
}

TEST_F(HeadlessRenderTest, DiamondQuadAndVertexAlpha) {
  WriteSolidBmp(dir_.Path() / "bmps" / "red.bmp", 8, 8, {255, 0, 0}, 24);
  ASSERT_TRUE(platform_.LoadImage(2, "bmps\\red.bmp"));
  const ScreenPoint diamond[4] = {{32, 4}, {60, 32}, {32, 60}, {4, 32}};
  Start({0, 0, 0});
  platform_.DrawImageQuad(2, diamond, 128);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 32, 32, {128, 0, 0}, 3));
  // The point lies inside the diamond's bounding box but 26 + 26 = 52 steps from the centre (32,
  // 32), where the diamond reaches 28.
  EXPECT_TRUE(PixelIs(platform_, 6, 6, {0, 0, 0}));  // outside the diamond's corner cut
}

// A quad is drawn as two triangles that share a diagonal, and a pixel on it may belong to one of
// them only. Blended once, half-transparent white gives 128; blended twice it gives about 192,
// which would stand out as a line.
TEST_F(HeadlessRenderTest, HalfTransparentQuadsHaveNoSeamAlongTheirDiagonal) {
  WriteSolidBmp(dir_.Path() / "bmps" / "white.bmp", 4, 4, {255, 255, 255}, 24);
  ASSERT_TRUE(platform_.LoadImage(2, "bmps\\white.bmp"));
  struct Case {
    const char* name;
    ScreenPoint corners[4];
  };
  const Case cases[] = {
      {"upright", {{3, 3}, {60, 3}, {60, 60}, {3, 60}}},
      {"fractional corners", {{3.3f, 2.7f}, {59.6f, 4.1f}, {60.2f, 58.9f}, {2.5f, 61.4f}}},
      {"turned", {{32, 2}, {62, 32}, {32, 62}, {2, 32}}},
      {"kite", {{10, 5}, {58, 20}, {50, 58}, {5, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({0, 0, 0});
    platform_.DrawImageQuad(2, c.corners, 128);
    Show();
    int covered = 0, wrong = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Color p = platform_.PixelAt(x, y);
        if (p.r == 0) continue;
        ++covered;
        // The centre pixel is the reference. Should it lie on a doubled diagonal itself, the other
        // covered pixels would differ from it, and the count would still be above 0.
        wrong += !Same(p, platform_.PixelAt(32, 32));  // blended twice or partly
      }
    }
    // The smallest of these quads has an area of about 1800 pixels. The low bound rules out an
    // empty drawing without depending on which edge pixels count as inside.
    EXPECT_GT(covered, 600);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(HeadlessRenderTest, TwentyFourBitBlackIsTransparentThirtyTwoBitKeepsAlpha) {
  std::vector<Rgba> keyed(16 * 8, Rgba{0, 0, 0});
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) keyed[y * 16 + x] = {0, 200, 0};
  }
  Bmp("keyed.bmp", 16, 8, keyed, 24);
  std::vector<Rgba> alpha(24 * 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) {
      // Three bands of 8 columns: half-transparent blue, white with alpha 0 and opaque black. The
      // white would show up at once if the alpha were ignored, and the black if the 24-bit rule
      // were applied to 32-bit images.
      alpha[y * 24 + x] = x < 8 ? Rgba{0, 0, 255, 128} : x < 16 ? Rgba{255, 255, 255, 0}
                                                                 : Rgba{0, 0, 0, 255};
    }
  }
  Bmp("alpha.bmp", 24, 8, alpha, 32);
  ASSERT_TRUE(platform_.LoadImage(3, "bmps\\keyed.bmp"));
  ASSERT_TRUE(platform_.LoadImage(4, "bmps\\alpha.bmp"));

  Start(kGray);
  platform_.DrawImage(3, 0, 0, 16, 8, 0.0, 255);
  platform_.DrawImage(4, 0, 20, 24, 8, 0.0, 255);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 4, 4, kGray));         // black of a 24-bit image
  EXPECT_TRUE(PixelIs(platform_, 12, 4, {0, 200, 0}));  // its green
  // Half of the grey, about 50, stays in each channel, and blue gains about 128 on top, which
  // makes 177.
  EXPECT_TRUE(PixelIs(platform_, 4, 24, {50, 50, 177}, 3));  // half-transparent blue
  EXPECT_TRUE(PixelIs(platform_, 12, 24, kGray));            // alpha 0
  EXPECT_TRUE(PixelIs(platform_, 20, 24, {0, 0, 0}));        // opaque black stays
}

// A failed load empties its slot instead of keeping the old image. Slot 9 was never loaded, and -3
// and 70000 are no usable slots; they answer like an empty one, with width 0, and drawing them
// leaves the grey untouched.
TEST_F(HeadlessRenderTest, MissingImageDrawsNothing) {
  WriteSolidBmp(dir_.Path() / "bmps" / "red.bmp", 8, 8, {255, 0, 0}, 24);
  std::ofstream(dir_.Path() / "bmps" / "broken.bmp") << "not a bitmap";
  ASSERT_TRUE(platform_.LoadImage(7, "bmps\\red.bmp"));
  EXPECT_FALSE(platform_.LoadImage(7, "bmps\\missing.bmp"));  // replaces what 7 held
  EXPECT_FALSE(platform_.LoadImage(8, "bmps\\broken.bmp"));
  EXPECT_FALSE(platform_.LoadImage(-1, "bmps\\red.bmp"));
  for (int image : {7, 8, 9, -3, 70000}) {
    EXPECT_FALSE(platform_.HasImage(image));
    EXPECT_EQ(platform_.ImageWidth(image), 0);
  }
  Start(kGray);
  const ScreenPoint quad[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  for (int image : {7, 8, 9, -3, 70000}) {
    platform_.DrawImageQuad(image, quad, 255);
    platform_.DrawImage(image, 0, 0, 64, 64, 30.0, 255);
  }
  Show();
  EXPECT_TRUE(PixelIs(platform_, 32, 32, kGray));
}

// Additive drawing uses source factor ONE and destination factor DESTALPHA: the texel colour adds
// in full whatever the draw alpha or the texel alpha, and saturates.
TEST_F(HeadlessRenderTest, BlendModesNormalAndAdditive) {
  WriteSolidBmp(dir_.Path() / "bmps" / "green.bmp", 8, 8, {0, 200, 0}, 24);
  ASSERT_TRUE(platform_.LoadImage(5, "bmps\\green.bmp"));
  // A premultiplied glow texel: colour (0, 60, 90) at alpha 128.
  Bmp("glow.bmp", 2, 2, std::vector<Rgba>(4, Rgba{0, 60, 90, 128}), 32);
  ASSERT_TRUE(platform_.LoadImage(6, "bmps\\glow.bmp"));
  Start({100, 0, 0});
  platform_.DrawImage(5, 0, 0, 16, 16, 0.0, 255);
  platform_.SetBlendMode(BlendMode::kAdditive);
  // Over the red background this gives (100, 200, 0): alpha 100 does not weaken the green, and the
  // red stays whole, so the screen's own alpha must be full.
  platform_.DrawImage(5, 20, 0, 16, 16, 0.0, 100);
  const ScreenPoint quad[4] = {{40, 0}, {56, 0}, {56, 16}, {40, 16}};
  platform_.DrawImageQuad(5, quad, 100);
  platform_.DrawImageQuad(5, quad, 100);  // 200 + 200 saturates
  const ScreenPoint low[4] = {{20, 40}, {36, 40}, {36, 56}, {20, 56}};
  platform_.DrawImageQuad(6, low, 100);
  // The mode holds until it is set again. Without this line the last image would add to the
  // background and show (100, 200, 0) instead of covering it.
  platform_.SetBlendMode(BlendMode::kNormal);
  platform_.DrawImage(5, 0, 20, 16, 16, 0.0, 255);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 8, 8, {0, 200, 0}));
  EXPECT_TRUE(PixelIs(platform_, 28, 8, {100, 200, 0}));
  EXPECT_TRUE(PixelIs(platform_, 48, 8, {100, 255, 0}));
  EXPECT_TRUE(PixelIs(platform_, 28, 48, {100, 60, 90}));
  EXPECT_TRUE(PixelIs(platform_, 8, 28, {0, 200, 0}));
}

TEST_F(HeadlessRenderTest, DrawImageScalesAndRotatesAboutItsCentre) {
  WriteSolidBmp(dir_.Path() / "bmps" / "bar.bmp", 4, 2, {255, 255, 0}, 24);
  ASSERT_TRUE(platform_.LoadImage(6, "bmps\\bar.bmp"));
  Start({0, 0, 0});
  // A 40 x 10 bar centred on (32, 32), turned upright.
  platform_.DrawImage(6, 12, 27, 40, 10, 90.0, 255);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 32, 15, {255, 255, 0}));
  EXPECT_TRUE(PixelIs(platform_, 32, 48, {255, 255, 0}));
  EXPECT_TRUE(PixelIs(platform_, 16, 32, {0, 0, 0}));
  EXPECT_TRUE(PixelIs(platform_, 48, 32, {0, 0, 0}));
}

TEST_F(HeadlessRenderTest, CaptureScreenCopiesTheRectangleClippedToTheScreen) {
  Start({0, 0, 0});
  platform_.DrawBox(0, 0, 8, 8, {255, 0, 0}, true);
  platform_.DrawBox(8, 0, 8, 8, {0, 0, 255}, true);
  platform_.CaptureScreen(174, -4, -4, 20, 12);  // clipped to (0,0)-(16,8)
  ASSERT_TRUE(platform_.HasImage(174));
  EXPECT_EQ(platform_.ImageWidth(174), 16);
  EXPECT_EQ(platform_.ImageHeight(174), 8);
  // Clearing after the capture proves that the image is a copy: it still shows red and blue when
  // drawn at (30, 30).
  platform_.ClearScreen(kGray);
  platform_.DrawImage(174, 30, 30, 16, 8, 0.0, 255);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 33, 33, {255, 0, 0}));
  EXPECT_TRUE(PixelIs(platform_, 42, 33, {0, 0, 255}));
  EXPECT_TRUE(PixelIs(platform_, 29, 33, kGray));

  platform_.CreateBlankImage(156, 1, 1);
  EXPECT_TRUE(platform_.HasImage(156));
  // A blank image is fully transparent. Stretched over the whole screen it hides nothing, and as
  // no clear comes before it, the grey checked below is left from the previous frame.
  platform_.DrawImage(156, 0, 0, 64, 64, 0.0, 255);
  Show();
  EXPECT_TRUE(PixelIs(platform_, 29, 33, kGray));
}

TEST_F(HeadlessRenderTest, BoxesLinesAndText) {
  Start({0, 0, 0});
  platform_.Begin2D();
  platform_.DrawBox(2, 2, 10, 10, {255, 100, 255}, false);
  platform_.DrawBox(20, 2, 10, 10, {0, 255, 0}, true);
  platform_.DrawLine(0, 40, 63, 40, {255, 255, 255});
  platform_.DrawText(2, 44, "Hi", {255, 255, 255}, {0, 0, 200}, false);
  platform_.End2D();
  Show();
  EXPECT_TRUE(PixelIs(platform_, 2, 6, {255, 100, 255}));
  EXPECT_TRUE(PixelIs(platform_, 6, 6, {0, 0, 0}));  // outline only
  EXPECT_TRUE(PixelIs(platform_, 25, 6, {0, 255, 0}));
  EXPECT_TRUE(PixelIs(platform_, 50, 40, {255, 255, 255}));
  const int w = platform_.TextWidth("Hi"), h = platform_.TextHeight("Hi");
  EXPECT_GT(w, 5);
  EXPECT_GE(h, 12);
  // This is the last pixel of the text's box, so TextWidth and TextHeight must agree with what
  // DrawText paints. With the text at row 44 of 64, the box has room for 20 rows at most.
  EXPECT_TRUE(PixelIs(platform_, 2 + w - 1, 44 + h - 1, {0, 0, 200}));  // background box corner
  int bright = 0;
  for (int y = 44; y < 44 + h; ++y) {
    // The background has no red, so a high red value can only come from the letters. Counting a
    // few such pixels avoids depending on the shapes of a font.
    for (int x = 2; x < 2 + w; ++x) bright += platform_.PixelAt(x, y).r > 200;
  }
  EXPECT_GT(bright, 5);
  EXPECT_EQ(platform_.TextWidth(""), 0);
}

// Loading succeeds even where the named font is not installed, and the size asked for still takes
// effect, as the greater height shows. The 600 texts are all different and alternate between two
// fonts, so keeping every one would exceed the bound of 512.
TEST_F(HeadlessRenderTest, MessageFontStandsInAndTextCacheStaysBounded) {
  const int defaultHeight = platform_.TextHeight("Start");
  EXPECT_TRUE(platform_.LoadFont(FontId::kMessage, "Arial Rounded MT Bold", 20));
  EXPECT_GT(platform_.TextHeight("Start", FontId::kMessage), defaultHeight);
  EXPECT_GT(platform_.TextWidth("Start", FontId::kMessage), 0);
  Start({0, 0, 0});
  for (int i = 0; i < 600; ++i) {
    platform_.DrawText(0, 0, "line " + std::to_string(i), {255, 255, 255}, {}, true,
                       i % 2 ? FontId::kMessage : FontId::kDefault);
  }
  EXPECT_LE(platform_.CachedTexts(), 512u);
  EXPECT_GT(platform_.CachedTexts(), 0u);
}

// A long tip pulses: every frame draws the same text in another colour. The kept lines stay
// within the cache's bytes, however many colours come.
TEST_F(HeadlessRenderTest, TextCacheStaysWithinItsBytesUnderChangingColours) {
  ASSERT_TRUE(platform_.LoadFont(FontId::kMessage, "Arial Rounded MT Bold", 20));
  Start({0, 0, 0});
  const std::string line(800, 'W');
  size_t most = 0;
  for (int i = 0; i < 100; ++i) {
    // The shade runs from 0 to 198 in steps of 2, so it fits the byte and gives 100 different
    // colours, each needing its own rendered line.
    const auto shade = static_cast<uint8_t>(2 * i);
    platform_.DrawText(0, 0, line, {shade, 255, shade}, {}, true, FontId::kMessage);
    // The peak is taken after every draw, because the bound must hold all the way through and not
    // just at the end.
    most = std::max(most, platform_.CachedTextBytes());
  }
  EXPECT_LE(most, size_t{32} << 20);
  // More than one wide line fits: the bound drops the oldest, not everything.
  EXPECT_GT(platform_.CachedTexts(), 1u);
  // Fewer lines than colours remain, which shows that the byte limit was really reached and old
  // lines were dropped.
  EXPECT_LT(platform_.CachedTexts(), 100u);
}

TEST_F(HeadlessRenderTest, ScreenshotIsAValidPngOfTheLastFrame) {
  Start({10, 20, 30});
  platform_.DrawBox(5, 7, 3, 3, {250, 128, 1}, true);
  Show();
  platform_.ClearScreen({0, 0, 0});  // not shown yet: the screenshot keeps the flipped frame
  const auto file = dir_.Path() / "shot.png";
  ASSERT_TRUE(platform_.SaveScreenshot(file.string()));

  // An 8-bit RGB file without alpha, read back through libpng.
  png_image image{};
  // libpng wants the struct zeroed and its version set before the read begins. After that call,
  // format describes the file itself, so it is checked before being overwritten.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, file.string().c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 64u);
  EXPECT_EQ(image.height, 64u);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  // The buffer size below is worked out from this format, so it has to be set first. A row stride
  // of 0 in the read means rows without padding, which is why a pixel lies at (y * 64 + x) * 3.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> raw(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr), 0) << image.message;
  auto pixel = [&](int x, int y) {
    const png_byte* p = raw.data() + (y * 64 + x) * 3;
    return Color{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(Same(pixel(6, 8), {250, 128, 1}));
  EXPECT_TRUE(Same(pixel(40, 40), {10, 20, 30}));
}

// Fonts outlive a change of screen, so the same text keeps its width; image slots do not, and
// callers have to load them again, as done here into the same slot.
TEST(HeadlessReleaseTest, ReopeningTheScreenKeepsTextAndDropsImages) {
  TempDir dir("reopen");
  WriteSolidBmp(dir.Path() / "red.bmp", 4, 4, {255, 0, 0}, 24);
  HeadlessOptions options;
  options.dataDirectory = dir.Path();
  HeadlessPlatform platform(options);
  ASSERT_TRUE(platform.OpenScreen(32, 32, true, "t"));
  ASSERT_TRUE(platform.LoadImage(1, "red.bmp"));
  const int width = platform.TextWidth("fps");
  EXPECT_GT(width, 0);
  ASSERT_TRUE(platform.OpenScreen(48, 40, true, "t"));
  EXPECT_EQ(platform.ScreenWidth(), 48);
  EXPECT_EQ(platform.TextWidth("fps"), width);
  EXPECT_FALSE(platform.HasImage(1));  // images belong to the screen they were loaded for
  ASSERT_TRUE(platform.LoadImage(1, "red.bmp"));
  platform.ClearScreen({0, 0, 0});
  platform.DrawImage(1, 0, 0, 48, 40, 0.0, 255);
  platform.DrawText(0, 0, "fps", {255, 255, 255}, {0, 0, 255}, false);
  platform.FlipScreen();
  // Pixel (47, 39) is the last one of the new screen and lies outside the old 32x32 size, so
  // drawing must follow the new dimensions.
  EXPECT_TRUE(PixelIs(platform, 47, 39, {255, 0, 0}));
  EXPECT_TRUE(PixelIs(platform, width - 1, 1, {0, 0, 255}));
}

// The second Release finds nothing left to free. Drawing and flipping afterwards do nothing,
// BeginImagePass answers false, and text measures 0 wide, so a caller that is shutting down needs
// no checks of its own.
TEST(HeadlessReleaseTest, ReleaseTwiceAndDrawAfterReleaseAreSafe) {
  HeadlessPlatform platform{HeadlessOptions{}};
  ASSERT_TRUE(platform.OpenScreen(32, 32, true, "t"));
  platform.DrawText(0, 0, "x", {255, 255, 255}, {}, false);
  platform.Release();
  platform.Release();
  platform.ClearScreen({1, 2, 3});
  platform.DrawText(0, 0, "x", {255, 255, 255}, {}, false);
  platform.FlipScreen();
  EXPECT_FALSE(platform.BeginImagePass());
  EXPECT_EQ(platform.TextWidth("x"), 0);
}

}  // namespace
}  // namespace tandem
