/*
 * Keeps pictures under image numbers and draws them, along with boxes, lines and text, through one
 * SDL renderer. Images take one of two paths: as textures handed to SDL, or, when a direct target
 * is set, as pixel copies rasterised into that surface by RasterizeQuad. Which path a picture
 * takes is settled when it is stored, so the renderer must be attached first, then the direct
 * target set, then images loaded. Loading, blank images and captures all end in Impl::Store, which
 * owns the replacing of pictures. The current blend mode is shared state that the image drawing
 * calls read.
 */
#include "platform/backend/screen_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/backend/quad_rasterizer.h"
#include "platform/backend/text_renderer.h"
#include "platform/file_system.h"

namespace tandem {

// A loaded picture: its texture, and what drawing it in other ways needs.
struct ScreenImage {
  // A null texture marks the slot as empty; Find relies on this.
  SDL_Texture* texture = nullptr;
  SDL_Surface* pixels = nullptr;  // ARGB8888 copy, kept when drawing straight into a surface
  // The colours with full alpha, for additive drawing where the renderer has no custom blend
  // modes: SDL's ADD then adds the colour unscaled, as factor ONE does.
  SDL_Texture* opaque = nullptr;
  int width = 0;
  int height = 0;
};

namespace {

// Bounds the image table, which is indexed by image number and so grows with the highest number
// used, not with how many images exist.
constexpr int kMaxImages = 65536;

// Additive drawing: source factor ONE, destination factor DESTALPHA (the picture's alpha stays 1,
// so colours add up); the destination alpha is kept.
SDL_BlendMode AdditiveBlendMode() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_DST_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// Twice the signed area of a triangle; positive when its corners run clockwise on screen.
double TriangleWinding(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
  // Screen y grows downwards, which is why clockwise comes out positive. Corners (0,0), (10,0),
  // (10,10) give 10 * 10 - 0 * 10 = 100; swapping the last two gives 10 * 0 - 10 * 10 = -100.
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

PixelBuffer BufferOf(SDL_Surface* surface) {
  // SDL's pitch is in bytes and the stride in 4-byte pixels: a pitch of 48 gives a stride of 12.
  // The buffer borrows the surface's memory, so it must not outlive the surface.
  return {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }

}  // namespace

struct ScreenRenderer::Impl {
  explicit Impl(const FileSystem& f) : files(f) {}

  // Held by reference, so the file system must outlive the renderer.
  const FileSystem& files;
  SDL_Renderer* renderer = nullptr;
  int width = 0;
  int height = 0;
  // Borrowed, not owned: it is set and cleared here but never freed. While it is non-null, Store
  // keeps pixel copies.
  SDL_Surface* direct = nullptr;
  std::vector<ScreenImage> images;
  BlendMode blend = BlendMode::kNormal;
  bool customBlend = false;  // the renderer takes the additive mode as it is
  TextRenderer text;
  // Draw batches since the last clear: quads of the image drawn just before join its batch, as
  // the renderer joins them into one draw; every other drawing starts a batch of its own.
  size_t batches = 0;
  int batchImage = -1;

  void Batch(int image) {
    // A negative number stands for drawing that joins nothing. Quads of images 3, 3 and 5, then a
    // box, then 5 again count 1, 1, 2, 3, 4: the box also breaks the run of image 5.
    if (image < 0 || image != batchImage) ++batches;
    batchImage = image;
  }

  // Returns a pointer into the vector, so it is good only until the next Store, Free or FreeAll;
  // don't hold it across those calls.
  const ScreenImage* Find(int image) const {
    if (image < 0 || image >= static_cast<int>(images.size())) return nullptr;
    const ScreenImage& found = images[image];
    return found.texture != nullptr ? &found : nullptr;
  }

  void Free(int image) {
    if (image < 0 || image >= static_cast<int>(images.size())) return;
    if (images[image].texture != nullptr) SDL_DestroyTexture(images[image].texture);
    if (images[image].opaque != nullptr) SDL_DestroyTexture(images[image].opaque);
    if (images[image].pixels != nullptr) SDL_FreeSurface(images[image].pixels);
    // Resetting the slot clears the freed pointers, so freeing the same number again does nothing.
    images[image] = ScreenImage();
  }

  // Makes an ARGB8888 surface the image of a number, replacing what the number held; takes the
  // surface.
  bool Store(int image, SDL_Surface* surface) {
    // The old picture goes before the new texture is made, so if that fails the number is left
    // empty. The surface is consumed on that path too, and callers must not free it.
    Free(image);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture == nullptr) {
      SDL_FreeSurface(surface);
      return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The opaque copy is made just for the one case that needs it: drawing through SDL on a
    // renderer that refused the additive mode. It has to be made before the surface is released
    // below.
    SDL_Texture* opaque = direct == nullptr && !customBlend ? OpaqueCopy(surface) : nullptr;
    // Starts with at least 1024 slots and then grows to fit: image 5 in an empty table gives 1024
    // slots, image 2000 gives 2001. Callers check the number against kMaxImages first.
    if (image >= static_cast<int>(images.size())) images.resize(std::max(image + 1, 1024));
    images[image] = {texture, direct != nullptr ? surface : nullptr, opaque, surface->w, surface->h};
    if (direct == nullptr) SDL_FreeSurface(surface);
    return true;
  }

  SDL_Texture* OpaqueCopy(SDL_Surface* surface) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
      // Transparent black, 0x00000000, becomes opaque black, which adds nothing to the screen. A
      // transparent texel with colour adds that colour in full, as factor ONE would.
      for (int x = 0; x < copy->w; ++x) row[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(copy);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, copy);
    SDL_FreeSurface(copy);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    return texture;
  }

  // The texture to draw with the current blend mode, set up for it; alpha is the draw alpha.
  SDL_Texture* Prepared(const ScreenImage& image, int alpha) {
    if (blend == BlendMode::kAdditive) {
      SDL_Texture* texture = customBlend ? image.texture : image.opaque;
      // No opaque copy exists when making it failed; the additive draw is then skipped.
      if (texture == nullptr) return nullptr;
      if (customBlend) SDL_SetTextureBlendMode(texture, AdditiveBlendMode());
      SDL_SetTextureAlphaMod(texture, 255);  // factor ONE: the alpha plays no part
      return texture;
    }
    // Set again on each draw because an earlier additive draw may have left this same texture in
    // the additive mode.
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(image.texture, static_cast<Uint8>(alpha));
    return image.texture;
  }

  void Rasterize(const ScreenImage& image, const ScreenPoint corners[4], int alpha, bool cull) {
    SDL_RenderFlush(renderer);  // earlier drawing reaches the surface first
    // Needs both direct and image.pixels to be non-null. Store sets pixels only while direct is
    // set, and SetDirectTarget and Detach drop the images whenever direct changes.
    RasterizeQuad(BufferOf(direct), BufferOf(image.pixels), corners, alpha,
                  blend == BlendMode::kAdditive ? Blend::kAdditive : Blend::kNormal, cull);
  }

  void FreeAll() {
    for (size_t i = 0; i < images.size(); ++i) Free(static_cast<int>(i));
    images.clear();
  }
};

ScreenRenderer::ScreenRenderer(const FileSystem& files) : impl_(std::make_unique<Impl>(files)) {}

ScreenRenderer::~ScreenRenderer() { Release(); }

void ScreenRenderer::Attach(SDL_Renderer* renderer, int width, int height) {
  // A different renderer first destroys the old one with its images and clears the direct target,
  // so SetDirectTarget has to come after this call. Attaching the same renderer again keeps the
  // images.
  if (impl_->renderer != renderer) Detach();
  impl_->renderer = renderer;
  impl_->width = width;
  impl_->height = height;
  impl_->text.SetRenderer(renderer);
  // Whether this renderer draws the additive mode itself (the software renderer does not).
  impl_->customBlend = false;
  if (SDL_Texture* probe =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    // SDL returns an error from this call when the renderer can't do the mode, so a 1 x 1 texture
    // is enough to find out. Store reads the answer, so it must be known before images are loaded.
    impl_->customBlend = SDL_SetTextureBlendMode(probe, AdditiveBlendMode()) == 0;
    SDL_DestroyTexture(probe);
  }
}

void ScreenRenderer::Detach() {
  // Textures go before the renderer: SDL destroys a renderer's textures along with it, which would
  // leave the handles in images dangling.
  impl_->FreeAll();
  impl_->text.SetRenderer(nullptr);
  if (impl_->renderer != nullptr) SDL_DestroyRenderer(impl_->renderer);
  impl_->renderer = nullptr;
  impl_->direct = nullptr;
  impl_->width = 0;
  impl_->height = 0;
}

SDL_Renderer* ScreenRenderer::Handle() const { return impl_->renderer; }

void ScreenRenderer::SetDirectTarget(SDL_Surface* surface) {
  // Images stored under the old target have the wrong form for the new one: either no pixel copy
  // to rasterise, or a copy with no surface to draw into. They are dropped and must be loaded
  // again.
  impl_->FreeAll();
  impl_->direct = surface;
}
int ScreenRenderer::Width() const { return impl_->width; }
int ScreenRenderer::Height() const { return impl_->height; }

void ScreenRenderer::Release() {
  if (!impl_) return;
  Detach();
  impl_->text.Release();
}

bool ScreenRenderer::LoadImage(int image, const std::string& gamePath) {
  if (image < 0 || image >= kMaxImages) return false;
  // Freed up front, so a load that fails leaves the number empty instead of still showing the old
  // picture.
  impl_->Free(image);
  if (impl_->renderer == nullptr) return false;
  SDL_Surface* loaded = SDL_LoadBMP(impl_->files.HostPath(gamePath).string().c_str());
  if (loaded == nullptr) return false;
  // Read before the conversion, since the converted surface has 32 bits per pixel whatever the
  // file had.
  const bool keepsAlpha = loaded->format->BitsPerPixel == 32;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return false;
  if (!keepsAlpha) {
    // Pure black is the transparent colour of images without an alpha channel.
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        // 0xFF000000 becomes 0 and vanishes, while the near-black 0xFF000001 stays opaque. Rows
        // above are stepped in bytes because the pitch is a byte count.
        row[x] = (row[x] & 0x00FFFFFFu) == 0 ? 0u : (row[x] | 0xFF000000u);
      }
    }
    SDL_UnlockSurface(argb);
  }
  return impl_->Store(image, argb);
}

