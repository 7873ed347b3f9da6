#include "platform/backend/rendered_platform.h"

namespace tandem {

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

}  // namespace tandem
