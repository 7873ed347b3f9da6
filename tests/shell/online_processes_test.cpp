// Two real games over ENet on 127.0.0.1: a headless host and a headless guest, each with its own
// input script and data folder, play a bounded run that stops by itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/build_paths.h"
#include "support/fake_platform.h"
#include "support/online_match.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each side runs right, jumps now and then and shocks, with its own player-1 keys.
std::string Script(int offset) {
  std::string text;
  for (int frame = 10 + offset; frame < 900; frame += 60) {
    text += std::to_string(frame) + " key down 205\n";
    text += std::to_string(frame + 25) + " key up 205\n";
    text += std::to_string(frame + 30) + " key tap 200\n";
    text += std::to_string(frame + 40) + " key down 203\n";
    text += std::to_string(frame + 55) + " key up 203\n";
  }
  return text;
}

TEST(OnlineProcesses, AHostAndAGuestOverEnetEndWithEqualDumps) {
  support::TempDir host, guest, work;
  support::CopyGameData(host.Path());
  support::CopyGameData(guest.Path());
  work.Write("host.txt", Script(0));
  work.Write("guest.txt", Script(17));
  const std::string port = std::to_string(20000 + getpid() % 20000);
  const std::string binary = Quote(support::TandemBinary().string());
  const std::filesystem::path dir = work.Path();
  // Each side is bounded by the frames it plays, and by timeout should the other never come.
  const std::string common = " --headless --frames 600 --delay 2";
  const std::string hostCommand =
      "timeout 120 " + binary + common + " --host " + port + " --bind 127.0.0.1 --level " +
      Quote("levels\\world_1.lvl") + " --data " + Quote(host.Path().string()) + " --input " +
      Quote((dir / "host.txt").string()) + " --dump " + Quote((dir / "host.json").string());
  const std::string guestCommand =
      "timeout 120 " + binary + common + " --join 127.0.0.1:" + port + " --data " +
      Quote(guest.Path().string()) + " --input " + Quote((dir / "guest.txt").string()) +
      " --dump " + Quote((dir / "guest.json").string());
  const std::string both = "(" + hostCommand + " > " + Quote((dir / "host.log").string()) +
                           " 2>&1; echo $? > " + Quote((dir / "host.rc").string()) + ") & sleep 0.3; (" +
                           guestCommand + " > " + Quote((dir / "guest.log").string()) +
                           " 2>&1; echo $? > " + Quote((dir / "guest.rc").string()) + "); wait";
  work.Write("both.sh", both + "\n");
  ASSERT_EQ(std::system(("sh " + Quote((dir / "both.sh").string())).c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "host.rc"), "0\n") << ReadFile(dir / "host.log");
  EXPECT_EQ(ReadFile(dir / "guest.rc"), "0\n") << ReadFile(dir / "guest.log");

  DumpJson hostDump = support::ReadDump(dir / "host.json");
  DumpJson guestDump = support::ReadDump(dir / "guest.json");
  ASSERT_TRUE(hostDump.is_object() && guestDump.is_object());
  EXPECT_EQ(hostDump["online"]["role"], "host");
  EXPECT_EQ(guestDump["online"]["role"], "guest");
  for (DumpJson* dump : {&hostDump, &guestDump}) {
    EXPECT_EQ((*dump)["online"]["finished"], true);
    EXPECT_EQ((*dump)["online"]["frame"], 600);
  }
  EXPECT_EQ(hostDump["online"]["lastConfirmedHash"], guestDump["online"]["lastConfirmedHash"]);
  // The two machines' own counters differ; the game they played does not.
  for (const char* own : {"online", "frame", "fps", "frameCounter", "lastTick"}) {
    hostDump.erase(own);
    guestDump.erase(own);
  }
  EXPECT_GT(hostDump["world"]["particleCount"].get<int>(), 0);
  for (const auto& [key, value] : hostDump.items()) {
    EXPECT_EQ(value, guestDump[key]) << "the dumps differ in " << key;
  }
}

}  // namespace
}  // namespace tandem
