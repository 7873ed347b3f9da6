/*
 * Carries packets between two machines over ENet, with one partner at a time. HostEnet or JoinEnet
 * opens the ENet host; after that Service does the receiving, turning ENet's events into
 * TransportEvents for Poll and Wait. The connection state changes only when Service sees an event
 * or Disconnect runs, so the owner has to keep polling, and Send drops everything until the
 * connect event has been handled.
 */
#include "platform/backend/enet_transport.h"

#include <enet/enet.h>

#include <algorithm>

namespace tandem {

namespace {

constexpr size_t kChannels = 2;  // 0 reliable, 1 unreliable and sequenced
// ENet gives a partner up after this much silence; the game itself says so sooner.
constexpr enet_uint32 kEnetTimeoutMs = 10000;
// Bounds how long Disconnect can block, give or take one 10 ms service call.
constexpr int kGoodbyeMs = 500;

// Service reads channel 0 back as reliable, so the two mappings must change together.
enet_uint8 ChannelOf(Delivery delivery) { return delivery == Delivery::kReliable ? 0 : 1; }

class EnetTransport : public Transport {
 public:
  // A failed start is only remembered here; Host and Join report it, and the destructor then skips
  // the matching deinitialise.
  EnetTransport() { initialised_ = enet_initialize() == 0; }
  // The order matters: the goodbye needs a live host, and the host must be gone before ENet shuts
  // down.
  ~EnetTransport() override {
    Disconnect();
    if (host_ != nullptr) enet_host_destroy(host_);
    if (initialised_) enet_deinitialize();
  }

  bool Host(const std::string& bindAddress, uint16_t port, std::string& error) {
    if (!initialised_) {
      error = "the network could not start";
      return false;
    }
    ENetAddress address{};
    // Listens on all interfaces unless bindAddress names one.
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindAddress.empty() && enet_address_set_host(&address, bindAddress.c_str()) != 0) {
      error = "unknown address " + bindAddress;
      return false;
    }
    // One partner: a second machine that knocks is refused by ENet itself.
    host_ = enet_host_create(&address, 1, kChannels, 0, 0);
    if (host_ == nullptr) {
      error = "port " + std::to_string(port) + " cannot be opened";
      return false;
    }
    Limit();
    return true;
  }

  bool Join(const std::string& hostName, uint16_t port, std::string& error) {
    if (!initialised_) {
      error = "the network could not start";
      return false;
    }
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
      error = "unknown host " + hostName;
      return false;
    }
    // Without an address the host takes no incoming connections; its one peer slot is for the
    // connection made below.
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (host_ == nullptr) {
      error = "the network could not start";
      return false;
    }
    Limit();
    // This only starts the handshake. Join returns true before the partner has answered; success
    // arrives later as a kConnected event, and an attempt that times out as kDisconnected.
    peer_ = enet_host_connect(host_, &address, kChannels, 0);
    if (peer_ == nullptr) {
      error = "cannot reach " + hostName;
      return false;
    }
    // The 0 keeps ENet's default retry limit. With minimum and maximum both at 10000 ms, the
    // round-trip time no longer influences when the partner is given up. Set already here, it also
    // covers the handshake.
    enet_peer_timeout(peer_, 0, kEnetTimeoutMs, kEnetTimeoutMs);
    return true;
  }