void ScreenRenderer::CreateBlankImage(int image, int width, int height) {
  if (image < 0 || image >= kMaxImages || impl_->renderer == nullptr) return;
  // Zero or negative sizes are raised to 1, so a blank image has at least one pixel.
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, 0);  // fully transparent
  impl_->Store(image, surface);
}

bool ScreenRenderer::HasImage(int image) const { return impl_->Find(image) != nullptr; }

int ScreenRenderer::ImageWidth(int image) const {
  const ScreenImage* found = impl_->Find(image);
  return found != nullptr ? found->width : 0;
}

int ScreenRenderer::ImageHeight(int image) const {
  const ScreenImage* found = impl_->Find(image);
  return found != nullptr ? found->height : 0;
}

void ScreenRenderer::DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) {
  const ScreenImage* found = impl_->Find(image);
  alpha = ClampAlpha(alpha);
  // Alpha 0 can be skipped in normal mode only; additive drawing ignores alpha and would still
  // brighten the screen.
  if (found == nullptr || (alpha == 0 && impl_->blend == BlendMode::kNormal)) return;
  impl_->Batch(image);
  if (found->pixels != nullptr) {
    impl_->Rasterize(*found, corners, alpha, true);
    return;
  }
  // Two triangles, each culled on its own: counter-clockwise (and degenerate) ones are not drawn.
  static constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  int indices[6];
  int count = 0;
  for (const auto& t : kTriangles) {
    // Surviving triangles are packed to the front of indices, so count ends as 0, 3 or 6. If just
    // the second survives, indices holds 0, 2, 3.
    if (TriangleWinding(corners[t[0]], corners[t[1]], corners[t[2]]) <= 0.0) continue;
    for (int k : t) indices[count++] = k;
  }
  if (count == 0) return;
  // Additive drawing leaves the alpha out, also where SDL's ADD stands in for it.
  const Uint8 tintAlpha = impl_->blend == BlendMode::kAdditive ? 255 : static_cast<Uint8>(alpha);
  const SDL_Color tint{255, 255, 255, tintAlpha};
  // Corners run from the image's top left to top right, bottom right and bottom left, so an
  // unturned quad lists them clockwise and passes the winding test.
  const SDL_Vertex vertices[4] = {
      {{corners[0].x, corners[0].y}, tint, {0.0f, 0.0f}},
      {{corners[1].x, corners[1].y}, tint, {1.0f, 0.0f}},
      {{corners[2].x, corners[2].y}, tint, {1.0f, 1.0f}},
      {{corners[3].x, corners[3].y}, tint, {0.0f, 1.0f}},
  };
  // The draw alpha already travels in the vertex colours, so the texture's own alpha is set to
  // full.
  SDL_Texture* texture = impl_->Prepared(*found, 255);
  if (texture == nullptr) return;
  SDL_RenderGeometry(impl_->renderer, texture, vertices, 4, indices, count);
}

