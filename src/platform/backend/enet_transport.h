#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/transport.h"

namespace tandem {

// Waits for one partner on port (bound to bindAddress, or every address of the machine when it
// is empty). Null with the reason in error when the port cannot be opened.
std::unique_ptr<Transport> HostEnet(const std::string& bindAddress, uint16_t port,
                                    std::string& error);

// Starts to connect to a hosting game; kConnected arrives once the host answers and
// kDisconnected when it never does. Null with the reason when the address is unknown.
std::unique_ptr<Transport> JoinEnet(const std::string& host, uint16_t port, std::string& error);

// The network of this machine, over ENet.
std::unique_ptr<Network> CreateEnetNetwork();

}  // namespace tandem
