/*
 * Draws and measures UTF-8 text with SDL_ttf in two font slots. Draw asks Rendered for a texture,
 * which comes from the cache or is rasterised and stored, while Width and Height ask the font
 * directly and leave the cache alone. A list in order of use owns the cached textures, and a map
 * from key to list position finds them, so the two must change together. Textures belong to the
 * current renderer, so SetRenderer or Release has to run before that renderer is destroyed.
 */
#include "platform/backend/text_renderer.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tandem {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kDefaultFontSize = 14;
constexpr const char* kMessageStandIn = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Keeps letters and digits in lower case, so "Arial Rounded MT Bold" becomes "arialroundedmtbold"
// and the extension ".TTF" becomes "ttf".
std::string Squeezed(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  return out;
}

}  // namespace

std::string FindInstalledFont(const std::string& name) {
  const std::string wanted = Squeezed(name);
  if (wanted.empty()) return {};
  // The usual Windows file name of the rounded message font.
  const std::string alias = wanted == "arialroundedmtbold" ? "arlrdbd" : wanted;
  // Searched in this order with the first match winning, so a system font comes before one of the
  // same name in the home directory.
  std::vector<std::filesystem::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) {
    roots.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    roots.emplace_back(std::filesystem::path(home) / ".fonts");
  }
  for (const auto& root : roots) {
    // With an error code instead of exceptions, a missing or failing directory just ends the
    // search of that root and the next one is tried.
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::filesystem::path& path = it->path();
      const std::string extension = Squeezed(path.extension().string());
      if (extension != "ttf" && extension != "otf") continue;
      const std::string stem = Squeezed(path.stem().string());
      // The whole stem must match: "DejaVu Sans" finds DejaVuSans.ttf but not DejaVuSans-Bold.ttf.
      if (stem == wanted || stem == alias) return path.string();
    }
  }
  return {};
}

TextRenderer::TextRenderer() {
  // Init and quit calls are counted, so every renderer keeps its own pair.
  ttfStarted_ = TTF_Init() == 0;
  key_.reserve(256);
}

TextRenderer::~TextRenderer() { Release(); }

void TextRenderer::SetRenderer(SDL_Renderer* renderer) {
  // Comes first because the cached textures still belong to the old renderer.
  ClearCache();
  renderer_ = renderer;
}

void TextRenderer::ClearCache() {
  for (Entry& entry : lru_) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
  lru_.clear();
  index_.clear();
  bytes_ = 0;
  if (uncached_.texture != nullptr) SDL_DestroyTexture(uncached_.texture);
  uncached_ = Entry{};
}

// Needs a non-empty list. The map entry goes before the list node, since the key used to find it
// is stored in that node.
void TextRenderer::DropOldest() {
  Entry& oldest = lru_.back();
  if (oldest.texture != nullptr) SDL_DestroyTexture(oldest.texture);
  bytes_ -= oldest.bytes;
  index_.erase(oldest.key);
  lru_.pop_back();
}

// Fonts must be closed before the library shuts down. Afterwards ttfStarted_ keeps LoadFont and
// Font from opening any more.
void TextRenderer::Release() {
  ClearCache();
  renderer_ = nullptr;
  for (TTF_Font*& font : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
    font = nullptr;
  }
  if (ttfStarted_) TTF_Quit();
  ttfStarted_ = false;
}

bool TextRenderer::LoadFont(FontId font, const std::string& name, int size) {
  if (!ttfStarted_) return false;
  std::string path = FindInstalledFont(name);
  if (path.empty()) path = font == FontId::kMessage ? kMessageStandIn : kDefaultFontPath;
  TTF_Font* opened = TTF_OpenFont(path.c_str(), size > 0 ? size : kDefaultFontSize);
  if (opened == nullptr) return false;
  // The slot changes only after the new font has opened, so a failed load keeps the previous font.
  TTF_Font*& slot = fonts_[static_cast<int>(font)];
  if (slot != nullptr) TTF_CloseFont(slot);
  slot = opened;
  // Stops Font from later replacing the loaded font with the built-in default.
  if (font == FontId::kDefault) defaultTried_ = true;
  // Keys name the slot and not the font file, so old textures would otherwise still be found for
  // the new font.
  ClearCache();
  return true;
}

