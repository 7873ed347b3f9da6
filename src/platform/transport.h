#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tandem {

// How a packet travels. Reliable packets arrive once each and in the order they were sent;
// unreliable ones may be lost, and one older than a packet already delivered is dropped.
enum class Delivery : uint8_t { kReliable, kUnreliable };

// The largest packet either side sends or takes: a level file with its trigger files, at the
// most the game reads of them, fits with room for the names.
inline constexpr size_t kMaxPacketBytes = static_cast<size_t>(kMaxTextBytes) + (size_t{64} << 10);

// The port a game hosts on and joins when none is given (UDP).
inline constexpr uint16_t kDefaultPort = 24680;

struct TransportEvent {
  enum class Kind : uint8_t { kNone, kConnected, kReceived, kDisconnected };
  Kind kind = Kind::kNone;
  Delivery delivery = Delivery::kReliable;
  std::vector<uint8_t> bytes;  // the packet of a kReceived event
};

// A link to one partner machine. Nothing blocks: Send queues, Poll takes what has arrived.
class Transport {
 public:
  virtual ~Transport() = default;

  // Queues a packet for the partner; dropped while there is no partner or when it is too large.
  virtual void Send(Delivery delivery, std::span<const uint8_t> bytes) = 0;
  // Takes the next event that has arrived; false when there is none.
  virtual bool Poll(TransportEvent& event) = 0;
  // The round trip to the partner as last measured, in milliseconds.
  virtual uint32_t RoundTripMs() const = 0;
  // Sends what is queued and leaves the partner; no event follows.
  virtual void Disconnect() = 0;
  // The transport's clock in milliseconds: the machine's for a network, the link's in memory.
  virtual uint64_t NowMs() const = 0;
  // Waits up to milliseconds for something to arrive (a network sleeps; memory does not).
  virtual void Wait(int milliseconds) = 0;
};

// Opens links to partner machines: the network backend on a real machine.
class Network {
 public:
  virtual ~Network() = default;
  // Waits for one partner on port (on bindAddress only, or on every address when it is empty);
  // null with the reason when the port cannot be opened.
  virtual std::unique_ptr<Transport> Host(const std::string& bindAddress, uint16_t port,
                                          std::string& error) = 0;
  // Starts to connect to a hosting game; null with the reason when the address is unknown.
  virtual std::unique_ptr<Transport> Join(const std::string& host, uint16_t port,
                                          std::string& error) = 0;
};

}  // namespace tandem
