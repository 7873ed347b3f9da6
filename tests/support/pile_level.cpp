/*
 * Builds a level as text, with no file or physics involved. A builder hands out running ids and
 * appends each box to separate entity, particle and constraint strings. The caller then joins
 * those strings section by section, because one box contributes lines to all three.
 */
#include "support/pile_level.h"

#include <vector>

namespace tandem::support {

namespace {

struct Builder {
  // Entity ids start at 2 because the diagonals below name entity 1, which gets no line here, as
  // their parent.
  std::string entities, particles, constraints;
  int nextEntity = 2, nextParticle = 1, nextConstraint = 1;

  void Box(int x, int y, const char* type) {
    const int entity = nextEntity++;
    entities += "Entity(1.000000,1.000000," + std::to_string(entity) + "," + type + ")\r\n";
    // Corners run clockwise from the top left, as y grows downwards; the links below rely on this
    // order.
    const int corners[4][2] = {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}};
    const int first = nextParticle;
    for (const auto& c : corners) {
      particles += "Particle(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
                   std::to_string(c[0]) + "," + std::to_string(c[1]) + ",0.000000,1.000000," +
                   std::to_string(nextParticle++) + "," + std::to_string(entity) + ",0)\r\n";
    }
    auto link = [&](int a, int b, int parent, const char* length) {
      constraints += "Constraint(" + std::to_string(first + a) + "," + std::to_string(first + b) +
                     ",1.000000," + length + "," + std::to_string(nextConstraint++) + "," +
                     std::to_string(parent) + ")\r\n";
    };
    // Four sides belong to the box itself. The diagonals brace it against shearing, at 50 *
    // sqrt(2) = 70.710678.
    link(3, 2, entity, "50.000000");
    link(2, 1, entity, "50.000000");
    link(1, 0, entity, "50.000000");
    link(0, 3, entity, "50.000000");
    link(1, 3, 1, "70.710678");
    link(2, 0, 1, "70.710678");
  }
};

}  // namespace

std::string PileLevelText(int boxes, int width) {
  Builder b;
  b.Box(100, 900, "player");
  b.Box(200, 900, "player2");
  // With boxes to place, width must be at least 160, or columns is 0 and divides below. A width of
  // 1000 gives 15 columns, the last spanning x = 890 to 940.
  const int columns = (width - 100) / 60;
  for (int k = 0; k < boxes; ++k) {
    const int column = k % columns;
    const int row = k / columns;
    b.Box(50 + column * 60, 800 - row * 60, k % 2 ? "box2" : "box");
  }
  std::string text;
  text += "\r\nENTITY(e\\m,e\\f,e\\id,e\\type)\r\n" + b.entities;
  text += "\r\nPARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,p\\type)\r\n" +
          b.particles;
  text += "\r\nCONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)\r\n" + b.constraints;
  text += "\r\nHALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)\r\n";
  text += "HalfSpace(0,1000,1.000000,0.000000,gray)\r\n";
  text += "HalfSpace(0,0,0.000000,1.000000,gray)\r\n";
  text += "HalfSpace(" + std::to_string(width) + ",0,0.000000,-1.000000,gray)\r\n";
  text += "\r\n--CAMERA--\r\nCam(0,0,0.000000)\r\n";
  return text;
}

}  // namespace tandem::support
