// The generated game data: every bitmap the game loads exists as a BMP of the intended depth,
// and the background tune is a PCM WAV that loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/build_paths.h"

namespace tandem {
namespace {

// The path is relative to the game data folder, and the depth is compared with the bit count in
// the bitmap's own header.
struct ExpectedBitmap {
  const char* path;
  int bits;
};

// Every bitmap the image loaders read, with the depth it is generated in: 32 where soft edges
// need an alpha channel, 24 where the picture is opaque or keyed on pure black.
constexpr ExpectedBitmap kBitmaps[] = {
    {"bmps/player.bmp", 32},
    {"bmps/box.bmp", 24},
    {"bmps/pin.bmp", 32},
    {"bmps/default.bmp", 32},
    {"bmps/wall.bmp", 24},
    {"bmps/player2.bmp", 32},
    {"bmps/box2.bmp", 24},
    {"bmps/strap.bmp", 24},
    {"bmps/menu/start.bmp", 32},
    {"bmps/menu/settings.bmp", 32},
    {"bmps/menu/quit.bmp", 32},
    {"bmps/menu/credits.bmp", 32},
    {"bmps/aquarium.bmp", 24},
    {"bmps/halfspace.bmp", 24},
    {"bmps/halfspaceline.bmp", 24},
    {"bmps/poisonbox.bmp", 32},
    {"bmps/water.bmp", 32},
    {"bmps/poison.bmp", 32},
    {"bmps/blood.bmp", 32},
    {"bmps/fisch.bmp", 32},
    {"bmps/latern.bmp", 32},
    {"bmps/quad.bmp", 24},
    {"bmps/region.bmp", 32},
    {"bmps/warning.bmp", 32},
    {"bmps/Icons/Halfspace.bmp", 32},
    {"bmps/Icons/Circle.bmp", 32},
    {"bmps/Icons/Bind.bmp", 32},
    {"bmps/Icons/Waterspace.bmp", 32},
    {"bmps/Icons/portal.bmp", 32},
    {"bmps/colors/red.bmp", 24},
    {"bmps/colors/green.bmp", 24},
    {"bmps/colors/blue.bmp", 24},
    {"bmps/colors/black.bmp", 24},
    {"bmps/colors/white.bmp", 24},
    {"bmps/colors/lightblue.bmp", 24},
    {"bmps/colors/pink.bmp", 24},
    {"bmps/colors/mudd.bmp", 24},
    {"bmps/colors/yellow.bmp", 24},
    {"bmps/colors/sky.bmp", 24},
    {"bmps/colors/purple.bmp", 24},
    {"bmps/colors/orange.bmp", 24},
    {"bmps/colors/grass.bmp", 24},
    {"bmps/colors/bluegrass.bmp", 24},
    {"bmps/colors/gray.bmp", 24},
    {"bmps/icewall.bmp", 24},
    {"bmps/icebox.bmp", 24},
    {"bmps/barrel.bmp", 24},
    {"bmps/firecave.bmp", 24},
    {"bmps/coloredwall.bmp", 32},
    {"bmps/coloredquad.bmp", 32},
    {"bmps/effect/flame.bmp", 32},
    {"bmps/effect/explosion.bmp", 32},
    {"bmps/effect/drop.bmp", 32},
    {"bmps/effect/rock.bmp", 32},
    {"bmps/effect/shock.bmp", 32},
    {"bmps/effect/blink.bmp", 32},
    {"bmps/effect/background.bmp", 24},
    {"bmps/effect/dust.bmp", 32},
    {"bmps/effect/metal.bmp", 32},
    {"bmps/effect/raindrop.bmp", 32},
    {"bmps/effect/bubble.bmp", 32},
    {"bmps/effect/blue.bmp", 32},
    {"bmps/effect/flash.bmp", 32},
    {"bmps/effect/lightning.bmp", 32},
    {"bmps/effect/snowflake.bmp", 32},
    {"bmps/effect/red.bmp", 32},
    {"bmps/effect/greenmarker.bmp", 32},
    {"bmps/effect/portal1.bmp", 32},
    {"bmps/effect/portal2.bmp", 32},
    {"bmps/light/green.bmp", 32},
    {"bmps/light/red.bmp", 32},
    {"bmps/light/blue.bmp", 32},
    {"bmps/light/purple.bmp", 32},
    {"bmps/light/source.bmp", 32},
    {"bmps/GUI/fill.bmp", 32},
    {"bmps/GUI/close.bmp", 32},
    {"bmps/GUI/minimize.bmp", 32},
    {"bmps/GUI/edge.bmp", 32},
    {"bmps/GUI/vertex.bmp", 32},
    {"bmps/GUI/resize.bmp", 32},
    {"bmps/GUI/button/buttonfill.bmp", 32},
    {"bmps/GUI/button/buttonedge.bmp", 32},
    {"bmps/GUI/button/buttonvertex.bmp", 32},
    {"bmps/GUI/maximize.bmp", 32},
    {"bmps/GUI/nobmp.bmp", 24},
    {"bmps/GUI/trackbar/trackbarfill.bmp", 32},
    {"bmps/GUI/trackbar/trackbaredge.bmp", 32},
    {"bmps/GUI/trackbar/trackbarvertex.bmp", 32},
    {"bmps/GUI/trackbar/trackbarline.bmp", 32},
    {"bmps/GUI/trackbar/trackbarbar.bmp", 32},
    {"bmps/GUI/scrollarea/scrollareafill.bmp", 32},
    {"bmps/GUI/scrollarea/scrollareaedge.bmp", 32},
    {"bmps/GUI/scrollarea/scrollareavertex.bmp", 32},
    {"bmps/GUI/scrollarea/scrollarealine.bmp", 32},
    {"bmps/GUI/scrollarea/scrollareabar.bmp", 32},
    {"bmps/GUI/scrollarea/scrollareaselected.bmp", 32},
};

// Table paths stay relative, so the tests follow wherever GameDataDir() points.
std::filesystem::path DataPath(const std::string& relative) {
  return support::GameDataDir() / relative;
}

// A file that cannot be opened gives an empty vector instead of an error, so callers must assert a
// minimum size before they read at fixed offsets.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// BMP and WAV store numbers low byte first: the bytes 36 00 (hex) read as 54. There is no bounds
// check here or in the two readers below, so the caller must know that the bytes exist.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// U16 returns an unsigned 32-bit value, so shifting the upper half by 16 cannot run into a sign
// bit. The bytes 00 00 FF 00 read as 0x00FF0000.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
// Needed for the BMP width and height, which are signed: FF FF FF FF reads as -1.
int32_t S32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// Walks the header by fixed offsets. ASSERT guards what later reads or branches depend on, while
// EXPECT lets one bitmap report several wrong fields. A failed ASSERT ends the whole test, so the
// bitmaps after it in the table are not looked at.
TEST(GeneratedAssets, EveryBitmapIsAReadableBmpOfItsDepth) {
  for (const ExpectedBitmap& expected : kBitmaps) {
    SCOPED_TRACE(expected.path);
    const std::vector<uint8_t> b = ReadAll(DataPath(expected.path));
    // 54 bytes are the 14-byte file header plus the smallest accepted info header of 40, which
    // covers the offsets read up to the compression field at 30.
    ASSERT_GE(b.size(), 54u) << "missing or truncated";
    ASSERT_EQ(b[0], 'B');
    ASSERT_EQ(b[1], 'M');
    // The file header repeats the file's length at offset 2, so a file that was cut or appended to
    // disagrees with it.
    EXPECT_EQ(U32(b, 2), b.size());
    // Offset 10 says where the pixels start, and offset 14 is the size of the info header that
    // follows the 14-byte file header.
    const uint32_t offset = U32(b, 10), headerSize = U32(b, 14);
    const int32_t width = S32(b, 18), height = S32(b, 22);
    const uint32_t planes = U16(b, 26), bits = U16(b, 28), compression = U32(b, 30);
    EXPECT_GT(width, 0);
    // A negative height is legal and means the rows are stored from the top down; only zero is an
    // error.
    EXPECT_NE(height, 0);
    EXPECT_EQ(planes, 1u);
    // This must stop the test on a mismatch, because the expected depth picks the branch below and
    // the depth read from the file goes into the row size.
    ASSERT_EQ(bits, static_cast<uint32_t>(expected.bits));
    if (expected.bits == 24) {
      EXPECT_GE(headerSize, 40u);
      EXPECT_EQ(compression, 0u);  // BI_RGB
    } else {
      // The alpha mask lives in a BITMAPV4 or V5 header, which needs BI_BITFIELDS.
      ASSERT_GE(headerSize, 108u);
      // With compression 3 the channel masks count, and they follow the first 40 bytes of the info
      // header, at offsets 54 to 69 of the file.
      EXPECT_EQ(compression, 3u);
      // Red, green, blue and alpha in this order put blue in a pixel's first byte and alpha in its
      // fourth, which is the byte the region test below reads.
      EXPECT_EQ(U32(b, 54), 0x00FF0000u);
      EXPECT_EQ(U32(b, 58), 0x0000FF00u);
      EXPECT_EQ(U32(b, 62), 0x000000FFu);
      EXPECT_EQ(U32(b, 66), 0xFF000000u);
    }
    // Each row is padded to a multiple of four bytes. A 24-bit row of 33 pixels has 99 bytes and
    // takes (99 + 3) / 4 * 4 = 100. The width is widened first so that the product cannot overflow
    // 32 bits.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits / 8 + 3) / 4 * 4;
    // The height is widened before it is negated, since the lowest 32-bit value has no positive
    // counterpart.
    const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    // The pixels may start later than the headers end, but never inside them.
    EXPECT_GE(offset, 14 + headerSize);
    EXPECT_GE(b.size(), offset + rowBytes * rows) << "pixel rows cut short";
  }
  // The folder for custom bitmaps has to be there even when it holds nothing.
  EXPECT_TRUE(std::filesystem::is_directory(DataPath("bmps/custom")));
}

// A region without colour reads as a faint area: every pixel is covered, none is near opaque
// (the game draws regions at alpha 100 on top of this), and the middle is fainter than the rim,
// with no stripes across it.
TEST(GeneratedAssets, TheRegionBitmapIsAFaintWashWithoutStripes) {
  const std::vector<uint8_t> b = ReadAll(DataPath("bmps/region.bmp"));
  ASSERT_GE(b.size(), 54u);
  // The alpha lookup below steps four bytes per pixel, so another depth would make it read the
  // wrong bytes.
  ASSERT_EQ(U16(b, 28), 32u);
  const int32_t width = S32(b, 18), height = S32(b, 22);
  const int32_t rows = height < 0 ? -height : height;
  // An exact match, not a minimum: 32-bit rows need no padding, so width * rows * 4 bytes after
  // the pixel offset must end the file. This also keeps the alpha lookup inside the buffer.
  ASSERT_EQ(b.size(), U32(b, 10) + static_cast<size_t>(width) * rows * 4);
  // Takes the fourth byte of a pixel, so with a width of 64 the pixel (1, 0) is read at the pixel
  // offset plus 7. Here y counts rows as stored, top down or bottom up; the checks use the whole
  // image or its middle row, so the direction hardly matters.
  const auto alpha = [&](int x, int y) -> int {
    return b[U32(b, 10) + (static_cast<size_t>(y) * width + x) * 4 + 3];
  };
  // Both start at the opposite end of the range, so the first pixel replaces them.
  int lowest = 255, highest = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      lowest = std::min<int>(lowest, alpha(x, y));
      highest = std::max<int>(highest, alpha(x, y));
    }
  }
  EXPECT_GE(lowest, 20);
  EXPECT_LE(highest, 140);
  // The centre must be at least 31 alpha steps below the left end of the same row.
  EXPECT_LT(alpha(width / 2, rows / 2) + 30, alpha(0, rows / 2));
  // Along the middle row the wash changes only slowly: no hatching.
  for (int x = 12; x + 1 < width - 12; ++x) {
    // The outer 12 pixels on either side are left out, so the rim may change faster than 6 steps
    // per pixel.
    EXPECT_LE(std::abs(alpha(x + 1, rows / 2) - alpha(x, rows / 2)), 6) << x;
  }
}

