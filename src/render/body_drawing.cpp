/*
 * Turns physics bodies into stretched images and lightning on the screen. DrawEntity chooses a
 * style from the body's type string; the first matching branch wins, and a body with too few
 * particles for its branch is left out. Types without a style of their own use their registered
 * image, and the rest become a translucent fan. Particles and constraints are counted from 1. The
 * lightning is separate: it works in screen positions and draws from the shared random source.
 */
#include "render/body_drawing.h"

#include <string>

#include "physics/rotate_point.h"
#include "render/draw_primitives.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

// These numbers must match the world image table in image_registry.cpp, for example 48 for
// coloredwall.bmp and 49 for coloredquad.bmp.
constexpr int kPlayer1Image = 0;
constexpr int kPinImage = 2;
constexpr int kDefaultImage = 3;
constexpr int kPlayer2Image = 5;
constexpr int kAquariumImage = 13;
constexpr int kPoisonBoxImage = 16;
constexpr int kWarningImage = 23;
constexpr int kColouredWallOverlay = 48;
constexpr int kColouredQuadOverlay = 49;
constexpr int kFanAlpha = 90;

// The quad of the first four particles; corner k of the image goes to particle k.
QuadCorners BodyQuad(const View& view, const Entity& e) {
  // Reads particles 1 to 4 unchecked, so callers first make sure that particleCount is at least 4.
  return ProjectWorldQuad(view, e.P(1)->p, e.P(2)->p, e.P(3)->p, e.P(4)->p);
}

// Drawn once as it is and once mirrored, so that it shows whichever way the body is turned.
void DrawBothFaces(Platform& platform, const View& view, int image, const QuadCorners& quad) {
  DrawProjectedQuad(platform, view, image, quad, 255);
  DrawProjectedQuad(platform, view, image, quad, 255, true);
}

// Centres the pin image on the first particle. With view.z at 0.5 the scale is 0.5, so an image 20
// wide is drawn 10 wide, starting 5 left of the projected point.
void DrawPin(Platform& platform, const View& view, const Entity& e) {
  const double scale = 1.0 - view.z;
  const int w = platform.ImageWidth(kPinImage);
  const int h = platform.ImageHeight(kPinImage);
  const Vec2 p = ProjectPoint(view, RoundToInt(e.P(1)->p.x), RoundToInt(e.P(1)->p.y));
  platform.DrawImage(kPinImage, RoundToInt(p.x - view.camX - w / 2.0 * scale),
                     RoundToInt(p.y - view.camY - h / 2.0 * scale), RoundToInt(scale * w),
                     RoundToInt(scale * h), 0.0, 250);
}

