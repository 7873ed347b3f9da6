/*
 * Paints the textures and sprites of the game world in code and appends them, with their file
 * names, to a list of generated images. Each painter makes its own canvas, fills it from functions
 * of the pixel position and returns it. Later steps in a painter draw over earlier ones, so their
 * order matters: base material first, then shading, then rivets, eyes or labels. Wood, steel,
 * rivets and the bevelled rim are shared helpers, and fixed seeds passed to the noise functions
 * give each material its own pattern.
 */
#include <cmath>
#include <string>

#include "asset_set.h"

namespace tandem {

namespace {

// Clamps the channels, which scaling and noise can push outside 0..1, and sets alpha to 1 whatever
// it was.
Rgba Opaque(Rgba c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1}; }

// Wood with grain running along x; tone 0..1 picks lighter or darker boards.
Rgba Wood(float x, float y, uint32_t seed, float tone) {
  float warp = Fbm(x / 16, y / 16, 8, 3, seed) * 6;
  // The sine runs over y, so the light and dark lines lie along x, one about every 4.8 pixels (2
  // pi / 1.3). Callers that want upright grain pass x and y swapped.
  float grain = 0.5f + 0.5f * std::sin((y + warp) * 1.3f + Noise(x / 6, y / 3, 64, seed + 7) * 2);
  float fine = Noise(x / 1.5f, y / 0.7f, 256, seed + 3) * 0.05f;
  Rgba light = MakeRgb(196, 146, 88), dark = MakeRgb(138, 92, 50);
  Rgba c = Mix(dark, light, 0.35f + 0.45f * grain * grain + fine);
  // A tone of 0.5 leaves the colour as it is; 0 scales it by 0.85 and 1 by 1.15.
  return Opaque(Scaled(c, 0.85f + 0.3f * tone));
}

Rgba Steel(float x, float y, uint32_t seed) {
  float n = Fbm(x / 12, y / 12, 16, 4, seed);
  // The noise changes much faster along y than along x, which draws it out into horizontal brush
  // marks.
  float brushed = Noise(x / 8, y * 1.5f, 64, seed + 5) * 0.04f;
  Rgba c = Mix(MakeRgb(92, 108, 124), MakeRgb(140, 156, 172), 0.5f + n * 0.6f + brushed);
  // Rust starts where the noise passes 0.25 and is full from 0.55; even there it makes up only 45
  // percent of the colour.
  float rust = SmoothStep(0.25f, 0.55f, Fbm(x / 10, y / 10, 16, 3, seed + 9));
  return Opaque(Mix(c, MakeRgb(140, 88, 52), rust * 0.45f));
}

// Draws a rivet head centred on x, y in three layers: a shadow shifted right and down, the head,
// then a highlight shifted left and up. The shadow's box has a wider margin than the head's
// because of that shift.
void Rivet(Canvas& c, float x, float y, float r) {
  c.Cover(static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 2),
          static_cast<int>(y + r + 2), MakeRgb(30, 30, 34, 0.5f),
          [&](float px, float py) { return Coverage(DistCircle(px, py, x + 0.7f, y + 0.9f, r)); });
  c.Cover(static_cast<int>(x - r - 1), static_cast<int>(y - r - 1), static_cast<int>(x + r + 1),
          static_cast<int>(y + r + 1), MakeRgb(200, 205, 210), [&](float px, float py) {
            return Coverage(DistCircle(px, py, x, y, r));
          });
  c.Cover(static_cast<int>(x - r), static_cast<int>(y - r), static_cast<int>(x + r), static_cast<int>(y + r),
          MakeRgb(255, 255, 255, 0.8f),
          [&](float px, float py) { return Coverage(DistCircle(px, py, x - r * 0.35f, y - r * 0.35f, r * 0.35f)); });
}

