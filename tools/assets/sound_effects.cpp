// The game's sound effects, synthesized from sines, noise, filters and envelopes: a few short
// variants of every kind of sound the game raises.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "asset_set.h"

namespace tandem {

namespace {

constexpr double kRate = kTuneSampleRate;

// A small deterministic noise source, so that every build writes the same files.
class WhiteNoise {
 public:
  explicit WhiteNoise(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  double Next() {  // -1 .. 1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  double Unit() { return (Next() + 1.0) / 2.0; }

 private:
  uint32_t state_;
};

// A state-variable filter: low, band and high pass of the same input.
class Filter {
 public:
  // The filter only stays stable while f < 2 - 1/q: a cutoff too high for q is lowered.
  void Step(double in, double cutoff, double q = 0.7) {
    const double damping = 1.0 / std::max(q, 0.55);
    const double most = 0.95 * (2.0 - damping);
    const double f = std::min(
        2.0 * std::sin(kTwoPi * std::clamp(cutoff, 20.0, kRate / 6.0) / (2.0 * kRate)), most);
    low_ += f * band_;
    high_ = in - low_ - band_ * damping;
    band_ += f * high_;
  }
  double Low() const { return low_; }
  double Band() const { return band_; }
  double High() const { return high_; }

 private:
  double low_ = 0.0, band_ = 0.0, high_ = 0.0;
};

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0); }
double Time(size_t i) { return static_cast<double>(i) / kRate; }
double Decay(double t, double seconds) { return std::exp(-t / seconds); }

// Fades the ends so that nothing clicks, and a loop's plays blend into each other.
void Fade(Buffer& b, double in, double out) {
  const size_t n = b.size();
  const size_t fadeIn = static_cast<size_t>(in * kRate), fadeOut = static_cast<size_t>(out * kRate);
  for (size_t i = 0; i < n; ++i) {
    double g = 1.0;
    if (i < fadeIn) g = static_cast<double>(i) / fadeIn;
    if (n - i < fadeOut) g = std::min(g, static_cast<double>(n - i) / fadeOut);
    b[i] *= g;
  }
}

// A sine whose frequency glides from f0 to f1 over its length, decaying with decay seconds.
void AddSweep(Buffer& b, double start, double length, double f0, double f1, double amp,
              double decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  double phase = 0.0;
  for (size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = Time(i);
    const double f = f0 + (f1 - f0) * t / length;
    phase += kTwoPi * f / kRate;
    const double attack = std::min(1.0, t / 0.003);
    b[first + i] += amp * attack * Decay(t, decay) * std::sin(phase);
  }
}

// A struck body: inharmonic partials (ratios) of f, each decaying a little faster than the last.
void AddStrike(Buffer& b, double start, double f, const std::vector<double>& ratios, double amp,
               double decay) {
  for (size_t k = 0; k < ratios.size(); ++k) {
    AddSweep(b, start, b.size() / kRate - start, f * ratios[k], f * ratios[k], amp / (1.0 + k),
             decay / (1.0 + 0.6 * k));
  }
}

// WhiteNoise through a band pass around centre(t), shaped by envelope(t).
template <typename Centre, typename Envelope>
void AddNoise(Buffer& b, WhiteNoise& noise, double start, double length, Centre centre, double q,
              Envelope envelope, double amp) {
  Filter filter;
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = Time(i);
    filter.Step(noise.Next(), centre(t), q);
    b[first + i] += amp * envelope(t) * filter.Band();
  }
}

// WhiteNoise through a low pass with cutoff(t).
template <typename Cutoff, typename Envelope>
void AddRumble(Buffer& b, WhiteNoise& noise, double start, double length, Cutoff cutoff,
               Envelope envelope, double amp) {
  Filter filter;
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = Time(i);
    filter.Step(noise.Next(), cutoff(t), 0.6);
    b[first + i] += amp * envelope(t) * filter.Low();
  }
}

// A bubble: a short sine that rises in pitch as it closes.
void AddBloop(Buffer& b, double start, double f, double amp) {
  AddSweep(b, start, 0.05, f, f * 2.2, amp, 0.02);
}

// Small sharp grains (crackles, pebbles) at random moments.
void AddGrains(Buffer& b, WhiteNoise& noise, double from, double to, int count, double centre,
               double amp) {
  for (int k = 0; k < count; ++k) {
    const double at = from + (to - from) * noise.Unit();
    const double c = centre * (0.6 + 0.8 * noise.Unit());
    AddNoise(
        b, noise, at, 0.03, [c](double) { return c; }, 2.0,
        [](double t) { return Decay(t, 0.006); }, amp * (0.4 + 0.6 * noise.Unit()));
  }
}

