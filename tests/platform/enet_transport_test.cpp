/*
 * Runs a host and a guest transport in one process over loopback, from connecting through an
 * exchange of messages to the disconnect. Both ends are driven by polling from the same thread, so
 * each wait has to keep polling the two of them, and deadlines turn a lost event into a failed
 * check instead of a hang.
 */
#include "platform/backend/enet_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tandem {
namespace {

// Takes events of a transport until one of the kind comes or two seconds pass.
bool Await(Transport& waiting, Transport& other, TransportEvent::Kind kind, TransportEvent& event) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    TransportEvent ignored;
    // Events of the other end are dropped here, as are those of another kind on the waiting end,
    // so wait for events in an order that loses none still needed.
    while (other.Poll(ignored)) {
    }
    if (waiting.Poll(event) && event.kind == kind) return true;
    waiting.Wait(5);
  }
  return false;
}

// A host on the loopback address on a free port of a small range.
std::unique_ptr<Transport> HostOnLoopback(uint16_t& port) {
  // The port is the caller's variable, so after a success it holds the number the guest must join;
  // if all 20 ports fail, the result is null.
  for (port = 38411; port < 38431; ++port) {
    std::string error;
    auto host = HostEnet("127.0.0.1", port, error);
    if (host) return host;
  }
  return nullptr;
}

TEST(EnetTransport, TwoEndsOnLoopbackConnectExchangeAndPart) {
  uint16_t port = 0;
  std::unique_ptr<Transport> host = HostOnLoopback(port);
  ASSERT_TRUE(host);
  std::string error;
  std::unique_ptr<Transport> guest = JoinEnet("127.0.0.1", port, error);
  ASSERT_TRUE(guest) << error;
  TransportEvent event;
  ASSERT_TRUE(Await(*guest, *host, TransportEvent::Kind::kConnected, event));
  ASSERT_TRUE(Await(*host, *guest, TransportEvent::Kind::kConnected, event));

  const std::vector<uint8_t> big(200000, 0x5A);  // a level's worth, cut in fragments by ENet
  guest->Send(Delivery::kReliable, big);
  guest->Send(Delivery::kUnreliable, std::vector<uint8_t>{1, 2, 3});
  bool gotBig = false, gotSmall = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // The reliable and the unreliable message may arrive in either order, so the loop runs until
  // both have come.
  while ((!gotBig || !gotSmall) && std::chrono::steady_clock::now() < end) {
    TransportEvent ignored;
    while (guest->Poll(ignored)) {
    }
    if (host->Poll(event) && event.kind == TransportEvent::Kind::kReceived) {
      if (event.delivery == Delivery::kReliable) gotBig = event.bytes == big;
      if (event.delivery == Delivery::kUnreliable) gotSmall = event.bytes.size() == 3;
    }
    host->Wait(5);
  }
  EXPECT_TRUE(gotBig);
  EXPECT_TRUE(gotSmall);
  EXPECT_LT(host->RoundTripMs(), 1000u);

  guest->Disconnect();
  EXPECT_TRUE(Await(*host, *guest, TransportEvent::Kind::kDisconnected, event));
}

}  // namespace
}  // namespace tandem