Canvas Crate() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    // Four planks of 16 pixels. The plank number also changes the seed, the grain offset and the
    // tone, so that neighbours do not look alike.
    int plank = static_cast<int>(y / 64 * 4);
    Rgba w = Wood(x, y + plank * 13.0f, 11 + plank, 0.4f + 0.2f * (plank % 2));
    float gap = std::fabs(std::fmod(y, 16.0f));
    if (gap < 1.0f || gap > 15.5f) w = Scaled(w, 0.45f);
    return w;
  });
  // Frame boards and the diagonal brace, slightly lighter than the planks.
  auto frame = [](float x, float y) {
    return x < 8 || x > 56 || y < 8 || y > 56;
  };
  // Dividing by the square root of 2 gives the distance to the diagonal, so the brace is 10 pixels
  // wide. Its ends reach under the 8 pixel frame, which is tested first.
  auto brace = [](float x, float y) { return std::fabs((x - y)) / 1.4142f < 5.0f && x > 6 && x < 58; };
  // The boards get a canvas of their own so that their shading does not darken the planks.
  Canvas boards(64, 64);
  boards.Paint([&](float x, float y) {
    if (!frame(x, y) && !brace(x, y)) return Rgba{};
    // The corners count as part of the top and bottom boards; only the side boards between them
    // get upright grain.
    bool vertical = frame(x, y) && (x < 8 || x > 56) && !(y < 8 || y > 56);
    Rgba w = vertical ? Wood(y, x, 31, 0.9f) : Wood(x, y, 37, 0.9f);
    return w;
  });
  boards.Shade([&](float x, float y) {
    if (frame(x, y)) {
      float d = std::min(std::min(x, 64 - x), std::min(y, 64 - y));
      float inner = std::min(std::min(std::fabs(x - 8), std::fabs(x - 56)), std::min(std::fabs(y - 8), std::fabs(y - 56)));
      if (d < 1.5f) return 0.55f;
      // The limits on x and y keep the dark line on the inner edge of the frame. Without them the
      // lines at 8 and 56 would run on through the corners to the rim.
      if (inner < 1.0f && x > 7 && x < 57 && y > 7 && y < 57) return 0.6f;
      return 1.0f;
    }
    // Distance to the nearer long edge of the brace, which gets a dark outline.
    float e = std::fabs(std::fabs(x - y) / 1.4142f - 5.0f);
    return e < 0.9f ? 0.6f : 1.0f;
  });
  c.Stamp(boards, 0, 0);
  for (float px : {4.0f, 60.0f})
    for (float py : {4.0f, 60.0f}) Rivet(c, px, py, 1.6f);
  return c;
}

Canvas SteelCrate() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) { return Steel(x, y, 51); });
  // Embossed cross and border plates.
  c.Shade([](float x, float y) {
    float d1 = std::fabs(x - y) / 1.4142f, d2 = std::fabs(x + y - 64) / 1.4142f;
    float k = 1.0f;
    if (d1 < 3.5f || d2 < 3.5f) k *= 1.12f;
    // One side of each raised bar is dark and the other bright, which makes it look embossed. The
    // limits on x stop the effect short of the border plates.
    if (std::fabs(d1 - 3.5f) < 0.8f && x > 10 && x < 54) k *= (x > y ? 0.7f : 1.25f);
    if (std::fabs(d2 - 3.5f) < 0.8f && x > 10 && x < 54) k *= (x + y > 64 ? 0.7f : 1.25f);
    float border = std::min(std::min(x, 64 - x), std::min(y, 64 - y));
    if (border < 7) k *= 0.9f;
    if (std::fabs(border - 7) < 0.8f) k *= 0.65f;
    return k;
  });
  Bevel(c, 2.5f, 0.35f);
  for (int i = 0; i < 4; ++i) {
    // Puts the rivets at 10, 24.67, 39.34 and 54.01, evenly spread along each side. They follow
    // the bevel so that it does not shade them.
    float t = 10 + i * 14.67f;
    Rivet(c, t, 3.5f, 1.4f);
    Rivet(c, t, 60.5f, 1.4f);
    Rivet(c, 3.5f, t, 1.4f);
    Rivet(c, 60.5f, t, 1.4f);
  }
  return c;
}

// Brick layout shared by the wall and its colourable overlay: returns the brick id, and the
// distance to the nearest mortar line in dist.
int BrickAt(float x, float y, float& dist, float& dx, float& dy) {
  const float bw = 64, bh = 32;
  int row = static_cast<int>(std::floor(y / bh));
  float ox = (row % 2) * bw / 2;
  // Odd rows are shifted by half a brick. Wrapping at 128 joins the half brick at the right edge
  // of the image to the one at the left, with the same id, so the wall repeats without a break.
  float xx = std::fmod(x + ox, 128.0f);
  int col = static_cast<int>(std::floor(xx / bw));
  float lx = xx - col * bw, ly = y - row * bh;
  dx = lx < bw / 2 ? lx : lx - bw;
  dy = ly < bh / 2 ? ly : ly - bh;
  dist = std::min(std::min(lx, bw - lx), std::min(ly, bh - ly));
  return row * 7 + col;
}

Canvas StoneWall() {
  Canvas c(128, 128);
  c.Paint([](float x, float y) {
    float dist, dx, dy;
    int brick = BrickAt(x, y, dist, dx, dy);
    // Hashing the brick id rather than the position gives the whole brick one tone.
    float tone = Hash01(brick, 3, 77) * 0.25f;
    float n = Fbm(x / 16, y / 16, 8, 4, 71);
    Rgba stone = Mix(MakeRgb(104, 100, 96), MakeRgb(150, 144, 134), 0.45f + tone + n * 0.5f);
    float pits = Noise(x / 2.5f, y / 2.5f, 51, 73);
    if (pits > 0.55f) stone = Scaled(stone, 0.82f);
    if (dist < 1.6f) return Opaque(MakeRgb(52, 48, 46));
    float k = 1.0f;
    // Between the mortar and 3.5 pixels the brick has a bevel, bright if its nearest edge is the
    // left or top one and dark otherwise: dx = 2 with dist = 2 gives 1.2, dx = -2 gives 0.75. The
    // 0.01 allows for rounding.
    if (dist < 3.5f) k = (dx > 0 && std::fabs(dx) <= dist + 0.01f) || (dy > 0 && std::fabs(dy) <= dist + 0.01f) ? 1.2f : 0.75f;
    return Opaque(Scaled(stone, k));
  });
  return c;
}