void ScreenRenderer::DrawImage(int image, int x, int y, int width, int height, double angle,
                               int alpha) {
  const ScreenImage* found = impl_->Find(image);
  alpha = ClampAlpha(alpha);
  // Only zero sizes are refused; negative ones go on, as they mean a mirrored image.
  if (found == nullptr || width == 0 || height == 0) return;
  if (alpha == 0 && impl_->blend == BlendMode::kNormal) return;
  impl_->Batch(-1);
  if (found->pixels != nullptr) {
    // The corners of the rectangle turned about its centre (clockwise for positive angles).
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double cx = x + width / 2.0, cy = y + height / 2.0;
    // A negative size makes the half size negative, which swaps the corners and so mirrors the
    // image. With x = 10 and width = -4 the centre is 8 and the half width -2, so the image's left
    // edge lands at 10 and its right edge at 6.
    const double hw = width / 2.0, hh = height / 2.0;
    const double offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    ScreenPoint corners[4];
    for (int k = 0; k < 4; ++k) {
      corners[k] = {static_cast<float>(cx + offsets[k][0] * c - offsets[k][1] * s),
                    static_cast<float>(cy + offsets[k][0] * s + offsets[k][1] * c)};
    }
    // Mirroring along one axis reverses the winding, so culling here would drop such sprites.
    impl_->Rasterize(*found, corners, alpha, false);  // sprites are never culled
    return;
  }
  SDL_Texture* texture = impl_->Prepared(*found, alpha);
  if (texture == nullptr) return;
  const SDL_Rect target{x, y, width, height};
  if (angle == 0.0 && width > 0 && height > 0) {
    SDL_RenderCopy(impl_->renderer, texture, nullptr, &target);
  } else {
    // A negative size mirrors the image, as a flip about that axis.
    const int flip = (width < 0 ? SDL_FLIP_HORIZONTAL : 0) | (height < 0 ? SDL_FLIP_VERTICAL : 0);
    // SDL needs positive sizes, so the rectangle is moved to its real left and top: x = 10, width
    // = -4 becomes x = 6, width = 4. The centre stays at 8, and the null centre argument below
    // turns the image about it.
    const SDL_Rect positive{width < 0 ? x + width : x, height < 0 ? y + height : y, std::abs(width),
                            std::abs(height)};
    SDL_RenderCopyEx(impl_->renderer, texture, nullptr, &positive, angle, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
  }
  SDL_SetTextureAlphaMod(texture, 255);
}

void ScreenRenderer::SetBlendMode(BlendMode mode) { impl_->blend = mode; }

void ScreenRenderer::CaptureScreen(int image, int x, int y, int width, int height) {
  if (image < 0 || image >= kMaxImages || impl_->renderer == nullptr) return;
  // Only the part inside the screen can be read.
  const int left = std::max(x, 0), top = std::max(y, 0);
  // Clipping shrinks the stored image: x = -10 with width 50 gives left 0, right 40 and an image
  // 40 wide. If nothing is left, the number keeps its old picture.
  const int right = std::min(x + width, impl_->width), bottom = std::min(y + height, impl_->height);
  if (right <= left || bottom <= top) return;
  const int w = right - left, h = bottom - top;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_LockSurface(surface);
  // ReadPixels writes rows of w words with no gap, and the loop below walks the surface the same
  // way, so both need a pitch without padding.
  const bool read = ReadPixels(left, top, w, h, static_cast<uint32_t*>(surface->pixels)) &&
                    surface->pitch == w * 4;
  if (read) {
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    // The words read carry no usable alpha; without this the capture could draw as transparent.
    for (int i = 0; i < w * h; ++i) pixels[i] |= 0xFF000000u;
  }
  SDL_UnlockSurface(surface);
  if (read) {
    impl_->Store(image, surface);
  } else {
    SDL_FreeSurface(surface);
  }
}

void ScreenRenderer::Clear(Color color) {
  // The count restarts even with no renderer attached.
  impl_->batches = 0;
  impl_->batchImage = -1;
  if (impl_->renderer == nullptr) return;
  SDL_SetRenderDrawColor(impl_->renderer, color.r, color.g, color.b, 255);
  SDL_RenderClear(impl_->renderer);
}

void ScreenRenderer::DrawBox(int x, int y, int width, int height, Color color, bool filled) {
  if (impl_->renderer == nullptr || width <= 0 || height <= 0) return;
  impl_->Batch(-1);
  // Boxes and lines overwrite what is below them; SetBlendMode affects images and not these.
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(impl_->renderer, color.r, color.g, color.b, 255);
  const SDL_Rect box{x, y, width, height};
  if (filled) {
    SDL_RenderFillRect(impl_->renderer, &box);
  } else {
    SDL_RenderDrawRect(impl_->renderer, &box);
  }
}

void ScreenRenderer::DrawLine(int x1, int y1, int x2, int y2, Color color) {
  if (impl_->renderer == nullptr) return;
  impl_->Batch(-1);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(impl_->renderer, color.r, color.g, color.b, 255);
  SDL_RenderDrawLine(impl_->renderer, x1, y1, x2, y2);
}

void ScreenRenderer::DrawText(int x, int y, const std::string& text, Color foreground,
                              Color background, bool transparentBackground, FontId font) {
  impl_->Batch(-1);
  impl_->text.Draw(x, y, text, foreground, background, transparentBackground, font);
}

int ScreenRenderer::TextWidth(const std::string& text, FontId font) {
  return impl_->text.Width(text, font);
}

int ScreenRenderer::TextHeight(const std::string& text, FontId font) {
  return impl_->text.Height(text, font);
}

bool ScreenRenderer::LoadFont(FontId font, const std::string& name, int size) {
  return impl_->text.LoadFont(font, name, size);
}

size_t ScreenRenderer::CachedTexts() const { return impl_->text.CachedTexts(); }
size_t ScreenRenderer::CachedTextBytes() const { return impl_->text.CachedBytes(); }
size_t ScreenRenderer::DrawBatches() const { return impl_->batches; }

bool ScreenRenderer::ReadPixels(int x, int y, int width, int height, uint32_t* pixels) {
  if (impl_->renderer == nullptr || width <= 0 || height <= 0) return false;
  const SDL_Rect rect{x, y, width, height};
  // The pitch of width * 4 means pixels must have room for width * height words. SDL runs its
  // queued drawing before reading, so earlier calls are in the result.
  return SDL_RenderReadPixels(impl_->renderer, &rect, SDL_PIXELFORMAT_RGB888, pixels, width * 4) == 0;
}

}  // namespace tandem
