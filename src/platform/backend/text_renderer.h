#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

#include "platform/platform.h"

namespace tandem {

// TrueType text for the 2D pass: the default and the message font, with a bounded cache of
// rendered text textures so text-heavy frames do not rasterise every line again. The cache is
// bounded in lines and in bytes: its key holds the colour, which pulsing tips and fading messages
// change every frame, so long lines would otherwise fill memory within seconds.
class TextRenderer {
 public:
  static constexpr size_t kCacheCapacity = 512;
  static constexpr size_t kCacheBytes = size_t{32} << 20;  // texture pixels and keys together

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The renderer the text textures belong to; changing it empties the cache.
  void SetRenderer(SDL_Renderer* renderer);
  // Opens the installed font of that name, or the stand-in font of that slot when it is missing.
  bool LoadFont(FontId font, const std::string& name, int size);
  void Draw(int x, int y, const std::string& text, Color foreground, Color background,
            bool transparentBackground, FontId font);
  int Width(const std::string& text, FontId font);
  int Height(const std::string& text, FontId font);
  size_t CachedTexts() const { return lru_.size(); }
  size_t CachedBytes() const { return bytes_; }
  void ClearCache();
  void Release();

 private:
  struct Entry {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    size_t bytes = 0;
  };

  TTF_Font* Font(FontId font);
  const Entry* Rendered(const std::string& text, Color foreground, FontId font);
  void DropOldest();

  SDL_Renderer* renderer_ = nullptr;
  bool ttfStarted_ = false;
  TTF_Font* fonts_[2] = {nullptr, nullptr};
  bool defaultTried_ = false;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::string key_;  // scratch key, reused between calls
  size_t bytes_ = 0;  // what the cached entries take
  Entry uncached_;    // a line larger than the whole cache, drawn once and freed at the next call
};

// Host path of an installed font whose file name matches a font name ("Arial Rounded MT Bold"),
// or empty.
std::string FindInstalledFont(const std::string& name);

}  // namespace tandem
