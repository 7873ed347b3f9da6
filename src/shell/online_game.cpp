/*
 * Runs one online game from first contact to its end, then hands the machine back its own game.
 * RunOnlineGame polls the devices and calls Pass once per loop. Pass acts on the peer's phase: it
 * receives messages, loads the guest's level, starts play or plays a frame. Loading failures
 * travel as text, and an empty text means success. The peer's hash callback, PlayFrame and
 * UpdateStatus share game.online, which the screen reads. End has to come before PutBackOwnGame,
 * because an out-of-step dump needs the online simulation still in place.
 */
#include "shell/online_game.h"

#include <charconv>
#include <iterator>

#include "gameplay/pad_control.h"
#include "net/net_address.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "render/image_registry.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/fps.h"
#include "shell/game_keys.h"
#include "shell/online_files.h"
#include "shell/online_input.h"
#include "shell/render_frame.h"
#include "shell/screenshot.h"
#include "shell/start_play.h"
#include "shell/state_dump.h"

namespace tandem {

namespace {

// Both bounds are inclusive and hold for width and height alike: 320x320 passes, 319x600 is
// refused.
constexpr int kSmallestScreen = 320;
constexpr int kLargestScreen = 8192;

// The settings a host sends, each of which the guest must know.
constexpr const char* kScreenSetting = "screen";
constexpr const char* kDirectorySetting = "levelDirectory";
constexpr const char* kFramesSetting = "frames";
// ReadHostSettings uses the position in this list as an index and demands every name. A new
// setting needs an entry here, a value in BuildOnlineSetup and its own branch in the reader, whose
// last branch takes whatever is left as the frame count.
constexpr const char* kSettingNames[] = {kScreenSetting, kDirectorySetting, kFramesSetting};

// The peer gets the connection's part of the request; the port, the partner wait and the drawing
// switch stay with OnlineGame.
PeerConfig PeerConfigOf(const OnlineRequest& request, OnlineStatus& status) {
  PeerConfig config;
  config.host = request.host;
  config.inputDelay = request.inputDelay;
  config.frameLimit = request.frameLimit;
  config.silenceMs = request.silenceMs;
  config.hashInterval = request.hashInterval;
  // The status is captured by reference and so must outlive the peer, while the watcher is copied
  // and does not depend on the request's lifetime.
  config.confirmedHash = [&status, watch = request.confirmedHash](int64_t frame, uint64_t hash) {
    status.lastConfirmedHashFrame = frame;
    status.lastConfirmedHash = hash;
    if (watch) watch(frame, hash);
  };
  return config;
}

// These words are compared as well as shown: the overlay draws the online status line while the
// phase reads "playing".
const char* PhaseName(NetPeer::Phase phase) {
  switch (phase) {
    case NetPeer::Phase::kConnecting: return "connecting";
    case NetPeer::Phase::kGreeting: return "greeting";
    case NetPeer::Phase::kSetup: return "setup";
    case NetPeer::Phase::kLoading: return "loading";
    case NetPeer::Phase::kReady: return "ready";
    case NetPeer::Phase::kPlaying: return "playing";
    case NetPeer::Phase::kEnded: return "ended";
  }
  return "";
}

// The whole text must be one decimal number. "768" passes; "768p" stops before its end, and "", "
// 768", "+768" and a value too large for 64 bits fail too. A minus sign is accepted, so callers
// check the range themselves.
bool ParseInt(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// What the guest takes from the host's settings.
struct HostSettings {
  int width = 0, height = 0;
  std::string levelDirectory;
  int64_t frames = 0;
};

// Fills out as it reads, so after a false return it may hold some of the values and must not be
// used. A name sent twice is accepted and the later value counts.
bool ReadHostSettings(const SetupMessage& setup, HostSettings& out, std::string& error) {
  bool seen[std::size(kSettingNames)] = {};
  for (const auto& [name, value] : setup.settings) {
    size_t index = 0;
    while (index < std::size(kSettingNames) && name != kSettingNames[index]) ++index;
    // An unknown name is refused rather than skipped, since the host's simulation may depend on
    // something this side would leave out.
    if (index == std::size(kSettingNames)) {
      error = "the host's game reads a setting this one does not know: " + name;
      return false;
    }
    seen[index] = true;
    if (name == kScreenSetting) {
      // "1024x768" splits at index 4 into 1024 and 768. In "1024x" the second half is empty,
      // ParseInt fails and the size is refused.
      const size_t x = value.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(value.substr(0, x), w) ||
          !ParseInt(value.substr(x + 1), h) || w < kSmallestScreen || h < kSmallestScreen ||
          w > kLargestScreen || h > kLargestScreen) {
        error = "the host's screen size " + value + " is not one this game can show";
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (name == kDirectorySetting) {
      // An empty folder is a valid value and skips the path check.
      if (!value.empty() && !FileSystem::Inside(value)) {
        error = "the host's level folder " + value + " leaves the game's folder";
        return false;
      }
      out.levelDirectory = value;
    } else if (!ParseInt(value, out.frames) || out.frames < 0) {
      error = "the host's frame count " + value + " is not a number of frames";
      return false;
    }
  }
  // The loop above catches names too many, this one catches names left out, so success means each
  // setting was given.
  for (size_t k = 0; k < std::size(kSettingNames); ++k) {
    if (!seen[k]) {
      error = std::string("the host sent no ") + kSettingNames[k];
      return false;
    }
  }
  return true;
}

}  // namespace

// Returns text for the menu on every path: the reason the game could not begin, or the end text.
// The transport is owned here and outlives the OnlineGame that refers to it.
std::string PlayOnlineFromMenu(Game& game, bool host, const std::string& address) {
  OnlineRequest request;
  request.host = host;
  std::string name, error;
  // A guest takes its port from the address; a host keeps the request's default port.
  if (!host && !SplitAddress(address, name, request.port, error)) return error;
  if (game.network == nullptr) return "this game has no network";
  std::unique_ptr<Transport> transport =
      host ? game.network->Host("", request.port, error) : game.network->Join(name, request.port, error);
  if (!transport) return error;
  RunOnlineGame(game, *transport, request);
  // End copies the end text into status as its last word on it, so this is the reason the game
  // ended.
  return game.online.status;
}

// The role keeps two dumps apart when both sides share a folder: "host" gives
// online-out-of-step-host.json.
std::string OutOfStepDumpPath(const std::string& role) {
  return "online-out-of-step-" + role + ".json";
}

bool BuildOnlineSetup(Game& game, const OnlineRequest& request, SetupMessage& setup,
                      std::string& error) {
  setup = SetupMessage{};
  // The online game goes on from where this machine's generator stands (the --seed of a run).
  setup.seed = game.sim.world.random.State();
  if (!CollectSharedFiles(game.platform.Files(), game.sim.progress.levelPath, setup.files, error)) {
    return false;
  }
  const int width = static_cast<int>(game.sim.camera.screenWidth);
  const int height = static_cast<int>(game.sim.camera.screenHeight);
  // All values travel as text and are parsed again by ReadHostSettings, on the host too. A 1280 by
  // 720 screen without a frame limit gives "1280x720" and "0".
  setup.settings = {
      {kScreenSetting, std::to_string(width) + "x" + std::to_string(height)},
      {kDirectorySetting, game.sim.progress.levelDirectory},
      {kFramesSetting, std::to_string(request.frameLimit)},
  };
  return true;
}

// The own simulation is copied here, before anything of the online game can touch game.sim. A host
// offers its setup at once, or ends the peer if the level cannot be shared; a guest waits for the
// offer. The first Pass then reports an end reached here.
OnlineGame::OnlineGame(Game& game, Transport& transport, const OnlineRequest& request)
    : game_(game),
      transport_(transport),
      request_(request),
      peer_(transport, PeerConfigOf(request, game.online)),
      target_(game),
      own_(std::make_unique<Simulation>(game.sim)),
      startMs_(transport.NowMs()) {
  game_.online = OnlineStatus{};  // the peer keeps a reference to it: assigned, never replaced
  game_.online.role = request.host ? "host" : "guest";
  game_.online.port = request.port;
  game_.online.inputDelay = request.inputDelay;
  if (request.host) {
    SetupMessage setup;
    std::string error;
    if (!BuildOnlineSetup(game, request, setup, error)) {
      peer_.End(ByeReason::kRefused, error);
    } else {
      peer_.Offer(std::move(setup));
    }
  }
  UpdateStatus();
}

// Covers an object destroyed in the middle of a game: End takes the read overlay and the input
// pointer off the Game, which lives on.
OnlineGame::~OnlineGame() {
  if (!over_) End();
}

// The live simulation, not the saved copy in own_.
Simulation& OnlineGame::Sim() { return game_.sim; }

// Host and guest both run this with the same setup, so they reach the same starting state by the
// same steps. The setup must hold at least one file, and the first one is the level. Checks and
// the screen change come first: if they fail, game.sim is still untouched.
bool StartOnlineSimulation(Game& game, const SetupMessage& setup, int64_t frameLimit,
                           std::string& failure) {
  HostSettings host;
  if (!ReadHostSettings(setup, host, failure)) return false;
  if (host.frames != frameLimit) {
    // A bounded run stops where the host's does.
    failure = "the host plays " + std::to_string(host.frames) + " frames and this game " +
              std::to_string(frameLimit);
    return false;
  }
  // The guest shows the host's logical screen: its window scales the picture.
  Platform& platform = game.platform;
  if (platform.ScreenWidth() != host.width || platform.ScreenHeight() != host.height) {
    if (!platform.OpenScreen(host.width, host.height, true, "Tandem")) {
      failure = "the host's screen of " + std::to_string(host.width) + "x" +
                std::to_string(host.height) + " cannot be opened here";
      return false;
    }
    // The interface images are loaded for a given screen size, so a new screen needs them again.
    LoadGuiImages(platform, game.images, 150, host.width, host.height);
  }
  // Both sides start from the same fresh simulation.
  game.sim = Simulation{};
  InitSimulation(game.sim);
  // Seeding follows InitSimulation, so whatever that does with the generator cannot shift the
  // shared starting point.
  game.sim.world.random.Seed(setup.seed);
  game.render.random.Seed(setup.seed);
  game.render.sparks.clear();
  game.sim.camera.screenWidth = host.width;
  game.sim.camera.screenHeight = host.height;
  // The zoom follows from the host's width, not this machine's: 1280 gives 0 and 640 gives 0.5. A
  // local width here would make the two simulations differ.
  game.sim.camera.zoom = 1.0 - game.sim.camera.screenWidth / 1280.0;
  game.sim.camera.zoomSetting = game.sim.camera.zoom;
  game.sim.progress.levelDirectory = host.levelDirectory;
  game.sim.progress.levelPath = setup.files.front().path;
  game.shell.paused = false;
  ResetForPlay(game.sim);
  failure = LoadPlayableLevel(game, game.sim.progress.levelPath);
  return failure.empty();
}

// The returned bool can be dropped because failure is filled exactly when the start did not
// succeed.
void OnlineGame::Prepare(const SetupMessage& setup, std::string& failure) {
  StartOnlineSimulation(game_, setup, request_.frameLimit, failure);
}

// Runs in the loading phase and answers the host once, with Accept or Refuse.
void OnlineGame::LoadGuestSetup() {
  const SetupMessage& setup = peer_.Setup();
  std::string failure;
  // The files go to the cache folder, never elsewhere; the guest reads them from there first.
  FileSystem& files = game_.platform.Files();
  const std::filesystem::path cache = files.HostPath(kOnlineCacheFolder);
  // Without this check StartOnlineSimulation would take the front of an empty list.
  if (setup.files.empty()) {
    failure = "the host sent no level";
  } else if (CacheSharedFiles(cache, setup.files, failure)) {
    // The overlay has to be set before Prepare, so that the level load finds the host's files
    // instead of this machine's own of the same name.
    files.SetReadOverlay(cache);
    Prepare(setup, failure);
  }
  if (!failure.empty()) {
    peer_.Refuse(failure);
    return;
  }
  peer_.Accept();
}

// The guest loaded its simulation before it accepted; the host does so only now, which leaves its
// own game untouched while it waits for a partner.
void OnlineGame::StartPlay() {
  if (request_.host) {
    std::string failure;
    Prepare(peer_.Setup(), failure);
    if (!failure.empty()) {
      peer_.End(ByeReason::kRefused, failure);
      return;
    }
  }
  // Rollback steps and snapshots game.sim through target_, so the peer may start only once the
  // simulation is ready.
  peer_.Start(target_);
  game_.display.showCursor = 0;
}

// Handles one phase per call; a phase change made here is acted on by the next call. The status is
// refreshed before the end check, so the last phase is recorded even when nothing more is drawn.
bool OnlineGame::Pass(std::optional<uint16_t> input) {
  if (over_) return false;
  switch (peer_.GetPhase()) {
    case NetPeer::Phase::kPlaying:
      PlayFrame(input ? *input : ReadOnlineInput(game_.platform, game_.keyMap, game_.pads));
      break;
    case NetPeer::Phase::kLoading:
      LoadGuestSetup();
      break;
    case NetPeer::Phase::kReady:
      StartPlay();
      break;
    case NetPeer::Phase::kEnded:
      break;
    default:
      peer_.Receive();
      // The wait is measured from construction and applies just while connecting. At exactly
      // partnerWaitMs the game still waits, and 0 turns the limit off.
      if (request_.partnerWaitMs > 0 && peer_.GetPhase() == NetPeer::Phase::kConnecting &&
          transport_.NowMs() - startMs_ > request_.partnerWaitMs) {
        peer_.End(ByeReason::kBroken, "no partner came");
      }
      // Gives up the processor between polls; skipped when play has begun, so that the first frame
      // is not delayed.
      if (peer_.GetPhase() != NetPeer::Phase::kPlaying) transport_.Wait(1);
      break;
  }
  UpdateStatus();
  if (peer_.Ended()) {
    End();
    return false;
  }
  Draw();
  return true;
}

void OnlineGame::PlayFrame(uint16_t input) {
  const NetPeer::Pass pass = peer_.Play(input);
  // One pass counts as one correction however many frames it replays: 3 replayed frames add 1 to
  // rollbacks and 3 to resimulatedFrames.
  if (pass.resimulated > 0) {
    game_.online.rollbacks += 1;
    game_.online.resimulatedFrames += pass.resimulated;
  }
  const RollbackSession* session = peer_.Session();
  if (session == nullptr || peer_.Ended()) return;
  // A bounded run is over once this side played every frame with both inputs and the partner
  // holds every input of this side and has reached the last frame too.
  if (session->Finished() && peer_.PartnerAck() >= request_.frameLimit &&
      peer_.PartnerFrame() >= request_.frameLimit) {
    // Set before the peer is ended, so that a bounded run is marked finished whatever end reason
    // follows.
    game_.online.finished = true;
    peer_.End(ByeReason::kLeft, "the online game played all of its frames");
    return;
  }
  // No new frame was played in this pass, so the loop waits briefly instead of spinning.
  if (!pass.stepped) transport_.Wait(1);
}

void OnlineGame::UpdateStatus() {
  OnlineStatus& status = game_.online;
  // The ended phase proves nothing, as a connection can fail straight from connecting. The flag is
  // never cleared, and End uses it to tell a join nobody answered from a lost game.
  if (peer_.GetPhase() != NetPeer::Phase::kConnecting && peer_.GetPhase() != NetPeer::Phase::kEnded) {
    metPartner_ = true;
  }
  status.phase = PhaseName(peer_.GetPhase());
  status.roundTripMs = peer_.RoundTripMs();
  status.maxRollback = peer_.MaxResimulated();
  status.waits = peer_.Waits();
  // There may be no session yet; the frame numbers then keep their earlier values.
  if (const RollbackSession* session = peer_.Session()) {
    status.frame = session->Frame();
    status.confirmedFrame = session->ConfirmedFrame();
    if (session->Finished()) status.finished = true;
  }
  switch (peer_.GetPhase()) {
    case NetPeer::Phase::kConnecting:
      status.status = request_.host ? "waiting for a partner on port " + std::to_string(request_.port)
                                    : "joining on port " + std::to_string(request_.port);
      break;
    case NetPeer::Phase::kGreeting:
    case NetPeer::Phase::kSetup:
    case NetPeer::Phase::kLoading:
    case NetPeer::Phase::kReady:
      status.status = "connected, loading the level";
      break;
    case NetPeer::Phase::kPlaying:
      status.status = "connected, " + std::to_string(status.roundTripMs) + " ms";
      if (target_.State().paused) status.status += ", paused";
      break;
    case NetPeer::Phase::kEnded:
      status.status = peer_.EndText();
      break;
  }
}

// While playing, the camera comes from the simulation, so a replayed correction also shows in the
// view. In other phases the status text stands centred on black.
void OnlineGame::Draw() {
  if (!request_.draw) return;
  if (peer_.GetPhase() == NetPeer::Phase::kPlaying) {
    const Camera& camera = game_.sim.camera;
    RenderFrame(game_, RoundToInt(camera.cameraPos.x), RoundToInt(camera.cameraPos.y), camera.zoom);
    return;
  }
  // Until play begins the screen says what happens.
  Platform& platform = game_.platform;
  const int width = platform.ScreenWidth();
  const int height = platform.ScreenHeight();
  platform.ClearScreen(Color{0, 0, 0});
  platform.Begin2D();
  const std::string& text = game_.online.status;
  platform.DrawText(width / 2 - platform.TextWidth(text, FontId::kMessage) / 2,
                    height / 2 - platform.TextHeight(text, FontId::kMessage) / 2, text,
                    Color{255, 255, 255}, Color{0, 0, 0}, true, FontId::kMessage);
  platform.End2D();
  platform.FlipScreen();
}

// The peer is told first, so that the status and end text describe this departure.
void OnlineGame::Leave() {
  peer_.Leave();
  UpdateStatus();
  End();
}

// The single closing step for Pass, Leave and the destructor. It does not restore the own
// simulation, which lets a caller keep or inspect the online state.
void OnlineGame::End() {
  if (over_) return;
  // Set at once, so that a second call does nothing and the dump and end text are not made twice.
  over_ = true;
  // Inputs that came with the goodbye still correct the frames they belong to.
  peer_.Settle();
  // Read again after Settle, which may have moved the confirmed frame on since UpdateStatus.
  OnlineStatus& status = game_.online;
  if (const RollbackSession* session = peer_.Session()) {
    status.frame = session->Frame();
    status.confirmedFrame = session->ConfirmedFrame();
    status.finished = status.finished || session->Finished();
  }
  status.endText = peer_.EndText();
  // A join that never reached a game says so rather than that a connection was lost.
  if (!request_.host && !metPartner_ && peer_.EndReason() == ByeReason::kBroken) {
    status.endText = "no game answered on port " + std::to_string(request_.port);
  }
  status.outOfStepFrame = peer_.OutOfStepFrame();
  status.status = status.endText;
  if (peer_.EndReason() == ByeReason::kOutOfStep) {
    // Both sides keep what they had for a look at where they parted.
    const std::string path = game_.platform.Files().HostPath(OutOfStepDumpPath(status.role)).string();
    if (!WriteStateDump(game_, path)) ReportWriteFailure(game_, "the dump", path);
  }
  // From here on files are read from the game's own folders again, not from the host's cached
  // copies.
  game_.platform.Files().SetReadOverlay({});
  game_.shell.onlineInput = nullptr;
}

// Call after End. The screen is reopened just when the online game changed its size, and with the
// player's own window setting.
void OnlineGame::PutBackOwnGame() {
  const Camera& own = own_->camera;
  Platform& platform = game_.platform;
  const int width = RoundToInt(own.screenWidth), height = RoundToInt(own.screenHeight);
  if (platform.ScreenWidth() != width || platform.ScreenHeight() != height) {
    if (platform.OpenScreen(width, height, game_.settings.windowed != 0, "Tandem")) {
      LoadGuiImages(platform, game_.images, 150, width, height);
    }
  }
  // Done even if the screen could not be reopened.
  game_.sim = *own_;
  game_.display.showCursor = 1;
}

void RunOnlineGame(Game& game, Transport& transport, const OnlineRequest& request) {
  Platform& platform = game.platform;
  OnlineGame online(game, transport, request);
  for (;;) {
    // A closed window says goodbye to the partner before the platform is shut down.
    if (platform.PollWindowEvents()) {
      online.Leave();
      Shutdown(platform);
    }
    platform.PollKeyboard();
    platform.PollMouse();
    platform.PollPads();
    // Pad state is worked out from the fresh poll, before Pass turns it into this frame's input
    // bits.
    UpdatePadControl(game.pads, platform);
    // F1-F5, F12 and Space are this machine's own: what it shows, its pictures and its progress.
    HandleScreenshotKey(game);
    HandleDisplayKeys(game);
    UpdateFps(game.shell, platform);
    if (platform.KeyReleased(kKeyEscape)) {
      online.Leave();
      break;
    }
    if (!online.Pass()) break;
  }
  // With keepState the online simulation stays in game.sim, for a dump made after the run.
  if (!request.keepState) online.PutBackOwnGame();
}

}  // namespace tandem
