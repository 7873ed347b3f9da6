#include <algorithm>
#include <cmath>
#include <vector>

#include "asset_set.h"

namespace tandem {

namespace {

constexpr double kBeat = 60.0 / 64.0;  // 64 beats per minute
constexpr int kBars = 8;
constexpr int kLength = static_cast<int>(kBars * 4 * kBeat * kTuneSampleRate);

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Everything is mixed into a ring of one loop length, so tails that run past the end sound at
// the start and the loop has no seam.
class Ring {
 public:
  Ring() : data_(kLength, 0.0) {}
  // Adds count values from f(i) starting at index, wrapping round the end.
  template <typename F>
  void AddRun(long index, long count, F f) {
    long j = ((index % kLength) + kLength) % kLength;
    for (long i = 0; i < count; ++i) {
      data_[j] += f(i);
      if (++j == kLength) j = 0;
    }
  }
  double& operator[](int i) { return data_[i]; }
  int Size() const { return kLength; }

 private:
  std::vector<double> data_;
};

// A sine oscillator advanced by rotation, far cheaper than calling sin for every sample.
class Sine {
 public:
  Sine(double frequency, double phase)
      : c_(std::cos(phase)), s_(std::sin(phase)),
        dc_(std::cos(kTwoPi * frequency / kTuneSampleRate)), ds_(std::sin(kTwoPi * frequency / kTuneSampleRate)) {}
  double Next() {
    double v = s_;
    double c = c_ * dc_ - s_ * ds_;
    s_ = s_ * dc_ + c_ * ds_;
    c_ = c;
    return v;
  }

 private:
  double c_, s_, dc_, ds_;
};

double DecayPerSample(double seconds) { return std::exp(-1.0 / (seconds * kTuneSampleRate)); }

// A soft pad tone: detuned sines with a little second harmonic, slow attack and release.
void Pad(Ring& ring, double start, double length, int midi, double amp) {
  const double attack = 1.6, release = 2.8;
  const double f = Frequency(midi);
  const long first = static_cast<long>(start * kTuneSampleRate);
  const long held = static_cast<long>(length * kTuneSampleRate);
  const long count = static_cast<long>((length + release) * kTuneSampleRate);
  Sine a(f * (1 - 0.0018), 0.3), b(f, 0.0), c(f * (1 + 0.0021), 2.1), h(2 * f, 0.0);
  const double fall = DecayPerSample(release / 4);
  double tail = 1.0;
  ring.AddRun(first, count, [&](long i) {
    double t = static_cast<double>(i) / kTuneSampleRate;
    double env = std::min(1.0, t / attack);
    if (i > held) tail *= fall;
    env *= tail;
    env = env * env * (3 - 2 * env);
    double v = a.Next() + b.Next() + c.Next() + 0.25 * h.Next();
    return v * env * amp / 3.25;
  });
}

// A plucked bell-like note with an exponential decay.
void Pluck(Ring& ring, double start, int midi, double amp, double decay) {
  const double f = Frequency(midi);
  const long first = static_cast<long>(start * kTuneSampleRate);
  const long count = static_cast<long>(decay * 6 * kTuneSampleRate);
  const long attack = static_cast<long>(0.006 * kTuneSampleRate);
  Sine p1(f, 0.0), p2(2 * f, 0.0), p3(3.01 * f, 0.0);
  const double d1 = DecayPerSample(decay), d2 = DecayPerSample(decay * 0.4), d3 = DecayPerSample(decay * 0.2);
  double e1 = 1, e2 = 1, e3 = 1;
  ring.AddRun(first, count, [&](long i) {
    double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
    double v = e1 * (p1.Next() + 0.3 * e2 * p2.Next() + 0.08 * e3 * p3.Next());
    e1 *= d1;
    e2 *= d2;
    e3 *= d3;
    return v * rise * amp;
  });
}

}  // namespace

std::vector<int16_t> MakeBackgroundTune() {
  // A minor, two bars per chord: Am9, Fmaj7, Cmaj7, G6 (as MIDI notes, root first).
  struct Chord {
    int bass;
    int tones[5];
  };
  const Chord chords[4] = {
      {45, {57, 60, 64, 67, 71}},  // A C E G B
      {41, {57, 60, 64, 65, 69}},  // A C E F A
      {48, {55, 60, 64, 67, 71}},  // G C E G B
      {43, {55, 59, 62, 64, 67}},  // G B D E G
  };
  const double barLength = 4 * kBeat;
  Ring dry, echoed;
  for (int c = 0; c < 4; ++c) {
    const Chord& chord = chords[c];
    const double start = c * 2 * barLength;
    for (int k = 0; k < 4; ++k) Pad(dry, start, 2 * barLength, chord.tones[k], 0.05);
    Pad(dry, start, 2 * barLength, chord.bass + 12, 0.05);
    for (int beat = 0; beat < 8; beat += 2) Pluck(dry, start + beat * kBeat, chord.bass, 0.16, 0.9);
    // Arpeggio in eighth notes, rising and falling through the chord an octave up, with rests.
    const int pattern[16] = {0, 2, 4, 3, 1, 2, 4, 3, 0, 2, 4, -1, 3, 2, 1, -1};
    for (int step = 0; step < 16; ++step) {
      if (pattern[step] < 0) continue;
      int note = chord.tones[pattern[step]] + 12;
      double accent = step % 4 == 0 ? 1.0 : 0.7;
      Pluck(echoed, start + step * kBeat / 2, note, 0.075 * accent, 0.45);
    }
  }
  // Dotted-eighth echo on the arpeggio, feeding back round the ring until it settles.
  const int delay = static_cast<int>(0.75 * kBeat * kTuneSampleRate);
  std::vector<double> wet(kLength, 0.0);
  for (int pass = 0; pass < 8; ++pass)
    for (int i = 0; i < kLength; ++i) wet[i] = echoed[i] + 0.38 * wet[i >= delay ? i - delay : i - delay + kLength];
  // Gentle low-pass over the mix, also run round the ring so that it has no start.
  std::vector<double> mix(kLength);
  for (int i = 0; i < kLength; ++i) mix[i] = dry[i] + wet[i];
  double state = 0;
  const double k = 1 - std::exp(-kTwoPi * 3500.0 / kTuneSampleRate);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kLength; ++i) {
      state += k * (mix[i] - state);
      if (pass == 1) mix[i] = state;
    }
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> samples(kLength);
  for (int i = 0; i < kLength; ++i) samples[i] = static_cast<int16_t>(std::lround(mix[i] / peak * 22000));
  return samples;
}

}  // namespace tandem
