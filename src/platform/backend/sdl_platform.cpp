/*
 * Runs the game on SDL2: one class owns the window, renderer target, event queue, pads and mixer.
 * StartVideo comes first for anything that needs events, and OpenScreen then builds window,
 * renderer and picture texture, which stays the render target between flips. Whichever device is
 * polled, PumpEvents drains the whole SDL queue into shared pending state, and each poll then
 * takes its own share, so the polls may run in any order. Sound has its own start in InitSound,
 * and effects go through a cache of resampled copies. Release takes everything down in dependency
 * order and can be repeated.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <tuple>
#include <vector>

#include "platform/backend/backends.h"
#include "platform/backend/rendered_platform.h"
#include "platform/backend/scan_codes.h"
#include "platform/keyboard_state.h"
#include "platform/pad_list.h"
#include "platform/pending_input.h"

namespace tandem {

namespace {

// About 16.67 ms; FlipScreen adds it to a running deadline, so the fraction is not lost from frame
// to frame.
constexpr double kFramePeriodMs = 1000.0 / 60.0;
// Bounds the table in LoadSound, which grows to the highest sound number asked for.
constexpr int kMaxSounds = 4096;
// Sounds 0 .. kLoopChannels-1 can loop, each on the channel of its number; the effect channels
// follow them as a group of their own.
constexpr int kLoopChannels = 4;
constexpr int kEffectGroup = 1;

// A sound played a few quarter tones higher or lower: its own resampled copy of the samples.
struct PitchedChunk {
  // The chunk points straight into this vector, so it must not be resized or freed while the chunk
  // exists.
  std::vector<Sint16> samples;
  Mix_Chunk* chunk = nullptr;
};

// The desktop backend: the game picture is drawn into a target texture of the game size, which
// is stretched over the window (or fills the full-screen mode of the same size) at every flip.
class SdlPlatform : public RenderedPlatform {
 public:
  explicit SdlPlatform(const std::filesystem::path& dataDirectory)
      : RenderedPlatform(dataDirectory) {}
  // Within a destructor the call resolves to this class's own Release, while the base class and
  // its screen_ still exist.
  ~SdlPlatform() override { Release(); }

  bool InitSprite() override { return StartVideo(); }
  bool InitSprite3D() override { return StartVideo(); }
  std::vector<DisplayMode> ListDisplayModes() override;
  bool OpenScreen(int width, int height, bool windowed, const std::string& title) override;
  bool IsScreenActive() override;
  bool PollWindowEvents() override;
  void FlipScreen() override;
  bool SaveScreenshot(const std::string& hostPath) override;

  void PollKeyboard() override;
  bool KeyHeld(int code) const override { return keyboard_.Held(code); }
  bool KeyReleased(int code) const override { return keyboard_.Released(code); }
  bool AnyKeyReleased() const override { return keyboard_.AnyReleased(); }
  std::string ReleasedKeysText() override { return keyboard_.ReleasedText(); }
  std::string TypedText() override { return keyboard_.TakeTypedText(); }

  void PollMouse() override;
  int MouseX() const override { return mouseX_; }
  int MouseY() const override { return mouseY_; }
  bool MouseButtonDown(MouseButton button) const override {
    return button == MouseButton::kLeft ? mouse_.left : mouse_.right;
  }
  int MouseWheel() const override { return wheel_; }
  void CaptureMouse(bool capture) override;

  void PollPads() override;
  int PadCount() const override { return static_cast<int>(pads_.Polled().size()); }
  // An index without a pad gives a default PadState, so callers need not check PadCount first.
  PadState Pad(int index) const override {
    const std::vector<PadState>& pads = pads_.Polled();
    return index >= 0 && index < static_cast<int>(pads.size()) ? pads[index] : PadState{};
  }

  bool InitSound() override;
  bool LoadSound(int sound, const std::string& gamePath) override;
  void PlaySoundLooped(int sound) override;
  void StopSound(int sound) override;
  void SetSoundVolume(int sound, int volume) override;
  void PlayEffect(int sound, int volume, int pan, int pitch) override;

  void MessageBox(const std::string& title, const std::string& text) override;
  uint64_t Ticks() override { return SDL_GetTicks64(); }
  // A negative time would turn into a huge unsigned one: -1 would wait 4294967295 ms, about 49
  // days.
  void Sleep(int milliseconds) override {
    SDL_Delay(static_cast<Uint32>(std::max(milliseconds, 0)));
  }
  // Quit requests are reported by PollWindowEvents instead, which hands each one over once.
  bool QuitRequested() const override { return false; }
  void Release() override;

 private:
  bool StartVideo();
  // Takes every pending event: quit and close requests; keys, text, buttons, motion and wheel
  // notches wait in pending_ for the poll of their device.
  void PumpEvents();
  bool EnsureChannel(int sound);
  // The sound at a pitch, made on first use; the sound itself at pitch 0 or when its samples are
  // not 16-bit.
  Mix_Chunk* Pitched(int sound, int pitch);
  void FreeSounds();
  // Opens a pad that was plugged in, or forgets one that was pulled out.
  void PadEvent(const SDL_Event& event);

  bool videoStarted_ = false;
  bool audioStarted_ = false;
  bool audioOpen_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  bool windowed_ = true;
  bool quitAsked_ = false;
  // Deadline of the latest flip on the NowMs clock, not on that of Ticks.
  double nextFlipMs_ = 0.0;

  PendingInput pending_;
  KeyboardState keyboard_;
  MouseSnapshot mouse_;  // window coordinates
  int mouseX_ = 0, mouseY_ = 0, wheel_ = 0;

  // Indexed by sound number; null marks a number with nothing loaded.
  std::vector<Mix_Chunk*> sounds_;
  std::map<std::pair<int, int>, PitchedChunk> pitched_;  // by sound and pitch
  int channels_ = 0;
  // What the audio device really opened with, as read back in InitSound; Pitched relies on both
  // values to interpret sample memory.
  int audioChannels_ = 2;
  Uint16 audioFormat_ = AUDIO_S16SYS;

  PadList pads_;
  // Keyed by SDL's instance id, which stays with a pad while it is connected, unlike its position
  // in the device list.
  std::map<SDL_JoystickID, std::pair<SDL_GameController*, int>> controllers_;  // and device number
  // Counts up for each newly opened pad, so a pad that is pulled out and plugged in again gets a
  // new number.
  int nextDevice_ = 1;
};

// A button without a counterpart gives kCount, and PadEvent passes that value on to pads_ like the
// others.
PadButton PadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::kA;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::kB;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::kX;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::kY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::kBack;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::kDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::kDpadRight;
    default:
      return PadButton::kCount;
  }
}

PadAxis PadAxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::kLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::kLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return PadAxis::kRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return PadAxis::kRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return PadAxis::kLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return PadAxis::kRightTrigger;
    default:
      return PadAxis::kCount;
  }
}

// Serves all pad events, for which SDL fills the id field differently: a device index when a pad
// is added, an instance id in the others.
void SdlPlatform::PadEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
    if (controller == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a pad twice only raises SDL's reference count, so the extra reference is closed
    // again and the first one stays valid.
    if (controllers_.count(id) != 0) {
      SDL_GameControllerClose(controller);  // already open: a pad plugged in before start-up
      return;
    }
    const int device = nextDevice_++;
    controllers_[id] = {controller, device};
    const char* name = SDL_GameControllerName(controller);
    pads_.Plug(device, name != nullptr ? name : "pad");
    return;
  }
  // The id sits in a different member of the event union for each event type, so the type decides
  // which one is read. Events of pads that are not open are dropped below.
  auto it = controllers_.find(event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which
                              : event.type == SDL_CONTROLLERAXISMOTION  ? event.caxis.which
                                                                        : event.cbutton.which);
  if (it == controllers_.end()) return;
  const int device = it->second.second;
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // The handle is closed before its map entry goes, and the device number was copied out above
    // because Unplug still needs it after the erase.
    SDL_GameControllerClose(it->second.first);
    controllers_.erase(it);
    pads_.Unplug(device);
  } else if (event.type == SDL_CONTROLLERAXISMOTION) {
    pads_.Axis(device, PadAxisOf(event.caxis.axis), event.caxis.value);
  } else {
    pads_.Button(device, PadButtonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
  }
}

// Hands a keyboard or mouse event to the poll of its device.
void QueueInput(PendingInput& pending, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Code 0 stands for a key without a code in the table; such keys are ignored.
      if (const int code = DirectInputCodeOf(event.key.keysym.scancode); code != 0) {
        if (event.type == SDL_KEYDOWN) {
          pending.KeyDown(code);
        } else {
          pending.KeyUp(code);
        }
      }
      break;
    case SDL_TEXTINPUT:
      pending.KeyText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      pending.MouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A button event carries its own position, so the pointer is moved there before the press is
      // queued. Other buttons than left and right still update the position.
      pending.MouseMove(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
        pending.Button(event.button.button == SDL_BUTTON_LEFT ? 1 : 2,
                       event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      // With reversed ("natural") scrolling SDL reports the sign turned round; negating it gives
      // the game the same direction on both settings.
      pending.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    default:
      break;
  }
}

// Uses the high-resolution counter because whole milliseconds are too coarse for a 16.67 ms frame.
double NowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Does its work once and afterwards just reports success; after a failure the next call tries
// again. The screen, the mode list and both sprite inits go through here, so their order does not
// matter.
bool SdlPlatform::StartVideo() {
  if (!videoStarted_) {
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // Without pad support the game still runs on the keyboard; pads plugged in send their events.
    if (videoStarted_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      std::cerr << "game pads unavailable: " << SDL_GetError() << "\n";
    }
  }
  return videoStarted_;
}

std::vector<DisplayMode> SdlPlatform::ListDisplayModes() {
  std::vector<DisplayMode> modes;
  if (!StartVideo()) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    // Bytes, not bits: an XRGB mode counts 24 bits but is the 32-bit screen the game opens.
    const int depth = static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8;
    modes.push_back({mode.w, mode.h, depth, mode.refresh_rate});
  }
  // Sorting brings equal modes together, which std::unique needs since it compares neighbours
  // only. Two pixel formats of 4 bytes at the same size and refresh rate thus become one 32-bit
  // entry.
  auto key = [](const DisplayMode& m) { return std::tuple(m.width, m.height, m.depth, m.refresh); };
  std::sort(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  modes.erase(std::unique(modes.begin(), modes.end(),
                          [&](const auto& a, const auto& b) { return key(a) == key(b); }),
              modes.end());
  return modes;
}

// Also serves to change the mode: the old picture, renderer and window are destroyed before new
// ones are made. If a later step fails, what was already created stays in its member until the
// next OpenScreen or Release.
bool SdlPlatform::OpenScreen(int width, int height, bool windowed, const std::string& title) {
  if (width <= 0 || height <= 0 || !StartVideo()) return false;
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  screen_.Detach();  // the renderer goes before its window; fonts stay
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;

  const Uint32 flags = windowed ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED) : SDL_WINDOW_FULLSCREEN;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (window_ == nullptr) return false;
  if (!windowed) {
    // Zero format and refresh rate leave those to SDL. When no mode is large enough SDL returns
    // null, and the requested size is then set unchanged.
    SDL_DisplayMode mode{0, width, height, 0, nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &mode, &closest) != nullptr) mode = closest;
    SDL_SetWindowDisplayMode(window_, &mode);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  // Without a graphics driver the picture still shows through the software renderer.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) return false;
  screen_.Attach(renderer, width, height);
  // SDL reads this hint when a texture is created, so only the picture gets smooth scaling;
  // textures created after the second call are scaled without smoothing.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  picture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (picture_ == nullptr) return false;
  // From here on drawing goes into the picture rather than the window, until FlipScreen switches
  // over briefly.
  SDL_SetRenderTarget(renderer, picture_);
  windowed_ = windowed;
  // Starts the frame clock afresh, so the time spent opening the window does not count as
  // lateness.
  nextFlipMs_ = NowMs();
  // Seeds the position, so the first PollMouse is right even if the mouse has not moved yet.
  SDL_GetMouseState(&mouse_.x, &mouse_.y);
  // Text events tell what each key press typed under the current layout and modifiers.
  SDL_StartTextInput();
  return true;
}

// A window counts as active even in the background; full screen must have the input focus and not
// be minimized. Without a window the answer is also true.
bool SdlPlatform::IsScreenActive() {
  if (windowed_ || window_ == nullptr) return true;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & SDL_WINDOW_MINIMIZED) == 0 && (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlPlatform::PumpEvents() {
  if (!videoStarted_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      quitAsked_ = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      // Closing the last window makes SDL send both a close and a quit event; as both set the same
      // flag, they count as one request when drained together.
      quitAsked_ = true;
    } else if (event.type >= SDL_CONTROLLERAXISMOTION &&
               event.type <= SDL_CONTROLLERDEVICEREMOVED) {
      PadEvent(event);
    } else {
      QueueInput(pending_, event);
    }
  }
}

bool SdlPlatform::PollWindowEvents() {
  PumpEvents();
  const bool quit = quitAsked_;
  // Cleared on reading: a request that the game declines is not reported again, while one drained
  // earlier by a device poll is still found here.
  quitAsked_ = false;
  return quit;
}

// Shows the picture and then waits for the frame deadline; the wait happens even when there is no
// screen, so the game keeps its speed.
void SdlPlatform::FlipScreen() {
  SDL_Renderer* renderer = screen_.Handle();
  if (renderer != nullptr && picture_ != nullptr) {
    // The null target is the window. Its contents are undefined after a present, so it is cleared
    // before the picture is stretched over it.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture_, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Puts the picture back as target; without this the next frame would be drawn straight into
    // the window at the wrong scale.
    SDL_SetRenderTarget(renderer, picture_);
  }
  // Keep to 60 passes per second even on faster displays or without vsync.
  nextFlipMs_ += kFramePeriodMs;
  const double now = NowMs();
  if (now < nextFlipMs_) {
    // With a deadline of 116.67 and the time at 110.0, this sleeps 6 ms. The dropped 0.67 ms does
    // not add up, as the next deadline counts from 116.67 and not from the wake-up.
    SDL_Delay(static_cast<Uint32>(nextFlipMs_ - now));
  } else if (now > nextFlipMs_ + kFramePeriodMs) {
    // At a deadline of 116.67 a flip at 125 keeps it, so the next frame is shorter and makes up
    // the delay; a flip at 140 is over a frame late and restarts the clock from 140.
    nextFlipMs_ = now;  // fell behind: do not race to catch up
  }
}

bool SdlPlatform::SaveScreenshot(const std::string& hostPath) {
  const int w = ScreenWidth(), h = ScreenHeight();
  if (w <= 0 || h <= 0) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  if (!screen_.ReadPixels(0, 0, w, h, pixels.data())) return false;
  return WritePng(hostPath, w, h, pixels.data(), w);
}

void SdlPlatform::PollKeyboard() {
  PumpEvents();
  pending_.PollKeys(keyboard_, [](int code, const KeyboardState::Keys&) -> std::string {
    // Returning a character here as well would enter it twice.
    if (SDL_IsTextInputActive()) return "";  // its text event names the character
    // Without text events: the layout's character of the key, unshifted.
    const SDL_Keycode key = SDL_GetKeyFromScancode(SdlScancodeOf(code));
    // SDL key codes in this range equal their ASCII characters; arrows, function keys and the like
    // lie far above and give no text.
    return key >= 32 && key < 127 ? std::string(1, static_cast<char>(key)) : std::string();
  });
}

void SdlPlatform::PollPads() {
  PumpEvents();
  pads_.Poll();
}

void SdlPlatform::PollMouse() {
  PumpEvents();
  pending_.PollMouse(mouse_);
  wheel_ = mouse_.wheel;
  // mouse_ lives on between polls, so the notches are cleared once handed over or they would be
  // reported again.
  mouse_.wheel = 0;
  // Scaling works on copies: mouse_ stays in window coordinates, or a poll without motion would
  // scale the position a second time.
  int x = mouse_.x, y = mouse_.y;
  const int w = ScreenWidth(), h = ScreenHeight();
  int windowW = w, windowH = h;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &windowW, &windowH);
  // Window points to game pixels: the picture covers the whole window.
  if (windowW > 0 && windowH > 0) {
    // With a window 1920 wide and a game 800 wide, x = 960 becomes 960 * 800 / 1920 = 400. The
    // product is taken in 64 bits so it cannot overflow.
    x = static_cast<int>(static_cast<int64_t>(x) * w / windowW);
    y = static_cast<int>(static_cast<int64_t>(y) * h / windowH);
  }
  // A captured or dragged pointer may report positions outside the window; the result stays within
  // 0 .. w-1, or 0 when there is no screen.
  mouseX_ = std::clamp(x, 0, std::max(w - 1, 0));
  mouseY_ = std::clamp(y, 0, std::max(h - 1, 0));
}

void SdlPlatform::CaptureMouse(bool capture) {
  if (window_ != nullptr) SDL_SetWindowGrab(window_, capture ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(capture ? SDL_DISABLE : SDL_ENABLE);
}

bool SdlPlatform::InitSound() {
  if (audioOpen_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Set before the device is opened, so Release shuts SDL down even if Mix_OpenAudio fails.
  audioStarted_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  audioOpen_ = true;
  int frequency = 0;
  // Zero channels means the format is unknown, which makes Pitched return the original sound
  // instead of resampling.
  if (Mix_QuerySpec(&frequency, &audioFormat_, &audioChannels_) == 0) audioChannels_ = 0;
  channels_ = Mix_AllocateChannels(kLoopChannels + kEffectChannels);
  // Reserved channels are passed over when the mixer picks one itself, and the group limits the
  // search in PlayEffect to the channels after them.
  Mix_ReserveChannels(kLoopChannels);
  Mix_GroupChannels(kLoopChannels, kLoopChannels + kEffectChannels - 1, kEffectGroup);
  return true;
}

// Only checks, allocating nothing. Negative numbers must be refused because the mixer takes
// channel -1 as all channels, so StopSound(-1) would silence everything.
bool SdlPlatform::EnsureChannel(int sound) {
  return audioOpen_ && sound >= 0 && sound < kLoopChannels && sound < channels_;
}

// Replacing a sound stops all channels, loops included, and they stay stopped until played again.
// If the new file fails to load, the slot is left empty, as the old sound is already freed.
bool SdlPlatform::LoadSound(int sound, const std::string& gamePath) {
  if (!audioOpen_ || sound < 0 || sound >= kMaxSounds) return false;
  if (sound >= static_cast<int>(sounds_.size())) sounds_.resize(sound + 1, nullptr);
  if (sounds_[sound] != nullptr) {
    // A chunk may not be freed while a channel plays it.
    Mix_HaltChannel(-1);
    // The pitched copies were made from the old samples and must go with them, or PlayEffect would
    // keep playing the old sound at those pitches.
    for (auto it = pitched_.begin(); it != pitched_.end();) {
      if (it->first.first != sound) {
        ++it;
        continue;
      }
      Mix_FreeChunk(it->second.chunk);
      it = pitched_.erase(it);
    }
    Mix_FreeChunk(sounds_[sound]);
  }
  sounds_[sound] = Mix_LoadWAV(files_.HostPath(gamePath).string().c_str());
  return sounds_[sound] != nullptr;
}

void SdlPlatform::PlaySoundLooped(int sound) {
  if (!EnsureChannel(sound) || sound >= static_cast<int>(sounds_.size()) || sounds_[sound] == nullptr) {
    return;
  }
  Mix_PlayChannel(sound, sounds_[sound], -1);
}

void SdlPlatform::StopSound(int sound) {
  if (EnsureChannel(sound)) Mix_HaltChannel(sound);
}

void SdlPlatform::SetSoundVolume(int sound, int volume) {
  // Maps 0 .. 100 to the mixer's 0 .. 128, so 50 gives 64. The clamp also matters below zero,
  // where Mix_Volume would only query the volume.
  if (EnsureChannel(sound)) Mix_Volume(sound, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
}

// The caller must have checked that the sound is loaded. Each pitch costs one resampling and then
// stays in memory until the sound is replaced or freed.
Mix_Chunk* SdlPlatform::Pitched(int sound, int pitch) {
  Mix_Chunk* original = sounds_[sound];
  if (pitch == 0 || audioFormat_ != AUDIO_S16SYS || audioChannels_ < 1) return original;
  PitchedChunk& entry = pitched_[{sound, pitch}];
  if (entry.chunk != nullptr) return entry.chunk;
  // A quarter tone higher plays the samples 2^(1/24) times faster.
  const double step = std::pow(2.0, pitch / 24.0);
  // The mixer converts a sound to the device format on loading, so the bytes can be read as
  // interleaved 16-bit samples.
  const Sint16* in = reinterpret_cast<const Sint16*>(original->abuf);
  const size_t frames = original->alen / (sizeof(Sint16) * audioChannels_);
  // Pitch 24 is an octave up: step 2 and half as many frames. Pitch -24 gives step 0.5 and twice
  // as many.
  const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
  if (frames < 2 || outFrames < 1) return original;
  entry.samples.resize(outFrames * audioChannels_);
  for (size_t f = 0; f < outFrames; ++f) {
    const double at = f * step;
    // Each output frame blends two neighbours, so i stops at the last but one. With 4 frames at
    // step 0.5, f = 3 reads position 1.5, halfway between frames 1 and 2; f = 7 reads 3.5, where i
    // = 2 and t is cut from 1.5 to 1, repeating the last frame.
    const size_t i = std::min(static_cast<size_t>(at), frames - 2);
    const double t = std::min(at - static_cast<double>(i), 1.0);
    for (int c = 0; c < audioChannels_; ++c) {
      const double a = in[i * audioChannels_ + c], b = in[(i + 1) * audioChannels_ + c];
      entry.samples[f * audioChannels_ + c] = static_cast<Sint16>(a + (b - a) * t);
    }
  }
  // The mixer does not copy these samples, and freeing the chunk leaves them to the vector. Map
  // entries do not move when others are added, so the pointer stays good.
  entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.samples.data()),
                                  static_cast<Uint32>(entry.samples.size() * sizeof(Sint16)));
  return entry.chunk != nullptr ? entry.chunk : original;
}

void SdlPlatform::PlayEffect(int sound, int volume, int pan, int pitch) {
  if (!audioOpen_ || sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  if (sounds_[sound] == nullptr || volume <= 0) return;
  // With all effect channels busy the effect is dropped rather than cutting off another; this is
  // settled before any resampling is done.
  const int channel = Mix_GroupAvailable(kEffectGroup);
  if (channel < 0) return;
  Mix_Chunk* chunk = Pitched(sound, std::clamp(pitch, -kMaxEffectPitch, kMaxEffectPitch));
  pan = std::clamp(pan, -100, 100);
  // The centre plays both sides in full and panning only lowers the far side: pan 100 gives left 0
  // and right 255, pan -50 gives left 255 and right 127.
  const int left = 255 * std::min(100, 100 - pan) / 100;
  const int right = 255 * std::min(100, 100 + pan) / 100;
  // Volume and panning are set while the channel is still idle, so the effect has the right levels
  // from its first sample.
  Mix_Volume(channel, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
  Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
  Mix_PlayChannel(channel, chunk, 0);
}

// Must run while the mixer is open, and stops playback first because the channels read from the
// chunks freed here.
void SdlPlatform::FreeSounds() {
  Mix_HaltChannel(-1);
  for (auto& [key, entry] : pitched_) Mix_FreeChunk(entry.chunk);
  pitched_.clear();
  for (Mix_Chunk*& chunk : sounds_) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
}

void SdlPlatform::MessageBox(const std::string& title, const std::string& text) {
  // Works without a window too, as a null parent is allowed; if no box can be shown the text goes
  // to the error stream.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_) != 0) {
    std::cerr << title << ": " << text << "\n";
  }
}

// Goes from dependents to owners: chunks before the mixer, picture before renderer, renderer
// before window, and SDL itself last. Handles and flags are reset on the way, so the destructor
// may run this again after an explicit call.
void SdlPlatform::Release() {
  if (audioOpen_) {
    FreeSounds();
    Mix_CloseAudio();
    audioOpen_ = false;
  }
  sounds_.clear();
  channels_ = 0;
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller.first);
  controllers_.clear();
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  screen_.Release();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Ends all SDL subsystems at once, pads included, so the pads must be closed by now.
  if (videoStarted_ || audioStarted_) SDL_Quit();
  videoStarted_ = false;
  audioStarted_ = false;
}

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const std::filesystem::path& dataDirectory) {
  return std::make_unique<SdlPlatform>(dataDirectory);
}

}  // namespace tandem
