/*
 * Relaxes distance constraints batch by batch, so that vector kernels can work on several at once.
 * PlanRelax must run first: it gives each constraint with two ends a batch and lays the batches
 * out in flat arrays with a counting sort. RelaxByPlan then walks the batches in ascending order,
 * hands each to the kernel and finishes what is left with RelaxEntry. The plan holds addresses of
 * particle positions but copies of lengths, stiffness and movability, so changes to those take
 * effect at the next planning.
 */
#include "physics/relax_batches.h"

#include <cmath>
#include <cstddef>

#include "physics/integration.h"

namespace tandem {

namespace {

// The plan stores just the address of x, and both RelaxEntry and the kernels read y from the
// double after it.
static_assert(offsetof(Vec2, y) == sizeof(double), "a position's y follows its x");

// One constraint as the kernels relax it, for the entries that fill no whole vector.
void RelaxEntry(const RelaxPlan& plan, size_t k) {
  double* p1 = plan.p1[k];
  double* p2 = plan.p2[k];
  const double dx = F32(p2[0] - p1[0]);
  const double dy = F32(p2[1] - p1[1]);
  const double dist = F32(std::sqrt(dx * dx + dy * dy));
  // Coinciding ends give no direction, and the division below would be by zero.
  if (dist == 0.0) return;
  // With length 10, dx = 12, dy = 0 and e = 1, diff is about 0.1667 and each movable end shifts by
  // 1, which restores 10. If one end is static the other still shifts by 1, leaving 11.
  const double diff = F32((dist - plan.length[k]) / dist);
  const double e = plan.e[k];
  if (plan.moves1[k] != 0.0) {
    p1[0] += dx * diff / 2.0 * e;
    p1[1] += dy * diff / 2.0 * e;
  }
  if (plan.moves2[k] != 0.0) {
    p2[0] -= dx * diff / 2.0 * e;
    p2[1] -= dy * diff / 2.0 * e;
  }
}

}  // namespace

RelaxKernel FastestRelaxKernel() {
#if defined(TANDEM_AVX_KERNEL)
  // Widest first, since a processor with AVX-512 also passes the AVX check.
  if (__builtin_cpu_supports("avx512f")) return RelaxLanesAvx512;
  if (__builtin_cpu_supports("avx")) return RelaxLanesAvx;
#endif
#if defined(__SSE2__)
  return RelaxLanesSse2;
#else
  return nullptr;
#endif
}

void PlanRelax(World& world) {
  RelaxPlan& plan = world.relaxPlan;
  plan.order.Clear(kMaxParticles + 1);
  // -1 stays for constraints lacking an end, and the later loops skip them.
  plan.batchOf.assign(static_cast<size_t>(world.constraintCount) + 1, -1);
  for (int k = 1; k <= world.constraintCount; ++k) {
    const Constraint& c = world.constraints[k];
    if (c.p1 == nullptr || c.p2 == nullptr) continue;
    const int32_t slots[2] = {SlotOf(world, c.p1), SlotOf(world, c.p2)};
    plan.batchOf[static_cast<size_t>(k)] = plan.order.Place(slots, 2);
  }
  // Lay the batches out one after the other, each in slot order.
  const int32_t batches = plan.order.Count();
  // Sizes are counted one place higher, so the running sum turns them into starts: sizes 3 and 2
  // give 0, 3, 2 and then 0, 3, 5. The last entry is the total, 0 when there are no batches.
  plan.start.assign(static_cast<size_t>(batches) + 1, 0);
  for (int k = 1; k <= world.constraintCount; ++k) {
    const int32_t b = plan.batchOf[static_cast<size_t>(k)];
    if (b >= 0) plan.start[static_cast<size_t>(b) + 1] += 1;
  }
  for (int32_t b = 0; b < batches; ++b) {
    plan.start[static_cast<size_t>(b) + 1] += plan.start[static_cast<size_t>(b)];
  }
  const size_t total = static_cast<size_t>(plan.start[static_cast<size_t>(batches)]);
  plan.p1.resize(total);
  plan.p2.resize(total);
  plan.length.resize(total);
  plan.e.resize(total);
  plan.moves1.resize(total);
  plan.moves2.resize(total);
  // Next free place of each batch; filling in ascending k keeps slot order within it.
  plan.fill.assign(plan.start.begin(), plan.start.end() - 1);
  for (int k = 1; k <= world.constraintCount; ++k) {
    const int32_t b = plan.batchOf[static_cast<size_t>(k)];
    if (b < 0) continue;
    const Constraint& c = world.constraints[k];
    const size_t at = static_cast<size_t>(plan.fill[static_cast<size_t>(b)]++);
    // Relaxing writes through these addresses straight into the particles, so a later batch sees
    // what earlier ones moved.
    plan.p1[at] = &c.p1->p.x;
    plan.p2[at] = &c.p2->p.x;
    plan.length[at] = c.length;
    plan.e[at] = c.e;
    plan.moves1[at] = IsMovable(*c.p1) ? 1.0 : 0.0;
    plan.moves2[at] = IsMovable(*c.p2) ? 1.0 : 0.0;
  }
}

void RelaxByPlanWith(World& world, RelaxKernel kernel) {
  const RelaxPlan& plan = world.relaxPlan;
  const int32_t batches = plan.order.Count();
  for (int32_t b = 0; b < batches; ++b) {
    const size_t first = static_cast<size_t>(plan.start[static_cast<size_t>(b)]);
    const size_t end = static_cast<size_t>(plan.start[static_cast<size_t>(b) + 1]);
    size_t k = first;
    if (kernel != nullptr) {
      const RelaxLanes lanes{static_cast<int>(end - first), plan.p1.data() + first,
                             plan.p2.data() + first,       plan.length.data() + first,
                             plan.e.data() + first,        plan.moves1.data() + first,
                             plan.moves2.data() + first};
      // The kernel returns how many it did: of 7 constraints a two-lane kernel does 6 and the loop
      // below does the last. Without a kernel the loop does them all.
      k += static_cast<size_t>(kernel(lanes));
    }
    for (; k < end; ++k) RelaxEntry(plan, k);
  }
}

void RelaxByPlan(World& world) {
  // The processor is asked once, on the first call.
  static const RelaxKernel kernel = FastestRelaxKernel();
  RelaxByPlanWith(world, kernel);
}

}  // namespace tandem