// Uses only black and white with partial alpha, so the colour underneath shows through. The limits
// 1.6 and 3.5 match those of the stone wall; change them together to keep both brick patterns
// alike.
Canvas ColouredWallOverlay() {
  Canvas c(128, 128);
  c.Paint([](float x, float y) {
    float dist, dx, dy;
    BrickAt(x, y, dist, dx, dy);
    if (dist < 1.6f) return MakeRgb(0, 0, 0, 0.6f);
    float n = Fbm(x / 16, y / 16, 8, 4, 91);
    if (dist < 3.5f) {
      bool lit = (dx > 0 && std::fabs(dx) <= dist + 0.01f) || (dy > 0 && std::fabs(dy) <= dist + 0.01f);
      return lit ? MakeRgb(255, 255, 255, 0.3f) : MakeRgb(0, 0, 0, 0.3f);
    }
    return n > 0 ? MakeRgb(255, 255, 255, n * 0.25f) : MakeRgb(0, 0, 0, -n * 0.3f);
  });
  return c;
}

Canvas ColouredQuadOverlay() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float n = Fbm(x / 8, y / 8, 8, 3, 95);
    return n > 0 ? MakeRgb(255, 255, 255, n * 0.2f) : MakeRgb(0, 0, 0, -n * 0.25f);
  });
  // The second pass replaces only a 4 pixel rim and hands the other pixels back unchanged. Each
  // pixel reads just itself, so the order in which they are visited does not matter.
  c.Paint([&c](float x, float y) {
    Rgba p = c.At(static_cast<int>(x), static_cast<int>(y));
    float top = std::min(x, y), bottom = std::min(64 - x, 64 - y);
    if (top < 4 && top <= bottom) return MakeRgb(255, 255, 255, 0.4f);
    if (bottom < 4) return MakeRgb(0, 0, 0, 0.4f);
    return p;
  });
  for (float px : {9.0f, 55.0f})
    for (float py : {9.0f, 55.0f}) Rivet(c, px, py, 2.0f);
  return c;
}

// The white cover fixes the rounded outline and its soft alpha. The paint step then replaces the
// colour but keeps that alpha, and the face is drawn on top.
Canvas Player(Rgba body, Rgba dark, bool second) {
  Canvas c(64, 64);
  auto inside = [](float x, float y) { return DistRoundBox(x, y, 0.5f, 0.5f, 63.5f, 63.5f, 10); };
  c.CoverAll({1, 1, 1, 1}, [&](float x, float y) { return Coverage(inside(x, y)); });
  c.Paint([&](float x, float y) {
    Rgba p = c.At(static_cast<int>(x), static_cast<int>(y));
    float d = inside(x, y);
    float g = 1.12f - y / 64 * 0.3f + Fbm(x / 10, y / 10, 8, 3, second ? 23 : 21) * 0.08f;
    Rgba col = Scaled(body, g);
    // d is negative inside the shape, so the outermost 3 pixels become the dark rim. The next 2.5
    // are lightened on the upper left half only.
    if (d > -3.0f) col = dark;
    else if (d > -5.5f && x + y < 64) col = Mix(col, MakeRgb(255, 255, 255), 0.25f);
    return Rgba{Clamp01(col.r), Clamp01(col.g), Clamp01(col.b), p.a};
  });
  // Eyes: white with dark pupils looking slightly ahead.
  for (float ex : {21.0f, 43.0f}) {
    c.CoverAll(MakeRgb(250, 250, 245), [&](float x, float y) {
      return Coverage(second ? DistRoundBox(x, y, ex - 6.5f, 18, ex + 6.5f, 32, 5) : DistCircle(x, y, ex, 25, 7.5f));
    });
    c.CoverAll(MakeRgb(25, 22, 30), [&](float x, float y) { return Coverage(DistCircle(x, y, ex + 2, 26, 3.5f)); });
    c.CoverAll(MakeRgb(255, 255, 255), [&](float x, float y) { return Coverage(DistCircle(x, y, ex + 3.2f, 24.6f, 1.2f)); });
  }
  if (second) {
    // A calm straight mouth and little brows.
    c.CoverAll(dark, [](float x, float y) { return Coverage(DistSegment(x, y, 24, 45, 40, 45) - 1.8f); });
    c.CoverAll(dark, [](float x, float y) { return Coverage(DistSegment(x, y, 15, 13, 26, 15) - 1.4f); });
    c.CoverAll(dark, [](float x, float y) { return Coverage(DistSegment(x, y, 38, 15, 49, 13) - 1.4f); });
  } else {
    // A wide smile.
    c.CoverAll(dark, [](float x, float y) {
      // A ring of radius 13 around 32, 34, of which only the part below y = 40 is kept, leaves the
      // curve of the smile.
      float d = std::fabs(DistCircle(x, y, 32, 34, 13)) - 1.8f;
      return y > 40 ? Coverage(d) : 0.0f;
    });
    c.CoverAll(MakeRgb(255, 120, 110, 0.5f), [](float x, float y) {
      return Coverage(std::min(DistCircle(x, y, 12, 39, 4), DistCircle(x, y, 52, 39, 4)));
    });
  }
  return c;
}

