/*
 * Passes image, 2D and text calls on to one ScreenRenderer and turns raw screen words into PNG
 * files. The drawing methods hold no state of their own: what they change lives in screen_, which
 * reads image files through files_. WritePng stands apart from both members. It takes plain
 * pixels, packs them to three bytes each, encodes them in memory and then writes the result in one
 * go.
 */
#include "platform/backend/rendered_platform.h"

#include <fstream>

#include <png.h>

#include <vector>

namespace tandem {

// The order matters: screen_ keeps a reference to files_, so files_ has to be constructed before
// it and destroyed after it. The declaration order in the class gives this, so keep files_
// declared first.
RenderedPlatform::RenderedPlatform(const std::filesystem::path& dataDirectory)
    : files_(dataDirectory), screen_(files_) {}

bool RenderedPlatform::LoadImage(int image, const std::string& gamePath) {
  return screen_.LoadImage(image, gamePath);
}

void RenderedPlatform::CreateBlankImage(int image, int width, int height) {
  screen_.CreateBlankImage(image, width, height);
}

bool RenderedPlatform::HasImage(int image) const { return screen_.HasImage(image); }
int RenderedPlatform::ImageWidth(int image) const { return screen_.ImageWidth(image); }
int RenderedPlatform::ImageHeight(int image) const { return screen_.ImageHeight(image); }

void RenderedPlatform::DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) {
  screen_.DrawImageQuad(image, corners, alpha);
}

void RenderedPlatform::DrawImage(int image, int x, int y, int width, int height, double angle,
                                 int alpha) {
  screen_.DrawImage(image, x, y, width, height, angle, alpha);
}

void RenderedPlatform::CaptureScreen(int image, int x, int y, int width, int height) {
  screen_.CaptureScreen(image, x, y, width, height);
}

void RenderedPlatform::DrawBox(int x, int y, int width, int height, Color color, bool filled) {
  screen_.DrawBox(x, y, width, height, color, filled);
}

void RenderedPlatform::DrawLine(int x1, int y1, int x2, int y2, Color color) {
  screen_.DrawLine(x1, y1, x2, y2, color);
}

void RenderedPlatform::DrawText(int x, int y, const std::string& text, Color foreground,
                                Color background, bool transparentBackground, FontId font) {
  screen_.DrawText(x, y, text, foreground, background, transparentBackground, font);
}

int RenderedPlatform::TextWidth(const std::string& text, FontId font) {
  return screen_.TextWidth(text, font);
}

int RenderedPlatform::TextHeight(const std::string& text, FontId font) {
  return screen_.TextHeight(text, font);
}

bool RenderedPlatform::LoadFont(FontId font, const std::string& name, int size) {
  return screen_.LoadFont(font, name, size);
}

bool RenderedPlatform::WritePng(const std::filesystem::path& path, int width, int height,
                                const uint32_t* pixels, int stride) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return false;
  // Packed rows with no padding, three bytes per pixel. The cast comes first so that the whole
  // product is computed in size_t rather than int.
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Source rows are stride words apart, which may be more than width, while output rows are
    // exactly width * 3 bytes apart.
    const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
    png_byte* out = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      // The narrowing cast keeps the low 8 bits after each shift: 0x00123456 becomes the bytes
      // 0x12, 0x34, 0x56, and the top byte is dropped.
      out[x * 3] = static_cast<png_byte>(row[x] >> 16);
      out[x * 3 + 1] = static_cast<png_byte>(row[x] >> 8);
      out[x * 3 + 2] = static_cast<png_byte>(row[x]);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Encoded in memory first, so that the file is only touched by a stream whose state at close
  // tells whether every byte reached the disk.
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed and puts it in size. The row stride
  // of 0 tells it that rows are tightly packed, as rgb is.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  std::vector<char> encoded(size);
  // size goes in as the buffer's capacity and comes back as the bytes really written, so the file
  // write below uses size and not encoded.size().
  const bool encodedOk =
      png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!encodedOk) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return false;
  out.write(encoded.data(), static_cast<std::streamsize>(size));
  out.close();
  // Closing flushes the stream, so a late write error shows up here. On failure the file may be
  // left incomplete, as opening it has already emptied what was there.
  return !out.fail();
}

}  // namespace tandem
