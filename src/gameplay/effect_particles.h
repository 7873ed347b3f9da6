#pragma once

#include <cstdint>
#include <memory>

namespace tandem {

class BuffList;
struct PositionSources;

inline constexpr int32_t kMaxEffectParticles = 1000;

// A piece of flying debris or a rock: it flies and falls while a buff rides on it.
struct EffectParticle {
  double x = 0.0, y = 0.0;
  double vx = 0.0, vy = 0.0;
  int32_t id = 0;     // serial number; 0 = slot free
  int32_t image = 0;  // effect image offset: 3 rock, 9 metal
  // Changes whenever the slot is filled or freed, so that a handle to a particle that has gone
  // no longer reads the slot.
  uint32_t generation = 0;
};

// Slots 1..kMaxEffectParticles, allocated once; the live particles are slots 1..count and a
// particle never moves to another slot.
struct EffectParticleTable {
  EffectParticleTable();
  // A copy holds the same particles in the same slots.
  EffectParticleTable(const EffectParticleTable& other);
  EffectParticleTable& operator=(const EffectParticleTable& other);

  std::unique_ptr<EffectParticle[]> slots;
  int32_t count = 0;   // live particles: slots 1..count
  int32_t nextId = 1;  // serial of the next particle

  bool Live(int32_t slot) const {
    return slot >= 1 && slot <= count && slots[slot].id != 0;
  }
};

// Fills slot count + 1 with the next serial; returns that slot, or 0 when all slots are live (the
// particle is refused).
int32_t CreateEffectParticle(EffectParticleTable& table, int32_t x, int32_t y, int32_t vx,
                             int32_t vy, int32_t image);

// Frees every slot, so that no particle comes back when the table is counted again.
void ClearEffectParticles(EffectParticleTable& table);

// Moves every live particle (gravity 1 per frame). A particle that no buff's target holds is
// retired: the ids of the later slots move down one slot while positions stay, and the last live
// slot is freed, so one particle leaves the end of the table per buff-less particle and frame.
void UpdateEffectParticles(EffectParticleTable& table, const BuffList& buffs,
                           const PositionSources& sources);

}  // namespace tandem
