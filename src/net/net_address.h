#pragma once

#include <cstdint>
#include <string>

namespace tandem {

// Splits "HOST" or "HOST:PORT" into the host and the port (left as it was when none is given).
// False with the reason when the host is empty or the port is no number from 1 to 65535.
bool SplitAddress(const std::string& text, std::string& host, uint16_t& port, std::string& error);

}  // namespace tandem