// Quads from the centre over pairs of rim particles, which covers a wheel whose last particle is
// its hub.
void DrawDefaultFan(Platform& platform, const View& view, const Entity& e) {
  const int m = e.particleCount;
  const Vec2 c = e.center;
  // With m = 9 and the hub last, the loop covers rim particles 2-3-4, 4-5-6 and 6-7-8, and the
  // closing quad covers 8-1-2. The highest index, 2 * i + 2, does not pass m.
  for (int i = 1; i <= (m - 2) / 2; ++i) {
    const QuadCorners quad =
        ProjectWorldQuad(view, c, e.P(2 * i)->p, e.P(2 * i + 1)->p, e.P(2 * i + 2)->p);
    DrawProjectedQuad(platform, view, kDefaultImage, quad, kFanAlpha);
  }
  const QuadCorners closing = ProjectWorldQuad(view, c, e.P(m - 1)->p, e.P(1)->p, e.P(2)->p);
  DrawProjectedQuad(platform, view, kDefaultImage, closing, kFanAlpha);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

void DrawColouredQuad(Platform& platform, const View& view, Random& random, const Entity& entity,
                      int overlay) {
  if (entity.particleCount < 4) return;
  // Drops a five-character prefix: "wall_red" gives "red". The size test keeps substr from
  // throwing on a shorter type.
  const std::string name = entity.type.size() > 5 ? entity.type.substr(5) : std::string();
  const QuadCorners quad = BodyQuad(view, entity);
  DrawProjectedQuad(platform, view, ColorImage(name, random), quad, 255);
  DrawProjectedQuad(platform, view, overlay, quad, 255);
}

void DrawEntity(Platform& platform, const View& view, ImageRegistry& images, Random& random,
                const Entity& entity) {
  // Looked up before the branches because FindImage also sets images.foundAlpha, which the
  // registered-image branch reads below. Another lookup in between would replace that alpha.
  const int image = FindImage(images, entity.type);
  const std::string& type = entity.type;
  const int count = entity.particleCount;
  if (type == "player" || type == "player2") {
    if (count < 4) return;
    DrawBothFaces(platform, view, type == "player" ? kPlayer1Image : kPlayer2Image,
                  BodyQuad(view, entity));
  } else if (type == "pin") {
    if (count < 1) return;
    DrawPin(platform, view, entity);
  } else if (type == "poisonbox") {
    if (count < 4) return;
    const QuadCorners quad = BodyQuad(view, entity);
    DrawProjectedQuad(platform, view, kAquariumImage, quad, 50);
    DrawProjectedQuad(platform, view, kPoisonBoxImage, quad, 150);
  } else if (Contains(type, "wall_")) {
    // Matches "wall_" anywhere in the type and comes before the registry branch, so a custom image
    // named "wall_x" is not used for such a body. Plain "wall" has no underscore and does reach
    // the registry.
    DrawColouredQuad(platform, view, random, entity, kColouredWallOverlay);
  } else if (Contains(type, "quad_")) {
    DrawColouredQuad(platform, view, random, entity, kColouredQuadOverlay);
  } else if (type == "warning") {
    if (count < 3) return;
    // Repeating the third particle collapses the quad's last two corners into one, which makes a
    // triangle.
    const QuadCorners triangle =
        ProjectWorldQuad(view, entity.P(1)->p, entity.P(2)->p, entity.P(3)->p, entity.P(3)->p);
    DrawProjectedQuad(platform, view, kWarningImage, triangle, 255);
  } else if (image >= 0) {
    if (count < 4) return;
    DrawProjectedQuad(platform, view, image, BodyQuad(view, entity), images.foundAlpha);
  } else {
    if (count < 2) return;
    DrawDefaultFan(platform, view, entity);
  }
}

void DrawShockLightning(Platform& platform, const View& view, const World& world, Random& random,
                        const Entity& entity) {
  constexpr int kPoints = 4;
  for (int k = 1; k <= entity.constraintCount; ++k) {
    const Constraint* c = entity.C(k);
    const Vec2 a = ScreenPosition(view, c->p2->p);
    const Vec2 b = ScreenPosition(view, c->p1->p);
    DrawJaggedLine(platform, random, a.x, a.y, b.x, b.y, kPoints, 100, 100, 255);
  }
  bool wet = false;
  for (const WetParticle& w : world.wetParticles) {
    // A wet particle may have lost its particle or parent pointer, so both are tested before the
    // ids are compared.
    if (w.particle != nullptr && w.particle->parent != nullptr &&
        w.particle->parent->id == entity.id) {
      wet = true;
      break;
    }
  }
  // A dry body stops here without using up a random number; a wet one goes on when the roll out of
  // 7 gives 1.
  if (!wet || random(7) != 1) return;
  const int r = random(200);
  const int angle = random(360);
  // The tip is an offset from the origin, r long and turned by the angle; adding it to the centre
  // below places it in the world.
  const Vec2 tip = RotatePoint(0.0, -r, 0.0, 0.0, angle);
  const Vec2 from = ScreenPosition(view, entity.center);
  const Vec2 to = ScreenPosition(view, entity.center + tip);
  DrawJaggedLine(platform, random, from.x, from.y, to.x, to.y, kPoints, 100, 100, 255);
}

}  // namespace tandem
