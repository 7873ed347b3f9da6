/*
 * Lets the player type an address and choose to host or join, using the window's own labels as
 * storage. OpenNetworkWindow creates its widgets in a fixed order that the index constants rely
 * on; UpdateNetworkWindow edits the address label in place, and NetworkAddress finds the window by
 * title and reads that label back. The choice leaves through the context's menuAction.
 */
#include "frontend/network_window.h"

#include "frontend/frontend_context.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "physics/vec2.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace tandem {

namespace {

// Buttons 1 and 2; labels 1 "address:", 2 the address, 3 the status line.
constexpr size_t kHostButton = 0, kJoinButton = 1;
constexpr size_t kAddressLabel = 1, kStatusLabel = 2;

}  // namespace

void OpenNetworkWindow(const FrontendContext& ctx, const std::string& address,
                       const std::string& status) {
  Gui& gui = ctx.gui;
  CreateWindow(gui, RoundToInt(ctx.camera.screenWidth / 2 - 200),
               RoundToInt(ctx.camera.screenHeight / 2 - 100), 400, 200, kNetworkTitle);
  Window& window = *gui.current;
  CreateButton(gui, window, 50, 50, 120, 30, kHostText);
  CreateButton(gui, window, 230, 50, 120, 30, kJoinText);
  CreateText(gui, window, 50, 100, "address:");
  CreateText(gui, window, 140, 100, address);
  CreateText(gui, window, 50, 150, status);
}

std::string NetworkAddress(Gui& gui) {
  const Window* window = FindWindowByTitle(gui, kNetworkTitle);
  // At least two labels are needed here, or the address index would run past the end.
  if (window == nullptr || window->labels.size() <= kAddressLabel) return "";
  return window->labels[kAddressLabel].text;
}

void UpdateNetworkWindow(const FrontendContext& ctx) {
  Window* window = ctx.gui.activeWindow;
  // Demands three labels and two buttons, which makes the fixed indexes below valid.
  if (window == nullptr || window->title != kNetworkTitle || window->labels.size() <= kStatusLabel ||
      window->buttons.size() <= kJoinButton) {
    return;
  }
  // A reference, so the edits below change the window's label itself.
  std::string& address = window->labels[kAddressLabel].text;
  for (const char c : ctx.platform.TypedText()) {
    // Host names, IPv4 addresses and a port: letters, digits, '.', '-' and ':'.
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == ':';
    if (fits && address.size() < kMaxAddressLength) address.push_back(c);
  }
  if (ctx.platform.KeyReleased(kKeyBackspace) && !address.empty()) address.pop_back();
  if (window->buttons[kHostButton].state == kMouseReleased) {
    window->labels[kStatusLabel].text = "hosting...";
    ctx.menuAction = MenuAction::kHost;
  } else if (window->buttons[kJoinButton].state == kMouseReleased) {
    // An empty address changes just the status line and leaves menuAction as it was.
    if (address.empty()) {
      window->labels[kStatusLabel].text = "type the host's address first";
    } else {
      window->labels[kStatusLabel].text = "joining " + address + "...";
      ctx.menuAction = MenuAction::kJoin;
    }
  }
}

}  // namespace tandem
