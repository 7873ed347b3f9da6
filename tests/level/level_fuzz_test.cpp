/*
 * Feeds the level reader random bytes, random lines of level keywords, damaged copies of the
 * shipped levels and a few huge inputs, and checks that loading succeeds and leaves a consistent
 * world. Mutator makes the random texts, and FeedReader takes each text through loading, checking
 * and saving. A test uses one LevelFixture for all its inputs, so each load also has to replace
 * what the one before it left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "level/level_test_support.h"
#include "level/level_writer.h"
#include "level/player_lookup.h"
#include "shell/contexts.h"
#include "support/build_paths.h"

namespace tandem {
namespace {

using testing::LevelFixture;

// Field texts that have broken readers before: extremes, non-numbers, separators.
const char* const kFieldPool[] = {
    "0", "1", "2", "3", "5", "17", "-1", "-7", "2147483647", "-2147483648", "99999999999999999999",
    "1e39", "-1e39", "nan", "inf", "-0.0", "0.1", "3.5", "1e-45", "0x1p3", "", " ", "player",
    "player2", "green", "red", "blue", "purple", "box", "Light", "Entity", "(", ")(", "cam", "\t9",
    "1000000", "-99999",
};

const char* const kKeywords[] = {
    "Entity", "Particle", "Constraint", "HalfSpace", "WaterSpace", "LiquidBox", "Region", "Light",
    "NewTrigger", "triggerconditiontype", "Event", "Condition", "Action", "loadtrigger",
    "Cam", "Marker", "Portal", "--CAMERA--", "ENTITY", "nothing",
};

// Makes the random texts from a single random stream. Every helper draws from it, so adding,
// removing or moving a draw changes the texts of all later rounds, even with the same seed.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  // Gives 0 to n - 1. n must be above 0, because the modulo is undefined otherwise; callers add 1
  // to a size that may be 0 or check for empty first.
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  std::string Field() {
    // A quarter of the fields are integers from -5 to 34, small enough to hit the number of an
    // existing record as well as to miss it.
    if (Below(4) == 0) return std::to_string(Below(40) - 5);
    return kFieldPool[Below(static_cast<int>(std::size(kFieldPool)))];
  }

  std::string Bytes(int length) {
    std::string bytes;
    // Zero bytes and line ends can occur too, so the result must be handled by its length and may
    // span several lines.
    for (int k = 0; k < length; ++k) bytes.push_back(static_cast<char>(Below(256)));
    return bytes;
  }

  // A line built from a keyword and fields from the pool, sometimes malformed.
  std::string SoupLine() {
    std::string line = kKeywords[Below(static_cast<int>(std::size(kKeywords)))];
    if (Below(10) == 0) return line;
    line += "(";
    // One line in ten gets 25 fields, the others 0 to 9.
    const int fields = Below(10) == 0 ? 25 : Below(10);
    for (int k = 0; k < fields; ++k) line += (k > 0 ? "," : "") + Field();
    // The two draws are independent, so a line can lack its closing parenthesis, have one, or have
    // a second one with text behind it.
    if (Below(8) != 0) line += ")";
    if (Below(6) == 0) line += ")" + Field();
    return line;
  }

  std::string Soup() {
    std::string text;
    const int lines = Below(80);
    for (int k = 0; k < lines; ++k) text += SoupLine() + (Below(3) == 0 ? "\n" : "\r\n");
    return text;
  }

  std::string Mutate(const std::string& level) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : level) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line.push_back(c);
      }
    }
    const int edits = 1 + Below(12);
    // Erasing can remove the last line, so emptiness is tested before each edit; Below(0) would
    // divide by zero.
    for (int k = 0; k < edits && !lines.empty(); ++k) {
      // Changing the vector can invalidate this reference, so the cases that add or erase lines do
      // not use it.
      std::string& target = lines[Below(static_cast<int>(lines.size()))];
      switch (Below(9)) {
        case 0: lines.erase(lines.begin() + Below(static_cast<int>(lines.size()))); break;
        case 1: lines.push_back(lines[Below(static_cast<int>(lines.size()))]); break;
        case 2: std::swap(target, lines[Below(static_cast<int>(lines.size()))]); break;
        case 3: target.insert(Below(static_cast<int>(target.size()) + 1), Field()); break;
        case 4:
          target.insert(Below(static_cast<int>(target.size()) + 1), Bytes(1 + Below(4)));
          break;
        case 5: target.resize(Below(static_cast<int>(target.size()) + 1)); break;
        case 6:
          lines.insert(lines.begin() + Below(static_cast<int>(lines.size())), SoupLine());
          break;
        case 7: {
          // Replace one field between separators.
          const size_t comma = target.find(',', Below(static_cast<int>(target.size()) + 1));
          // The search starts at a random position, and with no comma from there on the line stays
          // as it is. Otherwise the fields behind the comma move one place on: with the field 5,
          // "1,2" becomes "1,5,2".
          if (comma != std::string::npos) target.insert(comma + 1, Field() + ",");
          break;
        }
        default:
          // Flipping this bit changes the case of an ASCII letter, such as E to e, and turns
          // punctuation and digits into control characters.
          if (!target.empty()) target[Below(static_cast<int>(target.size()))] ^= 0x20;
          break;
      }
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  }

 private:
  std::mt19937 random_;
};

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> levels;
  const auto root = support::SourceDir() / "data" / "levels";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".lvl") continue;
    // Binary mode keeps the line ends as they are in the file on every platform.
    std::ifstream in(entry.path(), std::ios::binary);
    levels.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return levels;
}

// What every load must leave: counts within the tables and no record pointing at nothing.
void ExpectConsistent(Game& game, const std::string& label) {
  World& world = game.sim.world;
  // The counts come first because the loops below use them as indexes. Records are numbered from
  // 1, so the count itself is the last index.
  ASSERT_LE(world.particleCount, kMaxParticles) << label;
  ASSERT_LE(world.constraintCount, kMaxConstraints) << label;
  ASSERT_LE(world.entityCount, kMaxEntities) << label;
  ASSERT_LE(world.liquidBoxCount, kMaxLiquidBoxes) << label;
  for (int k = 1; k <= world.particleCount; ++k) {
    ASSERT_NE(world.particles[k].parent, nullptr) << label;
  }
  for (int k = 1; k <= world.constraintCount; ++k) {
    ASSERT_NE(world.constraints[k].p1, nullptr) << label;
    ASSERT_NE(world.constraints[k].p2, nullptr) << label;
    ASSERT_NE(world.constraints[k].parent, nullptr) << label;
  }
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    ASSERT_LE(e.particleCount, kMaxEntityRefs) << label;
    ASSERT_LE(e.constraintCount, kMaxEntityRefs) << label;
    // The vector may be longer than the count but not shorter, or a walk up to the count would
    // read past its end.
    ASSERT_GE(static_cast<int>(e.particles.size()), e.particleCount) << label;
  }
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    ASSERT_LE(world.liquidBoxes[k].count, kMaxLiquidParticles) << label;
    ASSERT_NE(world.liquidBoxes[k].container, nullptr) << label;
  }
  for (const Light& light : game.sim.level.lights) ASSERT_NE(light.parent, nullptr) << label;
  for (const Marker& marker : game.sim.level.markers) ASSERT_NE(marker.entity, nullptr) << label;
}

// Loads the text, checks it, saves it, and checks that saving is stable from the second
// generation on (the first save may still carry a text that the next load reads as another kind
// of line, such as a half-space type "Particle" taken over from an earlier line).
void FeedReader(LevelFixture& fixture, const std::string& text, const std::string& label,
                int* builtWorlds = nullptr) {
  Game& game = fixture.game;
  ASSERT_TRUE(fixture.LoadText(text, "levels\\fuzz.lvl")) << label;
  ExpectConsistent(game, label);
  if (builtWorlds != nullptr && game.sim.world.entityCount > 0 &&
      game.sim.world.constraintCount > 0) {
    ++*builtWorlds;
  }
  const std::string first = LevelText(LevelSourceOf(game));
  ASSERT_TRUE(fixture.LoadText(first, "levels\\fuzz.lvl")) << label;
  const std::string second = LevelText(LevelSourceOf(game));
  ASSERT_TRUE(fixture.LoadText(second, "levels\\fuzz.lvl")) << label;
  ExpectConsistent(game, label);
  EXPECT_EQ(LevelText(LevelSourceOf(game)), second) << label;
  // A damaged level may have no player, which is fine; only a player that was found must have its
  // grab set. The second lookup just has to survive whatever world was built.
  if (FindPlayer1(game.sim.world, game.sim.players[0])) {
    ASSERT_NE(game.sim.players[0].grab, nullptr) << label;
  }
  FindPlayer2(game.sim.world, game.sim.players[1]);
  // Both lists would otherwise keep growing over thousands of loads.
  fixture.platform.boxes.clear();
  game.sim.board.messages.clear();
}

TEST(LevelFuzz, RandomAndMutatedFilesNeverBreakTheReader) {
  LevelFixture fixture;
  fixture.WriteFile("trig.txt", "NewTrigger\r\nEvent(levelstart())\r\nAction(x(Light,1,2,3))\r\n");
  const std::vector<std::string> shipped = ShippedLevels();
  ASSERT_FALSE(shipped.empty());
  Mutator mutator(20240611);
  const int rounds = 3000;
  // The bar at the end is 3000 * 4 / 10 = 1200 worlds. Rounds with remainder 2 or 3 mutate a
  // shipped level, which makes 1500, so if only those built worlds, more than four in five would
  // have to.
  int builtWorlds = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::string label = "round " + std::to_string(round);
    std::string text;
    switch (round % 4) {
      case 0: text = mutator.Bytes(mutator.Below(1500)); break;
      case 1: text = mutator.Soup(); break;
      default:
        text = mutator.Mutate(shipped[mutator.Below(static_cast<int>(shipped.size()))]);
        break;
    }
    // This names the file written above, so that about one round in twenty also reads triggers
    // from a second file.
    if (mutator.Below(20) == 0) text += "loadtrigger(trig.txt)\r\n";
    FeedReader(fixture, text, label, &builtWorlds);
    // A failed ASSERT inside FeedReader or ExpectConsistent returns from that function only, so
    // the loop has to ask for it here. The whole input is printed because it exists nowhere else.
    if (::testing::Test::HasFatalFailure()) {
      ADD_FAILURE() << "input of " << label << ":\n" << text;
      return;
    }
  }
  // The mutated levels (half the rounds) mostly still build bodies, so the reader is exercised
  // well past its first lines.
  EXPECT_GT(builtWorlds, rounds * 4 / 10);
}

TEST(LevelFuzz, HugeLinesAndManyMissingParticles) {
  LevelFixture fixture;
  const std::string megabyte(1 << 20, 'x');
  std::string commas(1 << 20, ',');
  std::string missing;
  // Only particle 1 exists in the inputs that use this text, so the numbers 100 to 3099 all point
  // at nothing.
  for (int k = 0; k < 3000; ++k)
    missing += "Constraint(" + std::to_string(100 + k) + ",1,1,1,1,1)\n";
  const std::string inputs[] = {
      "Entity(1,1,2," + megabyte + ")\r\nRegion(0,0,1,1,2," + megabyte + ")\r\n",
      "Entity(" + commas + ")\r\nParticle" + commas + "\r\n",
      "NewTrigger\r\nAction(" + megabyte + ")\r\nEvent(" + megabyte + "\r\n",
      std::string(1 << 20, '('),
      "Particle(0,0,0,0,0,0,1,1,0)\n" + missing,
  };
  // The label is cut to 40 characters so that a failure message does not carry a megabyte of text.
  for (const std::string& text : inputs) FeedReader(fixture, text, text.substr(0, 40));

  // Loaded once more without FeedReader, which clears the boxes before they could be counted. Each
  // of the 3000 constraints must report one box, and none may be kept.
  ASSERT_TRUE(fixture.LoadText("Particle(0,0,0,0,0,0,1,1,0)\n" + missing));
  EXPECT_EQ(fixture.platform.boxes.size(), 3000u);
  EXPECT_EQ(fixture.game.sim.world.constraintCount, 0);
}

}  // namespace
}  // namespace tandem
