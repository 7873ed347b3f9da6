/*
 * Runs the game without a window, a device or a real clock: it draws into a memory surface, takes
 * input from a script and only notes down sounds and message boxes. FlipScreen and Sleep are what
 * move time; their counters feed FrameIndex, which tells the script which events are due at a
 * poll, and also Ticks and QuitRequested. The input getters answer from the latest poll, so a poll
 * has to come first. PixelAt and SaveScreenshot read the copy made at the last flip, not the
 * surface being drawn.
 */
#include "platform/backend/headless_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "platform/input_script.h"
#include "platform/keyboard_state.h"

namespace tandem {

struct HeadlessPlatform::Impl {
  int64_t frameLimit = 0;
  int offeredWidth = 0, offeredHeight = 0;  // a recording's screen, offered as a display mode
  SDL_Surface* surface = nullptr;
  std::vector<uint32_t> shown;  // the last flipped frame, 0x00RRGGBB
  int64_t flips = 0;
  int64_t sleeps = 0;
  int64_t sleepsSinceFlip = 0;  // a wait that draws nothing, such as the key capture
  uint64_t sleptMilliseconds = 0;

  ScriptedInput script;
  KeyboardState keyboard;
  // Handed to the script at each poll and kept unclamped; the plain fields below are the copy the
  // getters read.
  MouseSnapshot rawMouse;
  int mouseX = 0, mouseY = 0, wheel = 0;
  bool left = false, right = false, captured = false;
  PadList pads;

  bool soundReady = false;
  std::vector<HeadlessSound> sounds;
  std::vector<HeadlessEffect> effects;
  std::vector<std::string> messages;

  void FreeSurface() {
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = nullptr;
  }
};

std::unique_ptr<Platform> CreateHeadlessPlatform(const HeadlessOptions& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options)
    : RenderedPlatform(options.dataDirectory), impl_(std::make_unique<Impl>()) {
  impl_->frameLimit = options.frameLimit;
  impl_->offeredWidth = options.screenWidth;
  impl_->offeredHeight = options.screenHeight;
  // The result of Load is not needed: a script that cannot be read is reported on stderr and the
  // run goes on without its input.
  if (!options.inputScript.empty()) impl_->script.Load(options.inputScript, std::cerr);
}

// Impl has no destructor that frees the surface, so it has to be done here while impl_ still
// exists.
HeadlessPlatform::~HeadlessPlatform() { Release(); }

std::vector<DisplayMode> HeadlessPlatform::ListDisplayModes() {
  std::vector<DisplayMode> modes = {{640, 480, 32, 60},   {800, 600, 32, 60},
                                    {1024, 768, 32, 60},  {1280, 720, 32, 60},
                                    {1280, 1024, 32, 60}, {1600, 900, 32, 60},
                                    {1920, 1080, 32, 60}};
  // A recording's screen is offered too, so that its replay is not moved to another size.
  const int w = impl_->offeredWidth, h = impl_->offeredHeight;
  // Both sizes must be positive, and a size already listed is not repeated: 1366x768 becomes an
  // eighth mode, 1280x720 adds nothing.
  if (w > 0 && h > 0 &&
      std::none_of(modes.begin(), modes.end(),
                   [&](const DisplayMode& m) { return m.width == w && m.height == h; })) {
    modes.push_back({w, h, 32, 60});
  }
  return modes;
}

bool HeadlessPlatform::OpenScreen(int width, int height, bool, const std::string&) {
  if (width <= 0 || height <= 0) return false;
  // This SDL format stores each pixel as a 0x00RRGGBB word, the layout that shown, PixelAt and
  // WritePng work with.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) return false;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    SDL_FreeSurface(surface);
    return false;
  }
  // The new surface and renderer both exist by now, so a failure above leaves the old screen in
  // use. The old surface is freed only after screen_ has been given the new one to draw into.
  screen_.Attach(renderer, width, height);
  screen_.SetDirectTarget(surface);
  impl_->FreeSurface();
  impl_->surface = surface;
  // The copy starts out black, so a pixel read or a screenshot before the first flip finds a
  // full-sized black picture.
  impl_->shown.assign(static_cast<size_t>(width) * height, 0);
  return true;
}

