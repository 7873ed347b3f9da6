#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/backend/screen_renderer.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tandem {

// The part of a platform both backends share: the file layer and the SDL renderer behind the
// image pass and the 2D pass.
class RenderedPlatform : public Platform {
 public:
  explicit RenderedPlatform(const std::filesystem::path& dataDirectory);

  int ScreenWidth() const override { return screen_.Width(); }
  int ScreenHeight() const override { return screen_.Height(); }
  void ClearScreen(Color color) override { screen_.Clear(color); }

  bool LoadImage(int image, const std::string& gamePath) override;
  void CreateBlankImage(int image, int width, int height) override;
  bool HasImage(int image) const override;
  int ImageWidth(int image) const override;
  int ImageHeight(int image) const override;
  bool BeginImagePass() override { return screen_.Handle() != nullptr; }
  void EndImagePass() override {}
  void DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) override;
  void DrawImage(int image, int x, int y, int width, int height, double angle, int alpha) override;
  void SetBlendMode(BlendMode mode) override { screen_.SetBlendMode(mode); }
  void CaptureScreen(int image, int x, int y, int width, int height) override;

  void Begin2D() override {}
  void End2D() override {}
  void DrawBox(int x, int y, int width, int height, Color color, bool filled) override;
  void DrawLine(int x1, int y1, int x2, int y2, Color color) override;
  void DrawText(int x, int y, const std::string& text, Color foreground, Color background,
                bool transparentBackground, FontId font = FontId::kDefault) override;
  int TextWidth(const std::string& text, FontId font = FontId::kDefault) override;
  int TextHeight(const std::string& text, FontId font = FontId::kDefault) override;
  bool LoadFont(FontId font, const std::string& name, int size) override;

  FileSystem& Files() override { return files_; }

  // Rendered text lines kept for reuse.
  size_t CachedTexts() const { return screen_.CachedTexts(); }
  // Bytes the kept lines take: their pixels and their keys.
  size_t CachedTextBytes() const { return screen_.CachedTextBytes(); }
  size_t DrawBatches() const { return screen_.DrawBatches(); }

 protected:
  // Writes 0x00RRGGBB pixels (rows of stride words) as an 8-bit RGB PNG file through libpng.
  static bool WritePng(const std::filesystem::path& path, int width, int height,
                       const uint32_t* pixels, int stride);

  FileSystem files_;
  ScreenRenderer screen_;
};

}  // namespace tandem
