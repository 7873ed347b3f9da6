/*
 * Packs pixel words into a PNG file: rows are stripped to RGB bytes, compressed in one piece with
 * zlib and written as three chunks after the signature.
 */
#include "platform/backend/png_writer.h"

#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

namespace tandem {

namespace {

// PNG numbers are stored high byte first whatever the machine's order: 640 is written as 00 00 02
// 80.
void PutU32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void WriteChunk(std::ofstream& file, const char type[4], const std::string& data) {
  std::string chunk;
  // The length counts the data alone, so the empty IEND chunk has length 0 but still takes 12
  // bytes.
  PutU32(chunk, static_cast<uint32_t>(data.size()));
  chunk.append(type, 4);
  chunk += data;
  // The checksum covers the type and the data, not the length.
  const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  const uint32_t crc = static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(chunk.size() - 4)));
  PutU32(chunk, crc);
  file.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, const uint32_t* pixels,
              int stride) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return false;

  // Each row: filter byte 0 (none), then R, G, B.
  const size_t rowBytes = 1 + static_cast<size_t>(width) * 3;
  std::vector<unsigned char> raw(rowBytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    unsigned char* row = raw.data() + rowBytes * y;
    // The source advances by stride, which may be larger than width; the extra words are skipped.
    const uint32_t* src = pixels + static_cast<size_t>(y) * stride;
    row[0] = 0;
    for (int x = 0; x < width; ++x) {
      row[1 + x * 3] = static_cast<unsigned char>(src[x] >> 16);
      row[2 + x * 3] = static_cast<unsigned char>(src[x] >> 8);
      row[3 + x * 3] = static_cast<unsigned char>(src[x]);
    }
  }
  // compressBound gives the largest size the result can have. compress2 then replaces packedSize
  // with the real size, which is why the data chunk below uses it and not packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK) {
    return false;
  }

  // Opened only after the compression has succeeded, so a failure there does not empty an existing
  // file.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.write(reinterpret_cast<const char*>(kSignature), sizeof(kSignature));

  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  // The explicit length of 5 is needed because the text contains zero bytes, at the first of which
  // a plain conversion would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  WriteChunk(file, "IHDR", header);
  WriteChunk(file, "IDAT",
             std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  WriteChunk(file, "IEND", std::string());
  // The stream keeps its error state, so a failure noticed in an earlier chunk still shows here.
  return file.good();
}

}  // namespace tandem
