#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace tandem {

class FileSystem;

// The image pass and the 2D pass over one SDL renderer, shared by the desktop and the headless
// backend: textures by image number, textured quads, sprites, blend modes, captures, boxes,
// lines and cached text.
class ScreenRenderer {
 public:
  explicit ScreenRenderer(const FileSystem& files);
  ~ScreenRenderer();
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  // Takes ownership of an SDL renderer whose picture is width x height.
  void Attach(SDL_Renderer* renderer, int width, int height);
  SDL_Renderer* Handle() const;
  // The surface a software renderer draws into: quads and sprites are then rasterised straight
  // into it, which is many times faster than the software renderer's own triangles.
  void SetDirectTarget(SDL_Surface* surface);
  int Width() const;
  int Height() const;
  // Frees every texture and the renderer but keeps the fonts, for a screen about to be reopened.
  void Detach();
  // Frees every texture and font and the renderer; safe to call twice.
  void Release();

  bool LoadImage(int image, const std::string& gamePath);
  void CreateBlankImage(int image, int width, int height);
  bool HasImage(int image) const;
  int ImageWidth(int image) const;
  int ImageHeight(int image) const;
  // Two triangles (corners 1-2-3 and 1-3-4), each left out when it runs counter-clockwise.
  void DrawImageQuad(int image, const ScreenPoint corners[4], int alpha);
  void DrawImage(int image, int x, int y, int width, int height, double angle, int alpha);
  void SetBlendMode(BlendMode mode);
  void CaptureScreen(int image, int x, int y, int width, int height);

  void Clear(Color color);
  void DrawBox(int x, int y, int width, int height, Color color, bool filled);
  void DrawLine(int x1, int y1, int x2, int y2, Color color);
  void DrawText(int x, int y, const std::string& text, Color foreground, Color background,
                bool transparentBackground, FontId font);
  int TextWidth(const std::string& text, FontId font);
  int TextHeight(const std::string& text, FontId font);
  bool LoadFont(FontId font, const std::string& name, int size);
  size_t CachedTexts() const;
  size_t CachedTextBytes() const;
  // Draw batches since the last clear (quads of one image in a row make one batch): what a
  // renderer that draws through a graphics driver pays for, per draw.
  size_t DrawBatches() const;

  // Reads a rectangle of the current render target as 0x00RRGGBB words, rows of width words.
  bool ReadPixels(int x, int y, int width, int height, uint32_t* pixels);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tandem