  // Gives the caller no sign when it drops a packet: without a connected partner or above
  // kMaxPacketBytes, nothing is sent.
  void Send(Delivery delivery, std::span<const uint8_t> bytes) override {
    if (peer_ == nullptr || !connected_ || bytes.size() > kMaxPacketBytes) return;
    const enet_uint32 flags = delivery == Delivery::kReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) return;
    // ENet takes the packet over only when the send succeeds; after a failure it still belongs to
    // this code. The flush sends it now instead of at the next service call.
    if (enet_peer_send(peer_, ChannelOf(delivery), packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
  }

  bool Poll(TransportEvent& event) override { return Service(event, 0); }

  uint32_t RoundTripMs() const override { return peer_ != nullptr ? peer_->roundTripTime : 0; }

  // Does nothing without a peer, so the destructor can call it again after an explicit call. The
  // host stays open.
  void Disconnect() override {
    if (host_ == nullptr || peer_ == nullptr) return;
    if (connected_) {
      // Later: what is queued (a goodbye, say) leaves first. Whatever else comes is dropped.
      enet_peer_disconnect_later(peer_, 0);
      ENetEvent event;
      const enet_uint32 end = enet_time_get() + kGoodbyeMs;
      // Servicing is what moves the queued packets out. Entered at 2000 ms, the loop ends by about
      // 2500, or sooner when the partner confirms or ENet reports an error. Received packets
      // belong to the receiver and must be destroyed even though they are ignored.
      while (enet_time_get() < end && enet_host_service(host_, &event, 10) >= 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
      }
    }
    // Frees the peer slot at once and tells the partner nothing, which also covers a handshake
    // still under way or a goodbye never confirmed.
    enet_peer_reset(peer_);
    peer_ = nullptr;
    connected_ = false;
  }

  uint64_t NowMs() const override { return enet_time_get(); }

  // Sleeps until an event comes or the time is up, and keeps the event for Poll. If one is already
  // kept, Service hands it back at once and it is stored again, so pending_ never holds more than
  // one. Negative times count as 0.
  void Wait(int milliseconds) override {
    TransportEvent event;
    if (Service(event, static_cast<enet_uint32>(std::max(milliseconds, 0)))) pending_.push_back(event);
  }

 private:
  // A flood cannot hold more than a few packets' worth of memory in ENet's queues.
  void Limit() {
    host_->maximumPacketSize = kMaxPacketBytes;
    host_->maximumWaitingData = 2 * kMaxPacketBytes;
  }

  // Gives at most one event per call, the kept one first. out is meaningful only when the result
  // is true, since a skipped packet overwrites it too.
  bool Service(TransportEvent& out, enet_uint32 timeout) {
    if (!pending_.empty()) {
      out = std::move(pending_.front());
      pending_.erase(pending_.begin());
      return true;
    }
    if (host_ == nullptr) return false;
    ENetEvent event;
    while (enet_host_service(host_, &event, timeout) > 0) {
      // Only the first call may block. Otherwise each skipped event would start the full wait
      // again, and a 100 ms Wait could last far longer.
      timeout = 0;
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          // When joining, peer_ is already this peer; when hosting, it is still null and the
          // newcomer becomes the partner.
          if (peer_ != nullptr && peer_ != event.peer) {
            enet_peer_reset(event.peer);  // a second partner is not taken
            continue;
          }
          peer_ = event.peer;
          connected_ = true;
          enet_peer_timeout(peer_, 0, kEnetTimeoutMs, kEnetTimeoutMs);
          out = TransportEvent{};
          out.kind = TransportEvent::Kind::kConnected;
          return true;
        case ENET_EVENT_TYPE_RECEIVE: {
          const bool ours = event.peer == peer_ && connected_;
          out = TransportEvent{};
          out.kind = TransportEvent::Kind::kReceived;
          out.delivery = event.channelID == 0 ? Delivery::kReliable : Delivery::kUnreliable;
          // The bytes are copied out because the packet is destroyed on the next line, whoever
          // sent it.
          if (ours) out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
          enet_packet_destroy(event.packet);
          if (ours) return true;
          continue;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          if (event.peer != peer_) continue;
          // ENet has already reset this peer, so the pointer is dropped. A hosting side can then
          // accept a new partner.
          peer_ = nullptr;
          connected_ = false;
          out = TransportEvent{};
          out.kind = TransportEvent::Kind::kDisconnected;
          return true;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
    return false;
  }

  bool initialised_ = false;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  std::vector<TransportEvent> pending_;  // what a Wait took, handed out by the next Poll
};

}  // namespace

// On failure the half-made transport is destroyed on return and the reason is in error; on success
// error is left as it was.
std::unique_ptr<Transport> HostEnet(const std::string& bindAddress, uint16_t port,
                                    std::string& error) {
  auto transport = std::make_unique<EnetTransport>();
  if (!transport->Host(bindAddress, port, error)) return nullptr;
  return transport;
}

std::unique_ptr<Transport> JoinEnet(const std::string& host, uint16_t port, std::string& error) {
  auto transport = std::make_unique<EnetTransport>();
  if (!transport->Join(host, port, error)) return nullptr;
  return transport;
}

namespace {

// Holds no state of its own: each call makes a separate transport that belongs to the caller.
class EnetNetwork : public Network {
 public:
  std::unique_ptr<Transport> Host(const std::string& bindAddress, uint16_t port,
                                  std::string& error) override {
    return HostEnet(bindAddress, port, error);
  }
  std::unique_ptr<Transport> Join(const std::string& host, uint16_t port,
                                  std::string& error) override {
    return JoinEnet(host, port, error);
  }
};

}  // namespace

std::unique_ptr<Network> CreateEnetNetwork() { return std::make_unique<EnetNetwork>(); }

}  // namespace tandem
