// The real mixer heard into a file: SDL's "disk" audio driver writes what SDL_mixer mixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/settings.h"
#include "gameplay/camera.h"
#include "physics/world.h"
#include "platform/backend/backends.h"
#include "shell/sound_mixer.h"
#include "support/build_paths.h"

namespace tandem {
namespace {

// Restores an environment variable when the test ends, so that later tests get the dummy driver.
class DiskAudioEnv {
 public:
  DiskAudioEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~DiskAudioEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The loudest sample SDL wrote while an explosion was mixed at the given effects volume; nullopt
// when this machine's SDL has no disk driver.
std::optional<int> LoudestAfterAnExplosion(int effectsVolume, const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tandem_disk_audio_" + name + ".raw");
  std::filesystem::remove(file);
  int loudest = 0;
  {
    DiskAudioEnv driver("SDL_AUDIODRIVER", "disk");
    DiskAudioEnv output("SDL_DISKAUDIOFILE", file.string());
    std::unique_ptr<Platform> platform = CreateSdlPlatform(support::GameDataDir());
    if (!platform->InitSound()) return std::nullopt;
    SoundMixer mixer;
    LoadSoundEffects(*platform, mixer);
    EXPECT_TRUE(mixer.loaded);
    SoundEvents events;
    Camera camera;
    events.Raise(SoundKind::kExplosion, {camera.screenWidth / 2.0, camera.screenHeight / 2.0},
                 1.0f);
    Settings settings;
    settings.effectsVolume = effectsVolume;
    Random random(3);
    MixSounds(mixer, events, camera, settings, random);
    for (int k = 0; k < mixer.requestCount; ++k) {
      const SoundRequest& r = mixer.requests[k];
      platform->PlayEffect(EffectSound(r.kind, r.variant), r.volume, r.pan, r.pitch);
    }
    platform->Sleep(300);  // the disk driver writes in real time
    platform->Release();
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_GT(bytes.size(), 4000u) << "the driver wrote almost nothing";
  // SDL_mixer opens 16-bit stereo at 44100 Hz.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t sample = 0;
    std::memcpy(&sample, &bytes[i], 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

TEST(DiskAudio, AnExplosionIsHeardAndNothingWithTheEffectsVolumeAtZero) {
  const std::optional<int> heard = LoudestAfterAnExplosion(100, "heard");
  if (!heard) GTEST_SKIP() << "SDL has no disk audio driver here";
  EXPECT_GT(*heard, 2000);
  const std::optional<int> silent = LoudestAfterAnExplosion(0, "silent");
  ASSERT_TRUE(silent.has_value());
  EXPECT_EQ(*silent, 0);
}

}  // namespace
}  // namespace tandem
