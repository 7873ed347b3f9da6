#include "gameplay/weather_particles.h"

namespace tandem {

WeatherParticleList::WeatherParticleList()
    : slots_(new WeatherSlot[kMaxWeatherParticles + 1]), free_(new int32_t[kMaxWeatherParticles]) {
  Clear();
}

int32_t WeatherParticleList::Append(const WeatherParticle& particle) {
  if (freeCount_ == 0) return 0;
  const int32_t slot = free_[--freeCount_];
  WeatherSlot& s = slots_[slot];
  s.particle = particle;
  s.live = true;
  s.generation += 1;
  s.prev = tail_;
  s.next = 0;
  if (tail_ != 0) {
    slots_[tail_].next = slot;
  } else {
    head_ = slot;
  }
  tail_ = slot;
  count_ += 1;
  return slot;
}

void WeatherParticleList::Remove(int32_t slot) {
  if (!Live(slot)) return;
  WeatherSlot& s = slots_[slot];
  if (s.prev != 0) {
    slots_[s.prev].next = s.next;
  } else {
    head_ = s.next;
  }
  if (s.next != 0) {
    slots_[s.next].prev = s.prev;
  } else {
    tail_ = s.prev;
  }
  s.prev = s.next = 0;
  s.live = false;
  s.generation += 1;
  free_[freeCount_++] = slot;
  count_ -= 1;
}

void WeatherParticleList::Clear() {
  for (int32_t slot = 1; slot <= kMaxWeatherParticles; ++slot) {
    WeatherSlot& s = slots_[slot];
    if (s.live) s.generation += 1;
    s.live = false;
    s.prev = s.next = 0;
  }
  // Free slots are taken lowest first.
  freeCount_ = 0;
  for (int32_t slot = kMaxWeatherParticles; slot >= 1; --slot) free_[freeCount_++] = slot;
  head_ = tail_ = 0;
  count_ = 0;
}

}  // namespace tandem
