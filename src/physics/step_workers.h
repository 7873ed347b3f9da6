#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace tandem {

// The threads a physics step may share its work with: the calling thread and, with two threads,
// one worker started once and kept for the life of the object. Between jobs the worker spins a
// little, then sleeps until the next job. The game owns one and lends it to its World (World::
// workers); a copy of a World steps on its own thread only, with the same results.
class StepWorkers {
 public:
  // One or two threads; other counts are taken as the nearest of those.
  explicit StepWorkers(int threads);
  ~StepWorkers();
  StepWorkers(const StepWorkers&) = delete;
  StepWorkers& operator=(const StepWorkers&) = delete;

  int Threads() const { return threads_; }

  // Runs job(context, part) for every part 0..Threads() - 1, part 0 on the calling thread, and
  // returns when every part is done; what the parts wrote is then visible to the caller.
  using Job = void (*)(void* context, int part);
  void Run(Job job, void* context);

 private:
  void Loop();

  int threads_ = 1;
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::atomic<uint32_t> posted_{0};    // jobs handed to the worker
  std::atomic<uint32_t> finished_{0};  // the last job the worker finished
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

// Waits a moment in a spin loop: a pause for the processor, and now and then a yield, so that a
// waiting thread does not starve the one it waits for on a busy machine.
void SpinPause(uint32_t& spins);

}  // namespace tandem