// Finds the format and the samples by walking the chunks, then measures length, loudness and the
// step across the loop point on the decoded samples.
TEST(GeneratedAssets, BackgroundTuneIsAPcmWavThatLoopsWithoutAJump) {
  const std::vector<uint8_t> b = ReadAll(DataPath("Sounds/BG/BG_1.wav"));
  // 44 bytes are the smallest usual WAV head: 12 for RIFF and WAVE, 24 for a plain format chunk
  // and 8 for the head of the data chunk.
  ASSERT_GE(b.size(), 44u) << "missing or truncated";
  // Mono 16-bit sound at 44100 Hz takes 88200 bytes a second, so at that rate this limit of
  // 3145728 bytes is reached after about 35.7 seconds, before the 40 seconds allowed below.
  EXPECT_LT(b.size(), 3u * 1024 * 1024);
  ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
  // Walk the chunks for "fmt " and "data".
  size_t at = 12, dataAt = 0, dataSize = 0;
  uint32_t format = 0, channels = 0, rate = 0, bits = 0;
  // A chunk starts with a four-letter name and a four-byte size, so eight bytes must be left to
  // read them.
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = U32(b, at + 4);
    if (id == "fmt ") {
      // The chunk's content begins at + 8; format, channels, rate and bits lie 0, 2, 4 and 14
      // bytes into it.
      format = U16(b, at + 8);
      channels = U16(b, at + 10);
      rate = U32(b, at + 12);
      bits = U16(b, at + 22);
    } else if (id == "data") {
      // Stays 0 when there is no data chunk, which the assertion after the loop relies on.
      dataAt = at + 8;
      dataSize = size;
    }
    // Chunks are padded to an even length, but the stored size leaves the pad byte out: a size of
    // 5 moves on by 8 + 5 + 1 = 14. Without the pad the next name would be read one byte early.
    at += 8 + size + (size & 1);
  }
  EXPECT_EQ(format, 1u);  // PCM
  EXPECT_EQ(channels, 1u);
  EXPECT_EQ(bits, 16u);
  EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
  ASSERT_GT(dataAt, 0u);
  // The chunk's stated size must fit in the file before the samples are read by it.
  ASSERT_LE(dataAt + dataSize, b.size());
  // Two bytes per sample, which holds for the single 16-bit channel expected above.
  const size_t n = dataSize / 2;
  const double seconds = static_cast<double>(n) / rate;
  EXPECT_GE(seconds, 20.0);
  EXPECT_LE(seconds, 40.0);

  std::vector<int> s(n);
  // The cast brings back the sign: FF FF is 65535 as read and -1 as a sample.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(U16(b, dataAt + 2 * i));
  int peak = 0;
  double meanStep = 0;
  for (size_t i = 0; i < n; ++i) {
    // The samples are held as int, so even -32768 has an absolute value that fits.
    peak = std::max(peak, std::abs(s[i]));
    // The last sample has no successor, so n samples give n - 1 steps, the number divided by
    // below.
    if (i + 1 < n) meanStep += std::abs(s[i + 1] - s[i]);
  }
  meanStep /= static_cast<double>(n - 1);
  // 8000 is about a quarter of the 16-bit full scale of 32767.
  EXPECT_GT(peak, 8000) << "the tune is nearly silent";
  // The wrap from the last sample to the first must be an ordinary step, not a click.
  const int seam = std::abs(s[0] - s[n - 1]);
  // The limit follows the tune itself: with a mean step of 100 the seam may be up to 416. The
  // extra 16 leaves some room when the tune moves very little.
  EXPECT_LE(seam, 4 * meanStep + 16) << "seam " << seam << ", mean step " << meanStep;
}

}  // namespace
}  // namespace tandem
