#pragma once

#include <string>

#include "level/level_reader.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "support/fake_platform.h"

namespace tandem::testing {

// Writes a file below dir by game path ("levels\\a.lvl").
inline void WriteGameFile(const support::TempDir& dir, const std::string& gamePath,
                          const std::string& contents) {
  std::string relative = gamePath;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  dir.Write(relative, contents);
}

// A game on the fake platform, with its files in a temporary directory, and a helper that loads a
// level given as text.
struct LevelFixture {
  support::TempDir dir;
  support::FakePlatform platform{dir.Path()};
  Game game{platform, 1};

  void WriteFile(const std::string& gamePath, const std::string& contents) {
    WriteGameFile(dir, gamePath, contents);
  }
  bool LoadText(const std::string& text, const std::string& path = "levels\\test.lvl") {
    WriteFile(path, text);
    return LoadLevel(game, path);
  }
};

// Lines of a player box: entity, four particles, four outline edges and two world-owned braces.
// ids: entity entityId, particles firstParticle..firstParticle+3.
inline std::string PlayerBoxLines(const std::string& type, int entityId, int firstParticle, int x,
                                  int y) {
  const int p[4] = {firstParticle, firstParticle + 1, firstParticle + 2, firstParticle + 3};
  const int xs[4] = {x, x + 50, x + 50, x};
  const int ys[4] = {y, y, y + 50, y + 50};
  std::string text = "Entity(1.000000,1.000000," + std::to_string(entityId) + "," + type + ")\r\n";
  for (int k = 0; k < 4; ++k) {
    text += "Particle(" + std::to_string(xs[k]) + "," + std::to_string(ys[k]) + "," +
            std::to_string(xs[k]) + "," + std::to_string(ys[k]) + ",0.000000,1.000000," +
            std::to_string(p[k]) + "," + std::to_string(entityId) + ",0)\r\n";
  }
  const int edges[6][2] = {{3, 2}, {2, 1}, {1, 0}, {0, 3}, {1, 3}, {2, 0}};
  for (int k = 0; k < 6; ++k) {
    text += "Constraint(" + std::to_string(p[edges[k][0]]) + "," + std::to_string(p[edges[k][1]]) +
            ",1.000000,50.000000,0," + (k < 4 ? std::to_string(entityId) : std::string("1")) +
            ")\r\n";
  }
  return text;
}

}  // namespace tandem::testing
