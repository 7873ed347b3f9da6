#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/transport.h"

namespace tandem {

// How a link between two in-process games misbehaves. Times are in milliseconds of the link's
// own clock; chances are in percent.
struct LinkFaults {
  uint32_t delayMs = 0;       // one way
  uint32_t jitterMs = 0;      // up to this much more, drawn per packet: packets overtake
  uint32_t lossPercent = 0;   // unreliable packets lost; a reliable one comes a round trip later
  uint32_t duplicatePercent = 0;  // unreliable packets that arrive twice
  uint64_t seed = 1;
};

// Two endpoints joined in memory, for tests and the online soak. Packets arrive when the link's
// clock has passed their time; reliable packets keep their order and arrive once, unreliable
// ones are lost, duplicated and reordered as the faults say (more than a real network does, so
// that the game copes with the worst). Each direction holds at most kMaxQueued packets: a flood
// past that is dropped, and a reliable packet that finds no room ends the link.
class MemoryLink {
 public:
  static constexpr size_t kMaxQueued = 4096;

  explicit MemoryLink(const LinkFaults& faults);
  ~MemoryLink();
  MemoryLink(const MemoryLink&) = delete;
  MemoryLink& operator=(const MemoryLink&) = delete;

  // The endpoint of side 0 or 1; both see a connection as soon as the link exists.
  Transport& End(int side);
  // Moves the link's clock on.
  void Advance(uint32_t milliseconds);
  uint64_t Now() const { return now_; }
  // Packets handed to the link and packets delivered, both directions, for the tests' counts.
  uint64_t Sent() const { return sent_; }
  uint64_t Delivered() const { return delivered_; }

 private:
  class Endpoint;
  struct Packet {
    uint64_t at = 0;     // the link's time at which it arrives
    uint64_t order = 0;  // sending order, which breaks ties
    TransportEvent event;
  };

  void Deliver(int to, TransportEvent event, uint64_t at);
  uint32_t Draw(uint32_t below);
  bool Chance(uint32_t percent);
  bool Take(int side, TransportEvent& event);

  LinkFaults faults_;
  uint64_t random_;
  uint64_t now_ = 0;
  uint64_t order_ = 0;
  uint64_t sent_ = 0, delivered_ = 0;
  std::deque<Packet> queues_[2];      // packets on their way to side 0 and side 1
  uint64_t lastReliableAt_[2] = {};   // reliable packets never overtake each other
  bool connected_[2] = {true, true};  // false once a side left or the link broke
  std::unique_ptr<Endpoint> ends_[2];

  friend class Endpoint;
};

}  // namespace tandem