Canvas Plank() {
  Canvas c(128, 32);
  // Halving x stretches the grain along the plank, and scaling y by 1.5 packs its lines closer.
  c.Paint([](float x, float y) { return Wood(x * 0.5f, y * 1.5f, 61, 0.6f); });
  Bevel(c, 2.5f, 0.3f);
  for (float px : {8.0f, 120.0f}) Rivet(c, px, 16, 2.6f);
  return c;
}

Canvas Pin() {
  Canvas c(16, 16);
  c.CoverAll(MakeRgb(0, 0, 0, 0.4f), [](float x, float y) { return Coverage(DistCircle(x, y, 8.6f, 8.8f, 6)); });
  c.CoverAll(MakeRgb(150, 156, 168), [](float x, float y) { return Coverage(DistCircle(x, y, 8, 8, 6)); });
  c.Paint([&c](float x, float y) {
    Rgba p = c.At(static_cast<int>(x), static_cast<int>(y));
    // The light is strongest at 6, 6 and fades out 8 pixels away, so the brightness factor runs
    // from 1.6 down to 0.6. Alpha is kept so that the edge and the shadow stay soft.
    float l = Clamp01(1.0f - Length(x - 6, y - 6) / 8);
    return Rgba{Clamp01(p.r * (0.6f + l)), Clamp01(p.g * (0.6f + l)), Clamp01(p.b * (0.62f + l)), p.a};
  });
  c.CoverAll(MakeRgb(40, 40, 48), [](float x, float y) { return Coverage(DistCircle(x, y, 8, 8, 1.4f)); });
  return c;
}

// A soft band of light: bright down the middle column, fading towards the left and right.
Canvas DefaultGlow() {
  Canvas c(32, 32);
  c.Paint([](float x, float y) {
    float across = std::fabs(x - 16) / 16;
    // 1 in the middle column and about 0.007 at the sides. Alpha still keeps about a third of its
    // strength there, so the band does not vanish at its edges.
    float core = std::exp(-across * across * 5);
    float shimmer = 0.85f + 0.15f * Noise(x / 4, y / 4, 8, 5);
    float a = Clamp01((0.35f + 0.65f * core) * shimmer);
    return Mix(MakeRgb(90, 170, 255, a), MakeRgb(235, 250, 255, a), core);
  });
  return c;
}

Canvas HalfSpaceFill() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    // The stripe spacing of 16 divides the image size of 64, so the diagonal stripes meet when the
    // image is tiled.
    float stripe = std::fmod(x + y, 16.0f);
    Rgba base = MakeRgb(58, 62, 70);
    return Opaque(stripe < 3 ? Scaled(base, 1.3f) : Scaled(base, 0.9f + Noise(x / 8, y / 8, 8, 9) * 0.1f));
  });
  return c;
}

Canvas HalfSpaceLine() {
  Canvas c(8, 32);
  c.Paint([](float x, float) {
    float t = std::fabs(x - 4) / 4;
    return Opaque(Mix(MakeRgb(245, 250, 255), MakeRgb(120, 130, 150), t * t));
  });
  return c;
}

Canvas Glass() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    // The 0.6 tilts the two streaks, a broad one from 8 to 16 and a narrow one from 20 to 23. They
    // are mixed in after the border and so cross it too.
    float streak = std::fmod(x + y * 0.6f + 64, 64.0f);
    float shine = (streak > 8 && streak < 16) || (streak > 20 && streak < 23) ? 0.35f : 0.0f;
    float border = std::min(std::min(x, 64 - x), std::min(y, 64 - y));
    Rgba c0 = Mix(MakeRgb(150, 210, 230), MakeRgb(210, 240, 250), y / 64);
    if (border < 3) c0 = MakeRgb(235, 250, 255);
    return Opaque(Mix(c0, MakeRgb(255, 255, 255), shine));
  });
  return c;
}

