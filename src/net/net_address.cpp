/*
 * Splits an address at its last colon and reads what follows strictly as a port, giving a reason
 * on failure.
 */
#include "net/net_address.h"

#include <charconv>

namespace tandem {

bool SplitAddress(const std::string& text, std::string& host, uint16_t& port, std::string& error) {
  const size_t colon = text.rfind(':');
  // Without a colon, colon is npos and substr takes the whole text.
  host = text.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string digits = text.substr(colon + 1);
    uint16_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    // from_chars stops at the first non-digit and reports overflow: "80x" fails on ptr, "70000" on
    // ec.
    if (digits.empty() || result.ec != std::errc() || result.ptr != end || value == 0) {
      error = "the port of " + text + " is no number from 1 to 65535";
      return false;
    }
    port = value;
  }
  if (host.empty()) {
    error = "the address " + text + " names no host";
    return false;
  }
  return true;
}

}  // namespace tandem
