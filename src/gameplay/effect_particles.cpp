/*
 * Stores flying particles in a fixed table and moves them each frame for as long as a buff target
 * holds their position. Holding is decided by exact position, not by slot, so one buff can hold
 * every particle at its spot. The update first counts the held positions, then moves the particles
 * in slot order and retires those left unheld.
 */
#include "gameplay/effect_particles.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gameplay/buffs.h"
#include "gameplay/position_handle.h"

namespace tandem {

namespace {

// An exact position as a hash key (-0 and +0 are one position).
struct PositionKey {
  uint64_t x = 0, y = 0;
  bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
  size_t operator()(const PositionKey& k) const {
    return std::hash<uint64_t>{}(k.x * 0x9E3779B97F4A7C15ull ^ k.y);
  }
};

PositionKey KeyOf(double x, double y) {
  // Adding 0.0 turns -0 into +0, so equal coordinates give equal bits.
  return {std::bit_cast<uint64_t>(x + 0.0), std::bit_cast<uint64_t>(y + 0.0)};
}

// How many buff targets hold each position right now.
class HeldPositions {
 public:
  void Add(double x, double y, int32_t n) { counts_[KeyOf(x, y)] += n; }
  void Remove(double x, double y, int32_t n) {
    auto it = counts_.find(KeyOf(x, y));
    if (it == counts_.end()) return;
    it->second -= n;
    // Erased at zero because Holds tests only whether the key exists.
    if (it->second <= 0) counts_.erase(it);
  }
  bool Holds(double x, double y) const {
    // NaN equals nothing, not even itself.
    if (x != x || y != y) return false;
    return counts_.count(KeyOf(x, y)) != 0;
  }

 private:
  std::unordered_map<PositionKey, int32_t, PositionKeyHash> counts_;
};

}  // namespace

// One extra element, since slot 0 is unused and stands for a refused particle.
EffectParticleTable::EffectParticleTable() : slots(new EffectParticle[kMaxEffectParticles + 1]) {}

EffectParticleTable::EffectParticleTable(const EffectParticleTable& other) : EffectParticleTable() {
  *this = other;
}

EffectParticleTable& EffectParticleTable::operator=(const EffectParticleTable& other) {
  if (this == &other) return *this;
  // Copies free slots too, so their generations carry over.
  std::copy(other.slots.get(), other.slots.get() + kMaxEffectParticles + 1, slots.get());
  count = other.count;
  nextId = other.nextId;
  return *this;
}

int32_t CreateEffectParticle(EffectParticleTable& table, int32_t x, int32_t y, int32_t vx,
                             int32_t vy, int32_t image) {
  if (table.count >= kMaxEffectParticles) return 0;
  const int32_t slot = table.count + 1;
  EffectParticle& particle = table.slots[slot];
  particle.x = x;
  particle.y = y;
  particle.vx = vx;
  particle.vy = vy;
  particle.image = image;
  particle.id = table.nextId;
  particle.generation += 1;
  // Wraps to 1, as id 0 marks a free slot.
  table.nextId = table.nextId == INT32_MAX ? 1 : table.nextId + 1;
  table.count = slot;
  return slot;
}

void ClearEffectParticles(EffectParticleTable& table) {
  for (int32_t slot = 1; slot <= kMaxEffectParticles; ++slot) {
    EffectParticle& particle = table.slots[slot];
    if (particle.id == 0) continue;
    particle.id = 0;
    particle.generation += 1;
  }
  table.count = 0;
}

void UpdateEffectParticles(EffectParticleTable& table, const BuffList& buffs,
                           const PositionSources& sources) {
  int32_t n = 0;
  while (n < kMaxEffectParticles && table.slots[n + 1].id != 0) ++n;
  table.count = n;

  HeldPositions held;
  std::vector<int32_t> riders(static_cast<size_t>(n) + 1, 0);
  for (const Buff& buff : buffs) {
    const std::optional<Vec2> at = ResolvePosition(sources, buff.target);
    if (!at) continue;
    held.Add(at->x, at->y, 1);
    if (buff.target.owner == PositionOwner::kEffectParticle) riders[buff.target.slot] += 1;
  }

  for (int32_t j = 1; j <= n; ++j) {
    EffectParticle& particle = table.slots[j];
    const double oldX = particle.x, oldY = particle.y;
    particle.x += particle.vx;
    particle.y += particle.vy;
    // Applied after the move, so the first frame uses the starting velocity unchanged.
    particle.vy += 1.0;
    // The buffs riding this particle hold its new position.
    if (riders[j] > 0) {
      // Without this transfer a particle would leave its own buffs behind and be retired on its
      // first move.
      held.Remove(oldX, oldY, riders[j]);
      held.Add(particle.x, particle.y, riders[j]);
    }
    if (held.Holds(particle.x, particle.y)) continue;
    // Ids 5, 6, 7 with slot 1 unheld become 6, 7, 0: slot 1 keeps its position under id 6, and
    // slot 3 is the one freed.
    for (int32_t k = j + 1; k <= n; ++k) table.slots[k - 1].id = table.slots[k].id;
    table.slots[n].id = 0;
    // Makes handles to the freed slot stale.
    table.slots[n].generation += 1;
    n -= 1;
  }
  table.count = n;
}

}  // namespace tandem