Canvas PoisonBox() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float streak = std::fmod(x + y * 0.5f + 64, 64.0f);
    float a = 0.12f + ((streak > 10 && streak < 15) ? 0.2f : 0.0f);
    return Mix(MakeRgb(120, 230, 90, a), MakeRgb(230, 255, 220, a), streak > 10 && streak < 15 ? 1.0f : 0.0f);
  });
  c.CoverAll(MakeRgb(46, 84, 40), [](float x, float y) {
    // The negated distance covers what lies outside the rounded box, which leaves a solid frame
    // around the see-through middle.
    return Coverage(-DistRoundBox(x, y, 5, 5, 59, 59, 4));
  });
  Bevel(c, 2, 0.3f);
  for (float px : {2.5f, 61.5f})
    for (float py : {2.5f, 61.5f}) Rivet(c, px, py, 1.4f);
  // A hazard label: yellow disc with three dark wedges.
  c.CoverAll(MakeRgb(230, 200, 40), [](float x, float y) { return Coverage(DistCircle(x, y, 32, 12, 5.5f)); });
  c.CoverAll(MakeRgb(30, 30, 20), [](float x, float y) {
    // Angle in degrees, 0 pointing up and growing clockwise. Adding 720 keeps it positive for
    // fmod; of each 120 degrees the first 60 are dark. Straight up gives 0, a wedge; straight
    // right gives 810 mod 120 = 90, a gap.
    float a = std::atan2(y - 12, x - 32) * 180 / kPiF + 90;
    float r = Length(x - 32, y - 12);
    float w = std::fmod(a + 720, 120.0f);
    return (r > 1.5f && r < 4.5f && w < 60) ? 1.0f : Coverage(r - 1.0f);
  });
  return c;
}

Canvas LiquidBlob(Rgba colour) {
  Canvas c(32, 32);
  c.Paint([&](float x, float y) {
    float r = Length(x - 16, y - 16) / 16;
    float f = Clamp01(1 - r);
    // Smooths the fall-off so that it has no visible ring at the centre or the rim: 0.25 becomes
    // about 0.16 and 0.5 stays 0.5. The colour is multiplied by f as well as the alpha, so both
    // fade to zero together.
    f = f * f * (3 - 2 * f);
    return Rgba{colour.r * f, colour.g * f, colour.b * f, f};
  });
  return c;
}

Canvas Fish() {
  Canvas c(32, 32);
  Rgba body = MakeRgb(250, 150, 40), fin = MakeRgb(230, 90, 30);
  // Tail and fin come before the body, which then hides their roots.
  c.CoverAll(fin, [](float x, float y) {
    return Coverage(DistPolygon(x, y, {4, 8, 11, 16, 4, 24, 6, 16}));
  });
  c.CoverAll(fin, [](float x, float y) { return Coverage(DistPolygon(x, y, {13, 10, 20, 5, 22, 10})); });
  c.CoverAll(body, [](float x, float y) {
    float dx = (x - 18) / 11, dy = (y - 16) / 7;
    // The bracket is 0 on the outline of the ellipse. Multiplying by the short radius, 7, turns it
    // into roughly a distance in pixels.
    return Coverage((std::sqrt(dx * dx + dy * dy) - 1) * 7);
  });
  // Darkens from 1.15 at the back, y = 9, to 0.80 at the belly, y = 23, with two faint bands
  // across the middle.
  c.Shade([](float x, float y) { return 1.15f - (y - 9) / 14 * 0.35f + ((int)(x / 4) % 2 && x < 24 && x > 12 ? 0.05f : 0); });
  c.CoverAll(MakeRgb(255, 250, 240), [](float x, float y) { return Coverage(DistCircle(x, y, 24, 14, 2.3f)); });
  c.CoverAll(MakeRgb(20, 20, 30), [](float x, float y) { return Coverage(DistCircle(x, y, 24.6f, 14, 1.2f)); });
  return c;
}

Canvas Lantern() {
  Canvas c(64, 64);
  Rgba metal = MakeRgb(60, 56, 52);
  c.CoverAll(metal, [](float x, float y) { return Coverage(std::fabs(DistCircle(x, y, 32, 9, 6)) - 1.5f) * (y < 9 ? 1.0f : 0.0f); });
  c.CoverAll(metal, [](float x, float y) { return Coverage(DistPolygon(x, y, {20, 20, 44, 20, 40, 12, 24, 12})); });
  c.CoverAll(MakeRgb(255, 200, 90), [](float x, float y) { return Coverage(DistRoundBox(x, y, 21, 20, 43, 52, 3)); });
  c.Paint([&c](float x, float y) {
    Rgba p = c.At(static_cast<int>(x), static_cast<int>(y));
    // Recolours only the pane. The bars and the base are drawn after this step, since the glow
    // would otherwise paint over them.
    if (p.a <= 0 || y < 20 || y > 52 || x < 21 || x > 43) return p;
    float glow = std::exp(-((x - 32) * (x - 32) + (y - 36) * (y - 36)) / 90);
    return Rgba{1.0f, Clamp01(0.62f + 0.38f * glow), Clamp01(0.25f + 0.7f * glow), p.a};
  });
  for (float bx : {21.5f, 32.0f, 42.5f})
    c.CoverAll(metal, [bx](float x, float y) { return Coverage(DistSegment(x, y, bx, 20, bx, 52) - 1.2f); });
  c.CoverAll(metal, [](float x, float y) { return Coverage(DistRoundBox(x, y, 18, 51, 46, 57, 2)); });
  Bevel(c, 1.5f, 0.2f);
  return c;
}

