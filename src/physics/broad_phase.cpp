#include "physics/broad_phase.h"

#include <algorithm>
#include <cmath>

#include "physics/sweep_kernels.h"
#include "physics/world.h"

namespace tandem {

namespace {

using MeetingExtents = size_t (*)(const SweptExtents&, size_t, double, double, double, int32_t,
                                  int32_t*);

MeetingExtents FastestMeetingExtents() {
#if defined(TANDEM_AVX_KERNEL)
  if (__builtin_cpu_supports("avx512f")) return MeetingExtentsAvx512;
#endif
  return nullptr;
}

// The exact overlap test on a pair found by the sweep; the sweep's own test is looser.
void Consider(World& world, int32_t i, int32_t j, double margin) {
  if (i > j) std::swap(i, j);
  const Entity& a = world.entities[i];
  const Entity& b = world.entities[j];
  if (a.m == 0.0f && b.m == 0.0f) return;
  if (!EnlargedBoxesOverlap(a, b, margin)) return;
  world.broadPhase.candidates.push_back(static_cast<uint64_t>(i) << 32 | static_cast<uint32_t>(j));
}

}  // namespace

void FindCollisionPairs(World& world) {
  for (int k = 1; k <= world.particleCount; ++k) world.particles[k].touching = 0;
  const double margin = world.broadPhaseMargin;
  BroadPhaseScratch& s = world.broadPhase;
  const int32_t n = world.entityCount;
  s.order.clear();
  s.wild.clear();
  s.candidates.clear();
  for (int32_t i = 1; i <= n; ++i) {
    const Entity& e = world.entities[i];
    s.lo[i] = e.min.x - margin;
    s.hi[i] = e.max.x + margin;
    s.loY[i] = e.min.y - margin;
    s.hiY[i] = e.max.y + margin;
    const bool usable = std::isfinite(s.lo[i]) && std::isfinite(s.hi[i]) && s.lo[i] <= s.hi[i];
    s.isWild[i] = usable ? 0 : 1;
    if (usable) {
      s.order.push_back({s.lo[i], i});
    } else {
      s.wild.push_back(i);
    }
  }
  // The sweep reads the extents in x order, side by side.
  std::sort(s.order.begin(), s.order.end(),
            [](const BroadPhaseScratch::Start& a, const BroadPhaseScratch::Start& b) {
              return a.lo < b.lo || (a.lo == b.lo && a.slot < b.slot);
            });
  const size_t count = s.order.size();
  s.sortedLo.resize(count);
  s.sortedHi.resize(count);
  s.sortedLoY.resize(count);
  s.sortedHiY.resize(count);
  s.sortedSlot.resize(count);
  for (size_t a = 0; a < count; ++a) {
    const int32_t i = s.order[a].slot;
    s.sortedSlot[a] = i;
    s.sortedLo[a] = s.lo[i];
    s.sortedHi[a] = s.hi[i];
    s.sortedLoY[a] = s.loY[i];
    s.sortedHiY[a] = s.hiY[i];
  }
  // Two x extents meet only when the later start lies within the earlier extent. Of those, the
  // ones whose y extents meet too are noted (in vector lanes where the processor has them), then
  // considered.
  static const MeetingExtents meeting = FastestMeetingExtents();
  const SweptExtents swept{s.sortedLo.data(), s.sortedLoY.data(), s.sortedHiY.data(),
                           s.sortedSlot.data(), count};
  s.met.resize(count);
  for (size_t a = 0; a < count; ++a) {
    const int32_t i = s.sortedSlot[a];
    const double end = s.sortedHi[a];
    const double loA = s.sortedLoY[a];
    const double hiA = s.sortedHiY[a];
    size_t met = 0;
    if (meeting != nullptr) {
      met = meeting(swept, a + 1, end, loA, hiA, i, s.met.data());
    } else {
      for (size_t b = a + 1; b < count && s.sortedLo[b] <= end; ++b) {
        // The y half of the exact test, with the lower slot first as there, on the compact
        // extents before the bodies are read.
        const bool aFirst = i < s.sortedSlot[b];
        const double loB = s.sortedLoY[b];
        const double hiB = s.sortedHiY[b];
        if (IntervalDistance(aFirst ? loA : loB, aFirst ? hiA : hiB, aFirst ? loB : loA,
                             aFirst ? hiB : hiA) < 0.0) {
          s.met[met++] = static_cast<int32_t>(b);
        }
      }
    }
    for (size_t k = 0; k < met; ++k) {
      Consider(world, i, s.sortedSlot[static_cast<size_t>(s.met[k])], margin);
    }
  }
  // Bodies without a usable extent are tested against every other body, each pair once.
  for (const int32_t i : s.wild) {
    for (int32_t j = 1; j <= n; ++j) {
      if (j == i || (s.isWild[j] && j < i)) continue;
      Consider(world, i, j, margin);
    }
  }
  // Into slot order: counted out by first slot, then each body's few second slots sorted.
  std::fill(s.firstCount.begin(), s.firstCount.begin() + n + 2, 0);
  for (const uint64_t pair : s.candidates) s.firstCount[static_cast<size_t>(pair >> 32) + 1] += 1;
  for (size_t i = 1; i <= static_cast<size_t>(n) + 1; ++i) s.firstCount[i] += s.firstCount[i - 1];
  s.seconds.resize(s.candidates.size());
  for (const uint64_t pair : s.candidates) {
    s.seconds[static_cast<size_t>(s.firstCount[static_cast<size_t>(pair >> 32)]++)] =
        static_cast<int32_t>(pair & 0xffffffffu);
  }
  // firstCount[i] is now where the pairs of body i + 1 start.
  int32_t start = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t end = s.firstCount[static_cast<size_t>(i)];
    std::sort(s.seconds.begin() + start, s.seconds.begin() + end);
    for (int32_t at = start; at < end; ++at) {
      CollisionPair& found = world.collisionPairs.emplace_back();
      found.a = &world.entities[i];
      found.b = &world.entities[s.seconds[static_cast<size_t>(at)]];
    }
    start = end;
  }
}

}  // namespace tandem
