/*
 * Checks that the network window turns a released button into a menu action and a status text.
 * NetworkFixture opens the window with an address and makes it active; Release then marks a button
 * as let go and runs the update.
 */
#include "frontend/network_window.h"

#include <gtest/gtest.h>

#include "gui/menu_fixture.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

// The network window made active, with one of its buttons let go over it.
struct NetworkFixture : MenuFixture {
  explicit NetworkFixture(const std::string& address) {
    OpenNetworkWindow(FrontendOf(game), address, "host, or type the host's address and join");
    // Opening does not have to activate the window, and the update ignores its buttons while
    // another window is active.
    game.sim.gui.activeWindow = &game.sim.gui.windows.back();
  }
  Window& NetworkWindow() { return *FindWindowByTitle(game.sim.gui, kNetworkTitle); }
  void Release(size_t button) {
    // Button 0 hosts and button 1 joins.
    NetworkWindow().buttons.at(button).state = kMouseReleased;
    UpdateNetworkWindow(FrontendOf(game));
  }
};

TEST(NetworkWindow, HostAndJoinLeaveTheirActionAndSayWhatHappens) {
  struct Case {
    const char* address;
    size_t button;
    MenuAction action;
    const char* status;
  } cases[] = {{"", 0, MenuAction::kHost, "hosting..."},
               {"example.org:4001", 1, MenuAction::kJoin, "joining example.org:4001..."},
               {"", 1, MenuAction::kNone, "type the host's address first"}};
  // Hosting works without an address. Joining without one leaves no action and asks for the
  // address in the status line, label 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    NetworkFixture f(c.address);
    f.Release(c.button);
    EXPECT_EQ(f.game.sim.progress.menuAction, c.action);
    EXPECT_EQ(f.NetworkWindow().labels.at(2).text, c.status);
    EXPECT_EQ(NetworkAddress(f.game.sim.gui), c.address);
  }
}

TEST(NetworkWindow, NothingHappensWhileAnotherWindowIsActive) {
  NetworkFixture f("host.example");
  CreateWindow(f.game.sim.gui, 10, 10, 100, 100, "other");
  f.game.sim.gui.activeWindow = &f.game.sim.gui.windows.back();
  // The join button is released with an address in place, so the other window having the focus is
  // all that holds the action back.
  f.NetworkWindow().buttons.at(1).state = kMouseReleased;
  UpdateNetworkWindow(FrontendOf(f.game));
  EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kNone);
  EXPECT_EQ(NetworkAddress(f.game.sim.gui), "host.example");
}

}  // namespace
}  // namespace tandem
