/*
 * Encodes canvases and sound samples as BMP, PNG and WAV without an image or audio library. Each
 * writer assembles the complete file in memory through a byte writer, which fixes the byte order
 * whatever the machine, and then saves it in one go. Sizes and offsets are computed before the
 * data they describe, so a change to a layout must change those sums too.
 */
#include "asset_files.h"

#include <cmath>
#include <fstream>

namespace tandem {

namespace {

class ByteWriter {
 public:
  void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  // Little-endian: the low byte goes first. U8 keeps the low eight bits of what it gets.
  void U16(uint32_t v) { U8(v & 0xFF); U8(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  void U32Big(uint32_t v) { U8(v >> 24); U8((v >> 16) & 0xFF); U8((v >> 8) & 0xFF); U8(v & 0xFF); }
  void Text(const char* s) { while (*s) U8(static_cast<uint8_t>(*s++)); }
  std::vector<uint8_t> bytes;
};

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Rounds to nearest after clamping, so 0.5 becomes 128 and values outside 0 to 1 cannot wrap
// round.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Bitwise CRC-32 as PNG requires, lowest bit first. The inner mask is all ones when the bit
// shifted out is 1 and zero otherwise, which replaces a branch.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

bool WriteBmp(const std::string& path, const Canvas& canvas, int bits) {
  const int w = canvas.Width(), h = canvas.Height();
  const bool alpha = bits == 32;
  const uint32_t headerSize = alpha ? 124 : 40;
  // 24-bit rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16. 32-bit
  // rows already fit.
  const uint32_t rowBytes = alpha ? w * 4 : (w * 3 + 3) & ~3u;
  const uint32_t dataOffset = 14 + headerSize;
  ByteWriter b;
  b.Text("BM");
  b.U32(dataOffset + rowBytes * h);
  b.U32(0);
  b.U32(dataOffset);
  b.U32(headerSize);
  b.U32(w);
  b.U32(h);  // positive height: rows stored bottom-up
  b.U16(1);
  b.U16(bits);
  b.U32(alpha ? 3 : 0);  // BI_BITFIELDS or BI_RGB
  b.U32(rowBytes * h);
  b.U32(2835);
  b.U32(2835);
  b.U32(0);
  b.U32(0);
  if (alpha) {
    // Masks for red, green, blue and alpha. Stored little-endian, they match the blue, green, red,
    // alpha byte order written below.
    b.U32(0x00FF0000);
    b.U32(0x0000FF00);
    b.U32(0x000000FF);
    b.U32(0xFF000000);
    b.Text("BGRs");  // LCS_sRGB, stored little-endian as 'sRGB'
    for (int i = 0; i < 12; ++i) b.U32(0);  // endpoints and gamma
    b.U32(4);  // LCS_GM_IMAGES
    b.U32(0);
    b.U32(0);
    b.U32(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    uint32_t written = 0;
    for (int x = 0; x < w; ++x) {
      Rgba p = canvas.At(x, y);
      uint8_t r = ToByte(p.r), g = ToByte(p.g), bl = ToByte(p.b);
      if (alpha) {
        b.U8(bl);
        b.U8(g);
        b.U8(r);
        b.U8(ToByte(p.a));
        written += 4;
      } else {
        // The test runs on the rounded bytes, so a covered colour of 0.001, which rounds to 0, is
        // also lifted to 1.
        if (p.a < 0.5f) {
          r = g = bl = 0;
        } else if (r == 0 && g == 0 && bl == 0) {
          r = g = bl = 1;
        }
        b.U8(bl);
        b.U8(g);
        b.U8(r);
        written += 3;
      }
    }
    for (; written < rowBytes; ++written) b.U8(0);
  }
  return Save(path, b.bytes);
}

bool WritePng(const std::string& path, const Canvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
  for (int y = 0; y < h; ++y) {
    // Each PNG row starts with its filter type; 0 means the bytes are unfiltered.
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      Rgba p = canvas.At(x, y);
      raw.push_back(ToByte(p.r));
      raw.push_back(ToByte(p.g));
      raw.push_back(ToByte(p.b));
    }
  }
  ByteWriter z;  // zlib stream of stored blocks
  z.U8(0x78);
  z.U8(0x01);
  // A stored block holds at most 65535 bytes, so 100000 bytes become blocks of 65535 and 34465.
  // The leading byte is 1 on the last block; the length is followed by its complement, which
  // decoders check.
  for (size_t pos = 0; pos < raw.size();) {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.U8(pos + n == raw.size() ? 1 : 0);
    z.U16(static_cast<uint32_t>(n));
    z.U16(static_cast<uint32_t>(~n & 0xFFFF));
    z.bytes.insert(z.bytes.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  }
  // Adler-32 of the uncompressed bytes, which ends the zlib stream in big-endian order.
  uint32_t s1 = 1, s2 = 0;
  for (uint8_t v : raw) {
    s1 = (s1 + v) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  z.U32Big((s2 << 16) | s1);

  ByteWriter png;
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (uint8_t v : signature) png.U8(v);
  // The length counts the data alone, while the CRC covers the type and the data, hence the start
  // taken after the length.
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    png.U32Big(static_cast<uint32_t>(data.size()));
    size_t start = png.bytes.size();
    png.Text(type);
    png.bytes.insert(png.bytes.end(), data.begin(), data.end());
    png.U32Big(Crc32(png.bytes.data() + start, png.bytes.size() - start));
  };
  ByteWriter ihdr;
  ihdr.U32Big(w);
  ihdr.U32Big(h);
  ihdr.U8(8);  // bit depth
  ihdr.U8(2);  // RGB
  ihdr.U8(0);
  ihdr.U8(0);
  ihdr.U8(0);
  chunk("IHDR", ihdr.bytes);
  chunk("IDAT", z.bytes);
  chunk("IEND", {});
  return Save(path, png.bytes);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
  ByteWriter b;
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  b.Text("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  b.U32(36 + dataBytes);
  b.Text("WAVE");
  b.Text("fmt ");
  b.U32(16);
  b.U16(1);  // PCM
  b.U16(1);  // mono
  b.U32(sampleRate);
  // Bytes per second, at two bytes for each mono sample.
  b.U32(sampleRate * 2);
  b.U16(2);
  b.U16(16);
  b.Text("data");
  b.U32(dataBytes);
  for (int16_t s : samples) b.U16(static_cast<uint16_t>(s));
  return Save(path, b.bytes);
}

}  // namespace tandem
