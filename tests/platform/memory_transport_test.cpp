/*
 * Checks a simulated two-ended network link under loss, duplication, reordering and flooding. Side
 * 0 sends packets that carry their own number, the link's clock is advanced by hand, and side 1 is
 * drained to compare what came out with what went in. The faults follow from a seed, so a run can
 * be repeated exactly.
 */
#include "platform/memory_transport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tandem {
namespace {

// Little-endian in three bytes, so numbers below 2^24 survive the round trip through NumberOf: 499
// becomes F3 01 00.
std::vector<uint8_t> Numbered(uint32_t n) {
  return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16)};
}

uint32_t NumberOf(const std::vector<uint8_t>& bytes) {
  return bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16);
}

// Drains side 1 of a link once the clock has passed every packet.
std::vector<TransportEvent> Drain(MemoryLink& link) {
  link.Advance(100000);
  std::vector<TransportEvent> events;
  TransportEvent event;
  while (link.End(1).Poll(event)) events.push_back(event);
  return events;
}

TEST(MemoryTransport, ReliablePacketsArriveOnceInOrderDespiteLoss) {
  MemoryLink link(LinkFaults{75, 20, 30, 30, 7});
  for (uint32_t n = 0; n < 500; ++n) {
    link.End(0).Send(Delivery::kReliable, Numbered(n));
    link.Advance(16);
  }
  link.End(0).Disconnect();
  const std::vector<TransportEvent> events = Drain(link);
  // Event 0 is the connection, so packet n sits at n + 1; with the disconnection that makes 500 +
  // 2 events.
  ASSERT_EQ(events.size(), 502u);
  EXPECT_EQ(events.front().kind, TransportEvent::Kind::kConnected);
  for (uint32_t n = 0; n < 500; ++n) EXPECT_EQ(NumberOf(events[n + 1].bytes), n);
  EXPECT_EQ(events.back().kind, TransportEvent::Kind::kDisconnected);
}

TEST(MemoryTransport, UnreliablePacketsAreLostDuplicatedAndReorderedFromTheSeed) {
  auto run = [](uint64_t seed) {
    MemoryLink link(LinkFaults{75, 40, 5, 5, seed});
    for (uint32_t n = 0; n < 2000; ++n) {
      link.End(0).Send(Delivery::kUnreliable, Numbered(n));
      link.Advance(16);
    }
    std::vector<uint32_t> order;
    for (const TransportEvent& event : Drain(link)) {
      if (event.kind == TransportEvent::Kind::kReceived) order.push_back(NumberOf(event.bytes));
    }
    return order;
  };
  const std::vector<uint32_t> order = run(3);
  EXPECT_EQ(order, run(3));
  EXPECT_NE(order, run(4));
  std::vector<int> seen(2000, 0);
  int overtaken = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    seen[order[k]] += 1;
    // Strictly smaller, so a duplicate right behind its twin does not count: 4, 6, 6, 5 gives one
    // overtaking.
    if (k > 0 && order[k] < order[k - 1]) ++overtaken;
  }
  int lost = 0, twice = 0;
  for (int count : seen) {
    lost += count == 0;
    twice += count == 2;
  }
  EXPECT_GT(lost, 40);  // about 5 % of 2000
  EXPECT_LT(lost, 180);
  EXPECT_GT(twice, 40);
  EXPECT_GT(overtaken, 100);
}

TEST(MemoryTransport, AFloodIsCutAtTheQueueLimit) {
  MemoryLink link(LinkFaults{10, 0, 0, 0, 1});
  const std::vector<uint8_t> packet(32, 0xAB);
  // The clock stands still during the sends, so the queue cannot empty and two thirds of the
  // packets must be dropped.
  for (size_t n = 0; n < 3 * MemoryLink::kMaxQueued; ++n) link.End(0).Send(Delivery::kUnreliable, packet);
  const std::vector<TransportEvent> events = Drain(link);
  EXPECT_EQ(events.size(), MemoryLink::kMaxQueued + 1);  // and the connection
}

}  // namespace
}  // namespace tandem