Canvas Slate() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float n = Fbm(x / 8, y / 8, 8, 4, 101);
    return Opaque(Mix(MakeRgb(84, 96, 112), MakeRgb(124, 136, 150), 0.5f + n * 0.7f));
  });
  Bevel(c, 4, 0.3f);
  for (float px : {9.0f, 55.0f})
    for (float py : {9.0f, 55.0f}) Rivet(c, px, py, 2.0f);
  return c;
}

// A region without colour: a faint pale wash over the whole area, a little denser towards its
// rim so that its extent shows, with no lines that could be read as bars or a wall.
Canvas RegionWash() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    const float border = std::min(std::min(x, 64 - x), std::min(y, 64 - y));
    // 1 at the very edge, falling to 0 at 10 pixels inside.
    const float rim = 1 - SmoothStep(0, 10, border);
    const float shimmer = 0.5f + 0.5f * Fbm(x / 16, y / 16, 4, 2, 377);
    return MakeRgb(236, 242, 255, 0.16f + 0.05f * shimmer + 0.24f * rim);
  });
  return c;
}

Canvas WarningSign() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float border = std::min(std::min(x, 64 - x), std::min(y, 64 - y));
    // Stripes 8 pixels wide, used only within the 9 pixel border.
    bool stripe = std::fmod(x + y, 16.0f) < 8;
    if (border < 9) return stripe ? MakeRgb(30, 28, 24) : MakeRgb(245, 200, 30);
    return MakeRgb(250, 214, 50);
  });
  c.CoverAll(MakeRgb(30, 28, 24), [](float x, float y) {
    // The stroke ends at y = 39.5 with its round cap and the dot begins at 41.5, which leaves a
    // gap of 2 pixels.
    return Coverage(std::min(DistSegment(x, y, 32, 17, 32, 36) - 3.5f, DistCircle(x, y, 32, 45, 3.5f)));
  });
  Bevel(c, 2, 0.25f);
  return c;
}

Canvas Ice(int size, uint32_t seed, bool cube) {
  Canvas c(size, size);
  // x / 16 runs from 0 to this number across the image: 8 for a size of 128, 4 for 64.
  const int cells = size / 16;
  c.Paint([&](float x, float y) {
    float n = Fbm(x / 16, y / 16, cells, 4, seed);
    // The value is highest where the summed noise crosses zero, so the threshold of 0.93 picks out
    // thin white veins. The size / 24 count is kept at 1 or more for small images.
    float ridge = 1 - std::fabs(Noise(x / 24, y / 24, size / 24 > 0 ? size / 24 : 1, seed + 5) +
                                0.5f * Noise(x / 12, y / 12, size / 12, seed + 6));
    Rgba col = Mix(MakeRgb(150, 200, 235), MakeRgb(215, 240, 255), 0.5f + n * 0.6f);
    if (ridge > 0.93f) col = Mix(col, MakeRgb(255, 255, 255), (ridge - 0.93f) * 10);
    float streak = std::fmod(x * 0.8f + y + size, static_cast<float>(size) / 2);
    if (streak < 3) col = Mix(col, MakeRgb(255, 255, 255), 0.25f);
    return Opaque(col);
  });
  if (cube) Bevel(c, 4, 0.45f);
  return c;
}

Canvas Barrel() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    int stave = static_cast<int>(x / 64 * 6);
    float local = std::fmod(x, 64.0f / 6);
    // x and y are swapped to make the grain run up the staves, each with its own seed and offset.
    Rgba w = Wood(y * 0.8f, x * 1.2f + stave * 9.0f, 121 + stave, 0.45f + 0.1f * (stave % 2));
    // 0 at both sides and 1 in the middle. It shades staves and hoops alike, which makes the flat
    // image look round.
    float round = std::sin((x / 64) * kPiF);
    w = Scaled(w, 0.45f + 0.7f * round);
    if (local < 0.8f) w = Scaled(w, 0.5f);
    for (float hy : {11.0f, 53.0f}) {
      float d = std::fabs(y - hy);
      if (d < 3.5f) {
        Rgba hoop = MakeRgb(96, 96, 102);
        hoop = Scaled(hoop, (0.5f + 0.8f * round) * (y < hy ? 1.25f : 0.85f));
        // The outermost 0.7 pixels of a hoop are darkened to outline it against the wood.
        w = d > 2.8f ? Scaled(hoop, 0.5f) : hoop;
      }
    }
    return Opaque(w);
  });
  return c;
}