void HeadlessPlatform::FlipScreen() {
  // Counted even without a screen, so that time, the script and the frame limit still advance.
  ++impl_->flips;
  impl_->sleepsSinceFlip = 0;
  SDL_Surface* surface = impl_->surface;
  if (surface == nullptr) return;
  // SDL may hold drawing commands back in a batch; without the flush the copy below could miss the
  // latest ones.
  SDL_RenderFlush(screen_.Handle());
  const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are copied one by one because the surface's pitch may be wider than its pixels, while
    // shown is packed with exactly w words per row.
    std::memcpy(impl_->shown.data() + static_cast<size_t>(y) * surface->w,
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                rowBytes);
  }
}

bool HeadlessPlatform::SaveScreenshot(const std::string& hostPath) {
  if (impl_->surface == nullptr) return false;
  return WritePng(hostPath, impl_->surface->w, impl_->surface->h, impl_->shown.data(),
                  impl_->surface->w);
}

Color HeadlessPlatform::PixelAt(int x, int y) const {
  const SDL_Surface* surface = impl_->surface;
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {};
  const uint32_t p = impl_->shown[static_cast<size_t>(y) * surface->w + x];
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

void HeadlessPlatform::PollKeyboard() { impl_->script.PollKeys(FrameIndex(), impl_->keyboard); }

bool HeadlessPlatform::KeyHeld(int code) const { return impl_->keyboard.Held(code); }
bool HeadlessPlatform::KeyReleased(int code) const { return impl_->keyboard.Released(code); }
bool HeadlessPlatform::AnyKeyReleased() const { return impl_->keyboard.AnyReleased(); }

std::string HeadlessPlatform::ReleasedKeysText() { return impl_->keyboard.ReleasedText(); }

std::string HeadlessPlatform::TypedText() { return impl_->keyboard.TakeTypedText(); }

void HeadlessPlatform::PollMouse() {
  impl_->script.PollMouse(FrameIndex(), impl_->rawMouse);
  const MouseSnapshot& raw = impl_->rawMouse;
  // The inner max keeps the upper bound at 0 when there is no screen width, since std::clamp needs
  // a range that is not reversed. On a 640 wide screen x ends up in 0 to 639.
  impl_->mouseX = std::clamp(raw.x, 0, std::max(ScreenWidth() - 1, 0));
  impl_->mouseY = std::clamp(raw.y, 0, std::max(ScreenHeight() - 1, 0));
  impl_->left = raw.left;
  impl_->right = raw.right;
  impl_->wheel = raw.wheel;
  // Wheel notches belong to one poll only; left in place, they could be counted again at the next
  // one.
  impl_->rawMouse.wheel = 0;
}

void HeadlessPlatform::PollPads() { impl_->script.PollPads(FrameIndex(), impl_->pads); }

int HeadlessPlatform::PadCount() const { return static_cast<int>(impl_->pads.Polled().size()); }

// An index outside the pads of the latest poll gives a default PadState.
PadState HeadlessPlatform::Pad(int index) const {
  const std::vector<PadState>& pads = impl_->pads.Polled();
  if (index < 0 || index >= static_cast<int>(pads.size())) return {};
  return pads[index];
}

int HeadlessPlatform::MouseX() const { return impl_->mouseX; }
int HeadlessPlatform::MouseY() const { return impl_->mouseY; }

bool HeadlessPlatform::MouseButtonDown(MouseButton button) const {
  return button == MouseButton::kLeft ? impl_->left : impl_->right;
}

int HeadlessPlatform::MouseWheel() const { return impl_->wheel; }

void HeadlessPlatform::CaptureMouse(bool capture) { impl_->captured = capture; }
bool HeadlessPlatform::MouseCaptured() const { return impl_->captured; }

bool HeadlessPlatform::InitSound() {
  impl_->soundReady = true;
  return true;
}

// Works only after InitSound, for numbers 0 to 4095, and grows the list to fit. A missing file
// clears loaded, so the number can no longer be played, but the slot keeps its volume and play
// count.
bool HeadlessPlatform::LoadSound(int sound, const std::string& gamePath) {
  if (!impl_->soundReady || sound < 0 || sound > 4095) return false;
  if (sound >= static_cast<int>(impl_->sounds.size())) impl_->sounds.resize(sound + 1);
  HeadlessSound& state = impl_->sounds[sound];
  state.loaded = files_.Exists(gamePath);
  state.playing = false;
  return state.loaded;
}

void HeadlessPlatform::PlaySoundLooped(int sound) {
  if (sound < 0 || sound >= static_cast<int>(impl_->sounds.size())) return;
  HeadlessSound& state = impl_->sounds[sound];
  if (!state.loaded) return;
  state.playing = true;
  // Each call counts, even when the sound is already playing.
  ++state.playCount;
}

void HeadlessPlatform::StopSound(int sound) {
  if (sound < 0 || sound >= static_cast<int>(impl_->sounds.size())) return;
  impl_->sounds[sound].playing = false;
}

// A volume may be set before the sound is loaded: the slot is made here, and LoadSound leaves the
// volume alone.
void HeadlessPlatform::SetSoundVolume(int sound, int volume) {
  if (sound < 0 || sound > 4095) return;
  if (sound >= static_cast<int>(impl_->sounds.size())) impl_->sounds.resize(sound + 1);
  impl_->sounds[sound].volume = std::clamp(volume, 0, 100);
}

void HeadlessPlatform::PlayEffect(int sound, int volume, int pan, int pitch) {
  constexpr size_t kKeptEffects = 10000;
  if (sound < 0 || sound >= static_cast<int>(impl_->sounds.size())) return;
  if (!impl_->sounds[sound].loaded) return;
  std::vector<HeadlessEffect>& effects = impl_->effects;
  // A full list drops its oldest 5000 entries in one go, so the costly shift happens once per 5000
  // effects; the list then continues with 5001. References into the list do not survive this.
  if (effects.size() >= kKeptEffects) effects.erase(effects.begin(), effects.begin() + kKeptEffects / 2);
  effects.push_back({sound, std::clamp(volume, 0, 100), std::clamp(pan, -100, 100),
                     std::clamp(pitch, -kMaxEffectPitch, kMaxEffectPitch)});
}

const std::vector<HeadlessEffect>& HeadlessPlatform::PlayedEffects() const {
  return impl_->effects;
}

HeadlessSound HeadlessPlatform::Sound(int sound) const {
  if (sound < 0 || sound >= static_cast<int>(impl_->sounds.size())) return {};
  return impl_->sounds[sound];
}

void HeadlessPlatform::MessageBox(const std::string& title, const std::string& text) {
  std::cerr << title << ": " << text << "\n";
  impl_->messages.push_back(title + ": " + text);
}

const std::vector<std::string>& HeadlessPlatform::Messages() const { return impl_->messages; }

uint64_t HeadlessPlatform::Ticks() {
  // Multiplying before dividing keeps the rounding from piling up: 1 flip gives 16 ms, 3 flips
  // give 50 and 60 give exactly 1000. Sleeps add their full time on top.
  return static_cast<uint64_t>(impl_->flips) * 1000 / 60 + impl_->sleptMilliseconds;
}

// Returns at once. A zero or negative time adds no milliseconds but still counts as a sleep, so it
// moves the script and the hang check on by one.
void HeadlessPlatform::Sleep(int milliseconds) {
  impl_->sleptMilliseconds += static_cast<uint64_t>(std::max(milliseconds, 0));
  ++impl_->sleeps;
  ++impl_->sleepsSinceFlip;
}

bool HeadlessPlatform::QuitRequested() const {
  // A wait without drawing that outlasts the whole run ends too, so a scripted run never hangs.
  return impl_->frameLimit > 0 &&
         (impl_->flips >= impl_->frameLimit || impl_->sleepsSinceFlip >= impl_->frameLimit);
}

// Sleeps count as frames too, so a loop that waits for a key without drawing still reaches the
// script event it waits for.
int64_t HeadlessPlatform::FrameIndex() const { return impl_->flips + impl_->sleeps; }
int64_t HeadlessPlatform::FramesFlipped() const { return impl_->flips; }

void HeadlessPlatform::Release() {
  // The screen lets go of its target before the surface is freed. Effects, messages and the
  // counters stay readable afterwards, while sounds need InitSound and a new load.
  screen_.Release();
  impl_->FreeSurface();
  impl_->shown.clear();
  impl_->sounds.clear();
  impl_->soundReady = false;
}

}  // namespace tandem
