#pragma once

#include <string>

namespace tandem {

struct FrontendContext;
struct Gui;

inline constexpr const char* kNetworkTitle = "network";
// The network window's buttons, which leave MenuAction::kHost and MenuAction::kJoin.
inline constexpr const char* kHostText = "host";
inline constexpr const char* kJoinText = "join";
// The longest address the window takes.
inline constexpr size_t kMaxAddressLength = 64;

// Opens the "network" window: "host" and "join" buttons, the address to join (typed while the
// window is active; Backspace takes a character back) and a status line; it does not become
// active. The address and status start as given.
void OpenNetworkWindow(const FrontendContext& ctx, const std::string& address,
                       const std::string& status);

// While the network window is active: typing into the address, and "host" or "join" released,
// which leave MenuAction::kHost or MenuAction::kJoin as the menu action.
void UpdateNetworkWindow(const FrontendContext& ctx);

// The address in the open network window, or empty without one.
std::string NetworkAddress(Gui& gui);

}  // namespace tandem