Canvas FireCave() {
  Canvas c(128, 128);
  c.Paint([](float x, float y) {
    float n = Fbm(x / 32, y / 32, 4, 5, 131);
    Rgba rock = Mix(MakeRgb(34, 26, 26), MakeRgb(80, 60, 54), 0.5f + n * 0.8f);
    // Close to 1 along the lines where the noise crosses zero. The thresholds that follow are
    // nested: the rock warms from 0.6, lava shows from 0.82 and turns yellow from 0.93, so a crack
    // gets hotter towards its middle.
    float crack = 1 - std::fabs(Fbm(x / 24, y / 24, 5, 3, 137) * 2.2f);
    float glow = SmoothStep(0.82f, 0.98f, crack);
    Rgba lava = Mix(MakeRgb(200, 40, 10), MakeRgb(255, 210, 80), SmoothStep(0.93f, 1.0f, crack));
    float warm = SmoothStep(0.6f, 0.9f, crack) * 0.35f;
    rock = Mix(rock, MakeRgb(150, 50, 20), warm);
    return Opaque(Mix(rock, lava, glow));
  });
  return c;
}

Canvas ColourImage(Rgba base, uint32_t seed, bool blades) {
  Canvas c(64, 64);
  c.Paint([&](float x, float y) {
    float n = Fbm(x / 16, y / 16, 4, 4, seed) * 0.12f;
    float grain = (Hash01(static_cast<int>(x), static_cast<int>(y), seed + 1) - 0.5f) * 0.04f;
    // Noise that varies quickly along x and slowly along y gives upright streaks like blades of
    // grass.
    if (blades) n += Noise(x / 1.5f, y / 10, 43, seed + 2) * 0.1f;
    float k = 1 + n + grain;
    // The grain is added as well as multiplied in, so that it also shows on very dark colours.
    return Opaque({base.r * k + grain, base.g * k + grain, base.b * k + grain, 1});
  });
  return c;
}

// The kinds follow the order of the icon names in AddWorldImages; a new icon needs its place in
// both. Any kind outside 0 to 3 draws the portal.
Canvas Icon(int kind) {
  Canvas c(32, 32);
  c.CoverAll(MakeRgb(40, 48, 64), [](float x, float y) { return Coverage(DistRoundBox(x, y, 1, 1, 31, 31, 5)); });
  Bevel(c, 1.5f, 0.3f);
  Rgba ink = MakeRgb(200, 230, 255);
  switch (kind) {
    case 0:  // half-space: a line with the solid side hatched
      c.CoverAll(MakeRgb(120, 140, 170), [](float x, float y) {
        return (y > 17 && y < 28 && x > 4 && x < 28 && std::fmod(x + y, 5.0f) < 1.5f) ? 1.0f : 0.0f;
      });
      c.CoverAll(ink, [](float x, float y) { return Coverage(DistSegment(x, y, 5, 16, 27, 16) - 1.2f); });
      break;
    case 1:  // circle
      c.CoverAll(ink, [](float x, float y) { return Coverage(std::fabs(DistCircle(x, y, 16, 16, 9)) - 1.3f); });
      c.CoverAll(ink, [](float x, float y) { return Coverage(DistCircle(x, y, 16, 16, 1.8f)); });
      break;
    case 2:  // bind: two points joined by a link
      c.CoverAll(ink, [](float x, float y) { return Coverage(DistSegment(x, y, 9, 23, 23, 9) - 1.2f); });
      c.CoverAll(MakeRgb(255, 200, 90), [](float x, float y) {
        return Coverage(std::min(DistCircle(x, y, 9, 23, 3.5f), DistCircle(x, y, 23, 9, 3.5f)));
      });
      break;
    case 3:  // water space: waves over blue
      c.CoverAll(MakeRgb(50, 110, 220, 0.8f), [](float x, float y) {
        // The same wave formula is used for the bright surface line below; they must stay equal
        // for the line to lie on the water.
        return (x > 3 && x < 29 && y > 15 + std::sin(x * 0.6f) * 1.5f && y < 29) ? 1.0f : 0.0f;
      });
      c.CoverAll(ink, [](float x, float y) {
        float d = std::fabs(y - (15 + std::sin(x * 0.6f) * 1.5f));
        return x > 4 && x < 28 ? Coverage(d - 1.0f) : 0.0f;
      });
      break;
    default:  // portal: two glowing ovals
      c.CoverAll(MakeRgb(200, 120, 255), [](float x, float y) {
        float dx = (x - 10) / 3.5f, dy = (y - 16) / 10;
        // Zero where the scaled radius is 0.75 or 1.25, so the oval is a ring between those two
        // sizes.
        return Coverage((std::abs(std::sqrt(dx * dx + dy * dy) - 1)) * 4 - 1);
      });
      c.CoverAll(MakeRgb(90, 220, 255), [](float x, float y) {
        float dx = (x - 22) / 3.5f, dy = (y - 16) / 10;
        return Coverage((std::abs(std::sqrt(dx * dx + dy * dy) - 1)) * 4 - 1);
      });
      break;
  }
  return c;
}

}  // namespace

