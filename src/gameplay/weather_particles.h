#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tandem {

class StateHash;

// The most weather particles kept at once; a spawn or splash past it is refused. A snow storm
// fully zoomed out keeps about a hundred, so only a flood of splash drops comes near it.
inline constexpr int32_t kMaxWeatherParticles = 8000;

// A falling sprite of the weather or a splash drop.
struct WeatherParticle {
  double x = 0.0, y = 0.0;
  double vx = 0.0, vy = 0.0;
  double ax = 0.0, ay = 0.0;
  double rotation = 0.0;  // degrees
  double spin = 0.0;      // degrees added to rotation per frame
  double scale = 1.0;
  int32_t image = 0;  // image number
  // "rain", "storm", "snow", "snowstorm_flake", "snowstorm_rain", "firerain", "bubble", "drop"
  std::string name;
};

// One slot of the table: the particle, its links in list order and a generation that changes
// whenever the slot is filled or freed, so that a handle to a removed particle reads as gone.
struct WeatherSlot {
  WeatherParticle particle;
  int32_t prev = 0, next = 0;  // neighbours in list order; 0 = none
  uint32_t generation = 0;
  bool live = false;
};

// Slots 1..kMaxWeatherParticles allocated once, threaded into a list in insertion order. A
// particle stays in its slot while it lives.
class WeatherParticleList {
 public:
  WeatherParticleList();
  // A copy holds the same particles in the same slots and order, with the same free slots.
  WeatherParticleList(const WeatherParticleList& other);
  WeatherParticleList& operator=(const WeatherParticleList& other);

  // Appends at the end of the list; the new slot, or 0 when every slot is in use.
  int32_t Append(const WeatherParticle& particle);
  // Takes the particle of a live slot out of the list and frees the slot.
  void Remove(int32_t slot);
  void Clear();

  bool Live(int32_t slot) const {
    return slot >= 1 && slot <= kMaxWeatherParticles && slots_[slot].live;
  }
  WeatherParticle& operator[](int32_t slot) { return slots_[slot].particle; }
  const WeatherParticle& operator[](int32_t slot) const { return slots_[slot].particle; }
  uint32_t Generation(int32_t slot) const { return slots_[slot].generation; }
  // List order: First, then Next until 0.
  int32_t First() const { return head_; }
  int32_t Next(int32_t slot) const { return slots_[slot].next; }
  int32_t Count() const { return count_; }
  // Adds every slot with its links and generation, the free stack and the ends to a hash.
  void AddTo(StateHash& hash) const;

 private:
  std::unique_ptr<WeatherSlot[]> slots_;  // slot 0 stays unused
  std::unique_ptr<int32_t[]> free_;       // stack of free slots
  int32_t freeCount_ = 0;
  int32_t head_ = 0, tail_ = 0;
  int32_t count_ = 0;
};

}  // namespace tandem