void AddPluck(Buffer& b, double start, double f, double amp, double decay) {
  AddStrike(b, start, f, {1.0, 2.0, 3.01}, amp, decay);
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One variant of one kind; p spreads the variants' pitch around 1.
Buffer Make(SoundKind kind, int variant, double p, WhiteNoise& noise) {
  const auto flat = [](double value) { return [value](double) { return value; }; };
  switch (kind) {
    case SoundKind::kImpactWood: {  // a hollow knock: a low tone and a band of noise, short
      Buffer b = Silence(0.33);
      AddStrike(b, 0.0, 210.0 * p, {1.0, 2.3, 4.1}, 0.8, 0.05);
      AddNoise(
          b, noise, 0.0, 0.1, flat(650.0 * p), 1.5, [](double t) { return Decay(t, 0.015); }, 2.5);
      return b;
    }
    case SoundKind::kImpactMetal: {  // a clang: bell-like inharmonic partials ringing on
      Buffer b = Silence(0.5);
      AddStrike(b, 0.0, 380.0 * p, {1.0, 2.76, 5.40, 8.93}, 0.6, 0.18);
      AddNoise(
          b, noise, 0.0, 0.02, flat(4000.0), 1.0, [](double t) { return Decay(t, 0.004); }, 2.0);
      return b;
    }
    case SoundKind::kImpactWheel: {  // a rubbery thud: a low tone that drops as it bounces
      Buffer b = Silence(0.33);
      AddSweep(b, 0.0, 0.3, 150.0 * p, 80.0 * p, 1.0, 0.07);
      AddRumble(
          b, noise, 0.0, 0.1, flat(900.0), [](double t) { return Decay(t, 0.02); }, 1.5);
      return b;
    }
    case SoundKind::kImpactPlayer: {  // a soft thump with a short springy blip
      Buffer b = Silence(0.33);
      AddSweep(b, 0.0, 0.2, 170.0 * p, 110.0 * p, 1.0, 0.05);
      AddSweep(b, 0.01, 0.12, 520.0 * p, 700.0 * p, 0.25, 0.03);
      return b;
    }
    case SoundKind::kImpactRock: {  // a crunch: gravelly grains over a dull thud
      Buffer b = Silence(0.42);
      AddSweep(b, 0.0, 0.3, 90.0 * p, 60.0 * p, 0.9, 0.08);
      AddGrains(b, noise, 0.0, 0.12, 9, 1800.0 * p, 1.6);
      return b;
    }
    case SoundKind::kJump: {  // a springy rising sweep
      Buffer b = Silence(0.3);
      AddSweep(b, 0.0, 0.25, 230.0 * p, 640.0 * p, 0.7, 0.12);
      AddSweep(b, 0.0, 0.25, 460.0 * p, 1280.0 * p, 0.15, 0.08);
      return b;
    }
    case SoundKind::kSlide: {  // a swish: noise whose band sweeps down
      Buffer b = Silence(0.4);
      AddNoise(
          b, noise, 0.0, 0.4, [p](double t) { return (2400.0 - 3500.0 * t) * p; }, 1.2,
          [](double t) { return std::min(1.0, t / 0.05) * Decay(t, 0.12); }, 2.0);
      return b;
    }
    case SoundKind::kGrab: {  // a click and a short rising blip
      Buffer b = Silence(0.2);
      AddNoise(
          b, noise, 0.0, 0.01, flat(3000.0), 1.0, [](double t) { return Decay(t, 0.002); }, 2.0);
      AddSweep(b, 0.01, 0.12, 500.0 * p, 900.0 * p, 0.6, 0.05);
      return b;
    }
    case SoundKind::kLetGo: {  // a short falling blip
      Buffer b = Silence(0.2);
      AddSweep(b, 0.0, 0.14, 820.0 * p, 380.0 * p, 0.6, 0.05);
      return b;
    }
    case SoundKind::kShockCharge: {  // a buzz: a sawtooth with a tremolo and crackles
      Buffer b = Silence(0.25);
      const double f = 110.0 * p;
      for (size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        const double saw = 2.0 * (t * f - std::floor(t * f + 0.5));
        b[i] += 0.35 * saw * (0.7 + 0.3 * std::sin(kTwoPi * 30.0 * t));
      }
      AddGrains(b, noise, 0.0, 0.25, 6, 5000.0, 1.2);
      Fade(b, 0.03, 0.05);
      return b;
    }
    case SoundKind::kShockRelease: {  // a zap: a falling sweep in a burst of noise
      Buffer b = Silence(0.5);
      AddSweep(b, 0.0, 0.45, 2000.0 * p, 150.0 * p, 0.6, 0.15);
      AddNoise(
          b, noise, 0.0, 0.4, [p](double t) { return (6000.0 - 12000.0 * t) * p; }, 0.8,
          [](double t) { return Decay(t, 0.08); }, 1.5);
      return b;
    }
    case SoundKind::kWaterEnter: {  // a splash: a burst of band noise and a few bubbles
      Buffer b = Silence(0.5);
      AddNoise(
          b, noise, 0.0, 0.5, [p](double t) { return (1800.0 - 1600.0 * t) * p; }, 0.9,
          [](double t) { return std::min(1.0, t / 0.01) * Decay(t, 0.09); }, 2.5);
      for (int k = 0; k < 4; ++k)
        AddBloop(b, 0.06 + 0.07 * k + 0.03 * noise.Unit(), (380.0 + 200.0 * noise.Unit()) * p,
                 0.35);
      return b;
    }
    case SoundKind::kWaterLeave: {  // a drip: a small wash of noise and two bubbles
      Buffer b = Silence(0.4);
      AddNoise(
          b, noise, 0.0, 0.3, flat(1200.0 * p), 0.8, [](double t) { return Decay(t, 0.06); }, 1.5);
      AddBloop(b, 0.02, 600.0 * p, 0.4);
      AddBloop(b, 0.15 + 0.05 * noise.Unit(), 750.0 * p, 0.3);
      return b;
    }
    case SoundKind::kPortal: {  // a warble: a sine that rises and falls with vibrato over a whoosh
      Buffer b = Silence(0.65);
      double phase = 0.0;
      for (size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        const double f = (300.0 + 900.0 * std::sin(3.1415926 * t / 0.65)) * p *
                         (1.0 + 0.03 * std::sin(kTwoPi * 12.0 * t));
        phase += kTwoPi * f / kRate;
        b[i] += 0.4 * std::sin(phase);
      }
      AddNoise(
          b, noise, 0.0, 0.65,
          [](double t) { return 500.0 + 2500.0 * std::sin(3.1415926 * t / 0.65); }, 1.0, flat(1.0),
          0.8);
      Fade(b, 0.08, 0.2);
      return b;
    }
    case SoundKind::kExplosion: {  // a boom: low noise whose cutoff falls, over a dropping low tone
      Buffer b = Silence(1.5);
      AddRumble(
          b, noise, 0.0, 1.5, [p](double t) { return 200.0 + 2500.0 * p * Decay(t, 0.15); },
          [](double t) { return std::min(1.0, t / 0.005) * Decay(t, 0.35); }, 3.0);
      AddSweep(b, 0.0, 1.0, 70.0 * p, 35.0 * p, 0.8, 0.3);
      AddGrains(b, noise, 0.05, 0.6, 12, 2500.0, 0.8);
      return b;
    }
    case SoundKind::kDebris: {  // pebbles: small clicks scattered over half a second
      Buffer b = Silence(0.5);
      AddGrains(b, noise, 0.0, 0.4, 10 + 2 * variant, 2600.0 * p, 1.5);
      Fade(b, 0.0, 0.05);
      return b;
    }
    case SoundKind::kFire: {  // a crackle: a steady low roar with sharp crackles, fading at the
                              // ends
      Buffer b = Silence(0.6);
      AddRumble(b, noise, 0.0, 0.6, flat(500.0 * p), flat(1.0), 1.2);
      AddGrains(b, noise, 0.0, 0.55, 8, 3500.0, 1.0);
      Fade(b, 0.1, 0.12);
      return b;
    }
    case SoundKind::kLightning: {  // a crack: a sharp high burst with secondary snaps
      Buffer b = Silence(0.75);
      AddNoise(
          b, noise, 0.0, 0.6, flat(3500.0 * p), 1.0, [](double t) { return Decay(t, 0.08); }, 3.0);
      AddGrains(b, noise, 0.02, 0.3, 10, 4500.0, 1.5);
      return b;
    }
    case SoundKind::kThunder: {  // a rumble that comes a moment after the flash, swells and dies
      const double wait = 0.6 + 0.25 * variant;
      Buffer b = Silence(2.5);
      AddRumble(
          b, noise, wait, 2.5 - wait, [p](double t) { return (120.0 + 200.0 * Decay(t, 0.4)) * p; },
          [](double t) { return std::min(1.0, t / 0.25) * Decay(t, 0.6); }, 4.0);
      Fade(b, 0.0, 0.2);
      return b;
    }
    case SoundKind::kRain: {  // a steady hiss with scattered drop ticks
      Buffer b = Silence(1.2);
      AddNoise(b, noise, 0.0, 1.2, flat(4000.0 * p), 1.0, flat(1.0), 0.6);
      AddGrains(b, noise, 0.0, 1.15, 30, 2500.0, 0.5);
      Fade(b, 0.25, 0.25);
      return b;
    }
    case SoundKind::kStorm: {  // heavy rain over a slowly swelling wind
      Buffer b = Silence(1.2);
      AddNoise(b, noise, 0.0, 1.2, flat(3000.0 * p), 1.0, flat(1.0), 0.9);
      AddRumble(
          b, noise, 0.0, 1.2, flat(250.0),
          [](double t) { return 0.6 + 0.4 * std::sin(kTwoPi * 0.8 * t); }, 1.5);
      Fade(b, 0.25, 0.25);
      return b;
    }
    case SoundKind::kSnowStorm: {  // a howling wind: a narrow band of noise that wanders in pitch
      Buffer b = Silence(1.2);
      AddNoise(
          b, noise, 0.0, 1.2,
          [p, variant](double t) {
            return (600.0 + 250.0 * std::sin(kTwoPi * (0.6 + 0.2 * variant) * t)) * p;
          },
          4.0, flat(1.0), 0.5);
      Fade(b, 0.25, 0.25);
      return b;
    }
    case SoundKind::kFireRain: {  // crackles and a distant rumble
      Buffer b = Silence(1.2);
      AddRumble(b, noise, 0.0, 1.2, flat(180.0 * p), flat(1.0), 1.6);
      AddGrains(b, noise, 0.0, 1.15, 16, 3000.0, 0.9);
      Fade(b, 0.25, 0.25);
      return b;
    }
    case SoundKind::kBubbles: {  // bubbles rising one after another
      Buffer b = Silence(1.2);
      for (int k = 0; k < 10; ++k)
        AddBloop(b, 0.05 + 1.05 * noise.Unit(), (300.0 + 500.0 * noise.Unit()) * p, 0.4);
      Fade(b, 0.25, 0.25);
      return b;
    }
    case SoundKind::kTip: {  // a two-note chime, a fourth up
      Buffer b = Silence(0.5);
      AddPluck(b, 0.0, Midi(76 + variant), 0.5, 0.12);
      AddPluck(b, 0.08, Midi(81 + variant), 0.5, 0.15);
      return b;
    }
    case SoundKind::kLevelFinished: {  // a rising major arpeggio that rings out
      Buffer b = Silence(2.0);
      const int root = variant == 0 ? 72 : 67;
      const int steps[4] = {0, 4, 7, 12};
      for (int k = 0; k < 4; ++k) AddPluck(b, 0.12 * k, Midi(root + steps[k]), 0.35, 0.4);
      AddPluck(b, 0.5, Midi(root + 16), 0.3, 0.5);
      Fade(b, 0.0, 0.3);
      return b;
    }
    case SoundKind::kMenuClick: {  // a short wooden click
      Buffer b = Silence(0.17);
      AddNoise(
          b, noise, 0.0, 0.01, flat(2500.0 * p), 1.0, [](double t) { return Decay(t, 0.002); },
          2.0);
      AddSweep(b, 0.0, 0.05, 1200.0 * p, 1100.0 * p, 0.5, 0.012);
      return b;
    }
    case SoundKind::kWindowOpen: {  // a soft upward swoop
      Buffer b = Silence(0.25);
      AddSweep(b, 0.0, 0.18, 400.0 * p, 800.0 * p, 0.5, 0.08);
      Fade(b, 0.01, 0.05);
      return b;
    }
    case SoundKind::kWindowClose: {  // a soft downward swoop
      Buffer b = Silence(0.25);
      AddSweep(b, 0.0, 0.18, 800.0 * p, 400.0 * p, 0.5, 0.08);
      Fade(b, 0.01, 0.05);
      return b;
    }
    case SoundKind::kCount:
      break;
  }
  return Silence(0.1);
}

}  // namespace

std::vector<int16_t> MakeSoundEffect(SoundKind kind, int variant) {
  const int variants = std::max(SoundVariants(kind), 1);
  // The variants spread a few percent around the kind's own pitch.
  const double p = 1.0 + 0.07 * (variant - (variants - 1) / 2.0);
  WhiteNoise noise(static_cast<uint32_t>(static_cast<int>(kind) * 31 + variant + 1));
  Buffer b = Make(kind, variant, p, noise);
  Fade(b, 0.0, 0.01);
  double peak = 1e-9;
  for (double v : b) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> samples(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(b[i] / peak * 24000.0));
  return samples;
}

}  // namespace tandem