// Opens the default font on first use if none was loaded; a failure is remembered, so the disk is
// not tried again on every call.
TTF_Font* TextRenderer::Font(FontId font) {
  if (font == FontId::kDefault && !defaultTried_ && ttfStarted_) {
    defaultTried_ = true;
    fonts_[0] = TTF_OpenFont(kDefaultFontPath, kDefaultFontSize);
  }
  return fonts_[static_cast<int>(font)];
}

// The returned entry is owned by the cache and may be gone after the next call, so it is to be
// used at once.
const TextRenderer::Entry* TextRenderer::Rendered(const std::string& text, Color foreground,
                                                  FontId font) {
  key_.clear();
  // Four bytes of fixed length, slot and colour, precede the text, so different combinations
  // cannot run together into the same key.
  key_.push_back(static_cast<char>('0' + static_cast<int>(font)));
  key_.push_back(static_cast<char>(foreground.r));
  key_.push_back(static_cast<char>(foreground.g));
  key_.push_back(static_cast<char>(foreground.b));
  key_ += text;
  if (auto found = index_.find(key_); found != index_.end()) {
    // Moving the node to the front keeps its iterator valid, so the map needs no update.
    lru_.splice(lru_.begin(), lru_, found->second);
    return &*found->second;
  }
  TTF_Font* ttf = Font(font);
  if (ttf == nullptr || renderer_ == nullptr) return nullptr;
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{foreground.r, foreground.g, foreground.b, 255});
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const size_t pixels = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h);
  // Counts 4 bytes per pixel plus the key: 10 letters in 200 x 20 pixels take 16000 + 14 = 16014
  // bytes.
  Entry entry{key_, texture, surface->w, surface->h, pixels * 4 + key_.size()};
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (uncached_.texture != nullptr) SDL_DestroyTexture(uncached_.texture);
  uncached_ = Entry{};
  // Such a line would push out every other entry and still not fit, so it is kept outside the
  // list.
  if (entry.bytes > kCacheBytes) {
    uncached_ = std::move(entry);
    return &uncached_;
  }
  // Ends at the latest with an empty list, because the entry alone is known to fit.
  while (!lru_.empty() && (lru_.size() >= kCacheCapacity || bytes_ + entry.bytes > kCacheBytes)) {
    DropOldest();
  }
  bytes_ += entry.bytes;
  lru_.push_front(std::move(entry));
  index_.emplace(lru_.front().key, lru_.begin());
  return &lru_.front();
}

void TextRenderer::Draw(int x, int y, const std::string& text, Color foreground, Color background,
                        bool transparentBackground, FontId font) {
  if (text.empty() || renderer_ == nullptr) return;
  const Entry* entry = Rendered(text, foreground, font);
  if (entry == nullptr) return;
  const SDL_Rect box{x, y, entry->width, entry->height};
  if (!transparentBackground) {
    // Without blending, the box replaces what was there; the text with its soft edges is then
    // blended on top.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer_, &box);
  }
  SDL_RenderCopy(renderer_, entry->texture, nullptr, &box);
}

int TextRenderer::Width(const std::string& text, FontId font) {
  TTF_Font* ttf = Font(font);
  int w = 0, h = 0;
  if (ttf == nullptr || text.empty() || TTF_SizeUTF8(ttf, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextRenderer::Height(const std::string& text, FontId font) {
  TTF_Font* ttf = Font(font);
  if (ttf == nullptr) return 0;
  int w = 0, h = 0;
  // Empty text still has the height of a line, so blank lines keep their space in a layout.
  if (text.empty() || TTF_SizeUTF8(ttf, text.c_str(), &w, &h) != 0) return TTF_FontHeight(ttf);
  return h;
}

}  // namespace tandem
