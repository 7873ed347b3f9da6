/*
 * Keeps particles in a fixed table of slots, with a doubly linked list through the live slots and
 * a stack of the free slot numbers. Append pops a number and links its slot at the tail; Remove
 * unlinks a slot and pushes its number, so the slot freed last is filled next. Each slot from 1 up
 * is in exactly one of the two, so count_ plus freeCount_ equals kMaxWeatherParticles.
 */
#include "gameplay/weather_particles.h"

#include <algorithm>

#include "physics/state_hash.h"

namespace tandem {

WeatherParticleList::WeatherParticleList()
    : slots_(new WeatherSlot[kMaxWeatherParticles + 1]), free_(new int32_t[kMaxWeatherParticles]) {
  // The free stack is allocated uninitialised, so it must be filled before the first Append.
  Clear();
}

WeatherParticleList::WeatherParticleList(const WeatherParticleList& other)
    : WeatherParticleList() {
  *this = other;
}

WeatherParticleList& WeatherParticleList::operator=(const WeatherParticleList& other) {
  if (this == &other) return *this;
  for (int32_t slot = 1; slot <= kMaxWeatherParticles; ++slot) {
    WeatherSlot& to = slots_[slot];
    const WeatherSlot& from = other.slots_[slot];
    // A free slot's particle is written again before it is read.
    if (from.live) to.particle = from.particle;
    to.prev = from.prev;
    to.next = from.next;
    to.generation = from.generation;
    to.live = from.live;
  }
  std::copy(other.free_.get(), other.free_.get() + other.freeCount_, free_.get());
  freeCount_ = other.freeCount_;
  head_ = other.head_;
  tail_ = other.tail_;
  count_ = other.count_;
  return *this;
}

int32_t WeatherParticleList::Append(const WeatherParticle& particle) {
  if (freeCount_ == 0) return 0;
  const int32_t slot = free_[--freeCount_];
  WeatherSlot& s = slots_[slot];
  s.particle = particle;
  s.live = true;
  // Odd exactly while the slot is live: the first fill makes it 1, the removal 2, the next fill 3.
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
  // After this Next(slot) is 0, so a loop that removes while walking must read Next first.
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

void WeatherParticleList::AddTo(StateHash& hash) const {
  hash.Add(head_);
  hash.Add(tail_);
  hash.Add(count_);
  hash.Add(freeCount_);
  // The order of the stack decides which slots later particles get, so it is part of the state.
  for (int32_t k = 0; k < freeCount_; ++k) hash.Add(free_[k]);
  for (int32_t slot = 1; slot <= kMaxWeatherParticles; ++slot) {
    const WeatherSlot& s = slots_[slot];
    hash.Add(s.live);
    hash.Add(s.generation);
    // A free slot still holds its old particle, which assignment does not copy; hashing it could
    // tell a copy from its source.
    if (!s.live) continue;
    hash.Add(s.prev);
    hash.Add(s.next);
    const WeatherParticle& p = s.particle;
    for (double v : {p.x, p.y, p.vx, p.vy, p.ax, p.ay, p.rotation, p.spin, p.scale}) hash.Add(v);
    hash.Add(p.image);
    hash.Add(p.name);
  }
}

}  // namespace tandem
