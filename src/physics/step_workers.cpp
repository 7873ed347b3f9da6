/*
 * Splits a job between the calling thread and at most one worker by means of two counters. Run
 * stores the job, raises posted_ and does part 0 itself, while Loop sees the new number, does part
 * 1 and copies that number to finished_. The job and its context are plain fields, so only one Run
 * may be under way at a time.
 */
#include "physics/step_workers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tandem {

namespace {

constexpr uint32_t kSpinsBeforeYield = 256;
constexpr uint32_t kSpinsBeforeSleep = 4096;

}  // namespace

void SpinPause(uint32_t& spins) {
  spins += 1;
  if (spins % kSpinsBeforeYield == 0) {
    std::this_thread::yield();
    return;
  }
#if defined(__SSE2__)
  _mm_pause();
#endif
}

StepWorkers::StepWorkers(int threads) : threads_(threads >= 2 ? 2 : 1) {
  if (threads_ == 2) worker_ = std::thread([this] { Loop(); });
}

StepWorkers::~StepWorkers() {
  if (!worker_.joinable()) return;
  // Relaxed order is enough here, because the release on posted_ below publishes the flag to the
  // worker's acquiring load.
  stop_.store(true, std::memory_order_relaxed);
  posted_.fetch_add(1, std::memory_order_release);
  posted_.notify_one();
  worker_.join();
}

void StepWorkers::Run(Job job, void* context) {
  if (threads_ == 1) {
    job(context, 0);
    return;
  }
  job_ = job;
  context_ = context;
  const uint32_t ticket = posted_.fetch_add(1, std::memory_order_release) + 1;
  posted_.notify_one();
  job(context, 0);
  uint32_t spins = 0;
  while (finished_.load(std::memory_order_acquire) != ticket) {
    if (spins < kSpinsBeforeSleep) {
      SpinPause(spins);
    } else {
      const uint32_t seen = finished_.load(std::memory_order_acquire);
      // The wait returns at once when finished_ no longer equals seen, so a job that finishes just
      // before the sleep is not missed.
      if (seen != ticket) finished_.wait(seen, std::memory_order_acquire);
    }
  }
}

void StepWorkers::Loop() {
  uint32_t seen = 0;
  for (;;) {
    uint32_t spins = 0;
    uint32_t now = posted_.load(std::memory_order_acquire);
    while (now == seen) {
      if (spins < kSpinsBeforeSleep) {
        SpinPause(spins);
      } else {
        posted_.wait(seen, std::memory_order_acquire);
      }
      now = posted_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stop_.load(std::memory_order_relaxed)) return;
    job_(context_, 1);
    finished_.store(seen, std::memory_order_release);
    finished_.notify_one();
  }
}

}  // namespace tandem
