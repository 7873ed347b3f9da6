#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"
#include "support/pile_level.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

TEST(PileLevel, BoxesStayInsideTheirContainerAndFinite) {
  support::GameDataCopy data;
  data.Write("levels/pile.lvl", support::PileLevelText(60, 700));
  const std::string dump = (data.Path() / "pile.json").string();
  auto run = support::RunTandem({"--headless", "--level", "levels\\pile.lvl", "--frames", "1500",
                                 "--data", data.Path().string(), "--dump", dump});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const DumpJson state = support::ReadDump(data.Path() / "pile.json");
  EXPECT_FALSE(support::HasNonFinite(state));
  const DumpJson& particles = state["world"]["particles"];
  ASSERT_EQ(particles.size(), 62u * 4);
  for (const DumpJson& particle : particles) {
    ASSERT_TRUE(particle["p"][0].is_number() && particle["p"][1].is_number()) << particle.dump();
    const double x = particle["p"][0].get<double>(), y = particle["p"][1].get<double>();
    EXPECT_GE(x, -1.0);
    EXPECT_LE(x, 701.0);
    // The pile presses the lowest corners up to about a pixel into the floor; how far depends on
    // the random sequence the run draws (seeds 1 to 6 give 0.02 to 1.12).
    EXPECT_LE(y, 1002.0);
  }
}

}  // namespace
}  // namespace tandem
