/*
 * Carries packets between two endpoints on a clock that moves only through Advance. Send works out
 * an arrival time and puts the packet in the other side's queue, and that side's Poll takes it
 * once the clock has reached the time. Losses, duplicates and jitter draw from one seeded
 * generator, so the same seed and the same order of calls repeat a run exactly.
 */
#include "platform/memory_transport.h"

#include <algorithm>

namespace tandem {

class MemoryLink::Endpoint : public Transport {
 public:
  Endpoint(MemoryLink& link, int side) : link_(link), side_(side) {}

  void Send(Delivery delivery, std::span<const uint8_t> bytes) override {
    if (!link_.connected_[side_] || !link_.connected_[1 - side_]) return;
    if (bytes.size() > kMaxPacketBytes) return;
    // Counted before any loss is drawn, so lost packets are included, while oversized ones and
    // those sent after a disconnect are not.
    link_.sent_ += 1;
    TransportEvent event;
    event.kind = TransportEvent::Kind::kReceived;
    event.delivery = delivery;
    event.bytes.assign(bytes.begin(), bytes.end());
    const LinkFaults& faults = link_.faults_;
    const int to = 1 - side_;
    // With a delay of 50 and a jitter of 20, the packet arrives 50 to 70 ms from now; the + 1
    // makes the full jitter reachable.
    uint64_t at = link_.now_ + faults.delayMs + link_.Draw(faults.jitterMs + 1);
    if (delivery == Delivery::kReliable) {
      // A lost reliable packet is sent again after a round trip; later ones wait behind it.
      while (link_.Chance(faults.lossPercent)) at += 2 * uint64_t{faults.delayMs} + 1;
      // If an earlier reliable packet is due at 171 and this one at 60, this one waits until 171
      // too.
      at = std::max(at, link_.lastReliableAt_[to]);
      link_.lastReliableAt_[to] = at;
      link_.Deliver(to, std::move(event), at);
      return;
    }
    if (link_.Chance(faults.lossPercent)) return;
    if (link_.Chance(faults.duplicatePercent)) {
      // The copy draws its own jitter, so it may arrive before the packet it repeats.
      link_.Deliver(to, event, link_.now_ + faults.delayMs + link_.Draw(faults.jitterMs + 1));
    }
    link_.Deliver(to, std::move(event), at);
  }

  bool Poll(TransportEvent& event) override {
    // The connection is announced by the first Poll without using the queue, so it comes ahead of
    // any packet and is not counted as delivered.
    if (!announced_) {
      announced_ = true;
      event = TransportEvent{};
      event.kind = TransportEvent::Kind::kConnected;
      return true;
    }
    return link_.Take(side_, event);
  }

  uint32_t RoundTripMs() const override {
    return 2 * link_.faults_.delayMs + link_.faults_.jitterMs;
  }

  uint64_t NowMs() const override { return link_.now_; }
  void Wait(int) override {}

  void Disconnect() override {
    if (!link_.connected_[side_]) return;
    link_.connected_[side_] = false;
    TransportEvent event;
    event.kind = TransportEvent::Kind::kDisconnected;
    const int to = 1 - side_;
    // The notice never comes before reliable packets already sent, so the other side can still
    // take those first.
    const uint64_t at = std::max(link_.now_ + link_.faults_.delayMs, link_.lastReliableAt_[to]);
    link_.lastReliableAt_[to] = at;
    link_.Deliver(to, std::move(event), at);
  }

 private:
  MemoryLink& link_;
  int side_;
  bool announced_ = false;
};

MemoryLink::MemoryLink(const LinkFaults& faults)
    : faults_(faults), random_(faults.seed * 0x9E3779B97F4A7C15ull + 1) {
  ends_[0] = std::make_unique<Endpoint>(*this, 0);
  ends_[1] = std::make_unique<Endpoint>(*this, 1);
}

MemoryLink::~MemoryLink() = default;

Transport& MemoryLink::End(int side) { return *ends_[side == 0 ? 0 : 1]; }

void MemoryLink::Advance(uint32_t milliseconds) { now_ += milliseconds; }

void MemoryLink::Deliver(int to, TransportEvent event, uint64_t at) {
  std::deque<Packet>& queue = queues_[to];
  if (queue.size() >= kMaxQueued) {
    // No room: an unreliable packet is lost; a reliable one cannot be, so the link breaks.
    if (event.delivery == Delivery::kReliable || event.kind != TransportEvent::Kind::kReceived) {
      connected_[0] = connected_[1] = false;
      // Clearing the queue makes room for the notice, which is due at once, so the receiver's next
      // Take returns it.
      queue.clear();
      TransportEvent lost;
      lost.kind = TransportEvent::Kind::kDisconnected;
      queue.push_back(Packet{now_, order_++, std::move(lost)});
    }
    return;
  }
  // The queue stays in order of arrival: a packet that overtakes others goes before them.
  Packet packet{at, order_++, std::move(event)};
  // upper_bound places a packet after those with an equal time: a new 20 among 10, 20, 30 goes
  // just before 30. Reliable packets held to the same time therefore keep their sending order.
  auto later = std::upper_bound(queue.begin(), queue.end(), packet.at,
                                [](uint64_t time, const Packet& queued) { return time < queued.at; });
  queue.insert(later, std::move(packet));
}

bool MemoryLink::Take(int side, TransportEvent& event) {
  std::deque<Packet>& queue = queues_[side];
  // The front is the earliest packet, so if it is not due, none is.
  if (queue.empty() || queue.front().at > now_) return false;
  event = std::move(queue.front().event);
  queue.pop_front();
  delivered_ += 1;
  return true;
}

uint32_t MemoryLink::Draw(uint32_t below) {
  // splitmix64: the link's own numbers, apart from the game's.
  random_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = random_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return below == 0 ? 0 : static_cast<uint32_t>(z % below);
}

// A chance of 0 draws no number and leaves the generator where it was; 100 always succeeds, since
// Draw(100) gives at most 99.
bool MemoryLink::Chance(uint32_t percent) { return percent > 0 && Draw(100) < percent; }

}  // namespace tandem
