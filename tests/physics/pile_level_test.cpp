#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/headless_run.h"
#include "support/pile_level.h"

namespace tandem {
namespace {

// Every "p":[x,y] position of the dump's particles.
std::vector<std::pair<double, double>> ParticlePositions(const std::string& json) {
  std::vector<std::pair<double, double>> positions;
  const size_t start = json.find("\"particles\":[");
  const size_t end = json.find("\"constraints\":[", start);
  size_t at = start;
  const std::string key = "\"p\":[";
  while ((at = json.find(key, at)) != std::string::npos && at < end) {
    at += key.size();
    char* after = nullptr;
    const double x = std::strtod(json.c_str() + at, &after);
    const double y = std::strtod(after + 1, &after);
    positions.push_back({x, y});
  }
  return positions;
}

TEST(PileLevel, BoxesStayInsideTheirContainerAndFinite) {
  support::GameDataCopy data;
  data.Write("levels/pile.lvl", support::PileLevelText(60, 700));
  const std::string dump = (data.Path() / "pile.json").string();
  auto run = support::RunTandem({"--headless", "--level", "levels\\pile.lvl", "--frames", "1500",
                                 "--data", data.Path().string(), "--dump", dump});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string json = data.Read("pile.json");
  EXPECT_EQ(json.find("\"nan\""), std::string::npos);
  EXPECT_EQ(json.find("inf\""), std::string::npos);
  const auto positions = ParticlePositions(json);
  ASSERT_EQ(positions.size(), 62u * 4);
  for (const auto& [x, y] : positions) {
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_GE(x, -1.0);
    EXPECT_LE(x, 701.0);
    // The pile presses the lowest corners up to about a pixel into the floor; how far depends on
    // the random sequence the run draws (seeds 1 to 6 give 0.02 to 1.12).
    EXPECT_LE(y, 1002.0);
  }
}

}  // namespace
}  // namespace tandem