// Brightens the left and top rim and darkens the right and bottom one, fading to no change at
// width. With a width of 4 and k = 0.3, a point 1 pixel from the edge is scaled by 1.225 or 0.775.
// Where both distances are equal the bright side wins. What is drawn before the call gets shaded,
// so details meant to stay clear of it come later.
void Bevel(Canvas& canvas, float width, float k) {
  const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
  canvas.Shade([&](float x, float y) {
    float top = std::min(x, y), bottom = std::min(w - x, h - y);
    if (top < width && top <= bottom) return 1 + k * (1 - top / width);
    if (bottom < width) return 1 - k * (1 - bottom / width);
    return 1.0f;
  });
}

// Appends to out without clearing it. The number 24 goes only with painters that fill their whole
// canvas; each painter that leaves see-through areas is entered with 32.
void AddWorldImages(std::vector<GeneratedImage>& out) {
  out.push_back({"bmps/player.bmp", 32, Player(MakeRgb(246, 140, 44), MakeRgb(110, 48, 12), false)});
  out.push_back({"bmps/player2.bmp", 32, Player(MakeRgb(46, 182, 200), MakeRgb(14, 62, 84), true)});
  out.push_back({"bmps/box.bmp", 24, Crate()});
  out.push_back({"bmps/box2.bmp", 24, SteelCrate()});
  out.push_back({"bmps/pin.bmp", 32, Pin()});
  out.push_back({"bmps/default.bmp", 32, DefaultGlow()});
  out.push_back({"bmps/wall.bmp", 24, StoneWall()});
  out.push_back({"bmps/strap.bmp", 24, Plank()});
  out.push_back({"bmps/aquarium.bmp", 24, Glass()});
  out.push_back({"bmps/halfspace.bmp", 24, HalfSpaceFill()});
  out.push_back({"bmps/halfspaceline.bmp", 24, HalfSpaceLine()});
  out.push_back({"bmps/poisonbox.bmp", 32, PoisonBox()});
  out.push_back({"bmps/water.bmp", 32, LiquidBlob(MakeRgb(50, 130, 255))});
  out.push_back({"bmps/poison.bmp", 32, LiquidBlob(MakeRgb(90, 255, 60))});
  out.push_back({"bmps/blood.bmp", 32, LiquidBlob(MakeRgb(230, 20, 24))});
  out.push_back({"bmps/fisch.bmp", 32, Fish()});
  out.push_back({"bmps/latern.bmp", 32, Lantern()});
  out.push_back({"bmps/quad.bmp", 24, Slate()});
  out.push_back({"bmps/region.bmp", 32, RegionWash()});
  out.push_back({"bmps/warning.bmp", 32, WarningSign()});
  // The index is the kind passed to Icon, so the order here decides which drawing gets which name.
  const char* icons[] = {"Halfspace", "Circle", "Bind", "Waterspace", "portal"};
  for (int i = 0; i < 5; ++i) out.push_back({std::string("bmps/Icons/") + icons[i] + ".bmp", 32, Icon(i)});
  out.push_back({"bmps/icewall.bmp", 24, Ice(128, 141, false)});
  out.push_back({"bmps/icebox.bmp", 24, Ice(64, 143, true)});
  out.push_back({"bmps/barrel.bmp", 24, Barrel()});
  out.push_back({"bmps/firecave.bmp", 24, FireCave()});
  out.push_back({"bmps/coloredwall.bmp", 32, ColouredWallOverlay()});
  out.push_back({"bmps/coloredquad.bmp", 32, ColouredQuadOverlay()});

  struct Colour {
    const char* name;
    Rgba rgb;
    bool blades;
  };
  const Colour colours[] = {
      {"red", MakeRgb(204, 48, 44), false},      {"green", MakeRgb(56, 172, 70), false},
      {"blue", MakeRgb(44, 84, 206), false},     {"black", MakeRgb(18, 18, 22), false},
      {"white", MakeRgb(236, 236, 232), false},  {"lightblue", MakeRgb(112, 184, 240), false},
      {"pink", MakeRgb(240, 140, 190), false},   {"mudd", MakeRgb(112, 80, 46), false},
      {"yellow", MakeRgb(242, 208, 56), false},  {"sky", MakeRgb(140, 204, 246), false},
      {"purple", MakeRgb(132, 64, 184), false},  {"orange", MakeRgb(242, 142, 44), false},
      {"grass", MakeRgb(76, 162, 52), true},     {"bluegrass", MakeRgb(60, 146, 156), true},
      {"gray", MakeRgb(128, 128, 128), false},
  };
  // Each colour takes the next seed in table order, from 200 for red to 214 for gray. A colour
  // inserted in the middle changes the grain of those after it; add new ones at the end to keep
  // the existing images as they are.
  uint32_t seed = 200;
  for (const Colour& col : colours)
    out.push_back({std::string("bmps/colors/") + col.name + ".bmp", 24, ColourImage(col.rgb, seed++, col.blades)});
}

}  // namespace tandem
