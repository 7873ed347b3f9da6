/*
 * Draws the window, button, trackbar, scroll area and menu pictures from formulas. Frame turns
 * three colours and two widths into a profile, and BorderPiece and CornerPiece both read that
 * profile, which is what makes borders and corners match. The buttons, knobs and menu items are
 * layered from a dark plate up to the symbol or text, so the order of the drawing calls matters.
 * AddGuiImages picks sizes and colours and appends each finished Canvas with its output path.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "asset_set.h"
#include "stroke_font.h"

namespace tandem {

namespace {

// A border piece: the top row is the outer edge, the bottom row touches the body.
// profile(t) gives the colour at depth t (0 outer .. 1 inner).
using Profile = std::function<Rgba(float)>;

// The colour depends on y alone, so the piece can repeat along x. Pixel centres at size 16 give t
// from about 0.03 to 0.97.
Canvas BorderPiece(int size, const Profile& profile) {
  Canvas c(size, size);
  c.Paint([&](float, float y) { return profile(y / size); });
  return c;
}

// The matching corner piece for the top-left corner: the same profile bent round the inner
// corner (bottom right), so that it meets the border pieces seamlessly on both sides.
Canvas CornerPiece(int size, const Profile& profile) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  c.Paint([&](float x, float y) {
    // Depth is size at the bottom right corner, 0 on the arc around it and negative beyond. Next
    // to the right edge it agrees with BorderPiece: at size 16, x = 15.5, y = 0.5 gives about 0.49
    // against 0.5.
    float depth = s - Length(s - x, s - y);
    Rgba col = profile(Clamp01(depth / s));
    // Fades the outside of the arc over one pixel, from depth 0.5 down to -0.5.
    col.a *= Clamp01(depth + 0.5f);
    return col;
  });
  return c;
}

// The result captures by value, so it outlives the arguments. The two widths must add up to less
// than 1, because the rest divides the last band. With 0.18 and 0.22 at size 16, rows 0 to 2 are
// outline, 3 to 5 highlight and the other ten body.
Profile Frame(Rgba outline, Rgba highlight, Rgba body, float outlineWidth, float highlightWidth) {
  return [=](float t) {
    if (t < outlineWidth) return outline;
    if (t < outlineWidth + highlightWidth) return Mix(highlight, body, (t - outlineWidth) / highlightWidth * 0.5f);
    return Mix(body, Scaled(body, 1.1f), (t - outlineWidth - highlightWidth) / (1 - outlineWidth - highlightWidth));
  };
}

Canvas Gradient(int w, int h, Rgba top, Rgba bottom, uint32_t seed, float noise) {
  Canvas c(w, h);
  c.Paint([&](float x, float y) {
    Rgba col = Mix(top, bottom, y / h);
    // The period equals the width in cells, so the grain joins from left to right; the minimum of
    // 1 covers widths below 8. Adding the same n to all channels varies brightness only.
    float n = noise * Fbm(x / 8, y / 8, std::max(1, w / 8), 3, seed);
    return Rgba{Clamp01(col.r + n), Clamp01(col.g + n), Clamp01(col.b + n), col.a};
  });
  return c;
}

Canvas TitleButton(Rgba colour, int symbol) {
  Canvas c(18, 18);
  c.CoverAll(MakeRgb(10, 14, 22), [](float x, float y) { return Coverage(DistRoundBox(x, y, 1, 1, 17, 17, 4)); });
  c.CoverAll(colour, [](float x, float y) { return Coverage(DistRoundBox(x, y, 2, 2, 16, 16, 3)); });
  // Shading comes before the ink, so the symbol keeps an even colour.
  c.Shade([](float, float y) { return 1.25f - y / 18 * 0.45f; });
  Rgba ink = MakeRgb(245, 248, 255);
  c.CoverAll(ink, [symbol](float x, float y) {
    switch (symbol) {
      case 0:
        return Coverage(std::min(DistSegment(x, y, 6, 6, 12, 12), DistSegment(x, y, 12, 6, 6, 12)) - 1.1f);
      case 1:
        return Coverage(DistSegment(x, y, 6, 12, 12, 12) - 1.1f);
      default:
        // The absolute distance turns the filled box into an outline, 1.6 pixels wide.
        return Coverage(std::fabs(DistRoundBox(x, y, 5.5f, 5.5f, 12.5f, 12.5f, 0.5f)) - 0.8f);
    }
  });
  return c;
}

Canvas ResizeGrip() {
  Canvas c(12, 12);
  for (float k : {4.0f, 8.0f, 12.0f}) {
    // The dark line lies up to a pixel further to the lower right, so it remains as a shadow once
    // the light line covers the rest.
    c.CoverAll(MakeRgb(10, 14, 22, 0.8f), [k](float x, float y) { return Coverage(DistSegment(x, y, 11.5f, 12 - k + 1, 12 - k + 1, 11.5f) - 0.7f); });
    c.CoverAll(MakeRgb(170, 210, 240), [k](float x, float y) { return Coverage(DistSegment(x, y, 11, 12 - k, 12 - k, 11) - 0.6f); });
  }
  return c;
}

Canvas NoBitmap() {
  Canvas c(16, 16);
  c.Paint([](float x, float y) {
    bool check = (static_cast<int>(x / 4) + static_cast<int>(y / 4)) % 2;
    return check ? MakeRgb(200, 60, 200) : MakeRgb(60, 60, 70);
  });
  return c;
}

Canvas Knob(int w, int h) {
  Canvas c(w, h);
  c.CoverAll(MakeRgb(16, 22, 34), [=](float x, float y) { return Coverage(DistRoundBox(x, y, 0, 0, w, h, 3)); });
  c.CoverAll(MakeRgb(190, 214, 240), [=](float x, float y) { return Coverage(DistRoundBox(x, y, 1, 1, w - 1, h - 1, 2)); });
  c.Shade([=](float, float y) { return 1.15f - y / h * 0.35f; });
  return c;
}

Canvas Groove(int w, int h, bool vertical) {
  Canvas c(w, h);
  c.Paint([=](float x, float y) {
    // The sizes in use are even, so pixel centres sit half a pixel off the middle. At width 8,
    // columns 3 and 4 turn dark and column 5, where across is 1.5, gets the light edge.
    float across = vertical ? x - w / 2.0f : y - h / 2.0f;
    if (std::fabs(across) < 1.5f) return MakeRgb(8, 10, 16, 0.9f);
    if (across >= 1.5f && across < 2.5f) return MakeRgb(120, 160, 200, 0.6f);
    return Rgba{};
  });
  return c;
}

// Largest text that fits the box with margins, drawn white with a soft dark shadow.
void Caption(Canvas& c, const std::string& text, float cx, float cy, float maxW, float maxH) {
  TextStyle style;
  style.spacing = 1.7f;
  // The weight follows the height, so both are set before measuring. If no height fits, the last
  // one tried, between 6 and 7, stays in style and the text runs wider than maxW. A maxH of 6 or
  // less skips the loop and keeps the default height and weight.
  for (float h = maxH; h > 6; h -= 1) {
    style.height = h;
    style.weight = h * 0.17f;
    if (TextWidth(text, style) <= maxW) break;
  }
  Canvas shadow(c.Width(), c.Height());
  DrawTextCentred(shadow, text, cx + style.weight * 0.4f, cy + style.weight * 0.6f, style, MakeRgb(10, 14, 20, 0.7f));
  c.Stamp(shadow, 0, 0);
  DrawTextCentred(c, text, cx, cy, style, MakeRgb(252, 252, 248));
}

Canvas MenuItem(int w, int h, Rgba colour, const std::string& text, uint32_t seed) {
  Canvas c(w, h);
  const float r = h * 0.22f;
  c.CoverAll(MakeRgb(14, 18, 28), [=](float x, float y) { return Coverage(DistRoundBox(x, y, 1, 1, w - 1, h - 1, r)); });
  // The body needs its own canvas because Paint sets every pixel and would wipe out the dark
  // plate. Mask then trims it, leaving the plate visible as a rim: at h = 160 the inset is 8
  // pixels, and the corner radius shrinks by the same amount.
  Canvas body(w, h);
  body.Paint([&](float x, float y) {
    float n = Fbm(x / 24, y / 24, std::max(1, w / 24), 3, seed) * 0.06f;
    float k = 1.25f - y / h * 0.5f + n;
    return Rgba{Clamp01(colour.r * k), Clamp01(colour.g * k), Clamp01(colour.b * k), 1};
  });
  const float inset = h * 0.05f;
  body.Mask([=](float x, float y) { return Coverage(DistRoundBox(x, y, inset, inset, w - inset, h - inset, r - inset)); });
  c.Stamp(body, 0, 0);
  // A glassy highlight over the upper half and a thin light rim.
  c.CoverAll(MakeRgb(255, 255, 255, 0.16f), [=](float x, float y) {
    // The box reaches down to 0.9 h, so its lower round corners fall below the cut and the
    // highlight ends in a straight line.
    return y < h * 0.48f ? Coverage(DistRoundBox(x, y, inset * 2, inset * 2, w - inset * 2, h * 0.9f, r - inset)) : 0.0f;
  });
  c.CoverAll(MakeRgb(255, 255, 255, 0.45f), [=](float x, float y) {
    return Coverage(std::fabs(DistRoundBox(x, y, inset * 1.6f, inset * 1.6f, w - inset * 1.6f, h - inset * 1.6f,
                                           r - inset * 1.6f)) - 0.8f);
  });
  Caption(c, text, w / 2.0f, h / 2.0f, w * 0.78f, h * 0.42f);
  return c;
}

}  // namespace

void AddGuiImages(std::vector<GeneratedImage>& out) {
  const Rgba panel = MakeRgb(34, 44, 64, 0.92f);
  out.push_back({"bmps/GUI/fill.bmp", 32, Gradient(64, 64, MakeRgb(38, 50, 72, 0.92f), MakeRgb(28, 36, 54, 0.92f), 401, 0.015f)});
  const Profile window = Frame(MakeRgb(8, 12, 20), MakeRgb(130, 190, 235), panel, 0.18f, 0.22f);
  // In all four groups the file named edge holds the corner piece and the one named vertex holds
  // the straight border; swapping them by name would break the frames.
  out.push_back({"bmps/GUI/edge.bmp", 32, CornerPiece(16, window)});
  out.push_back({"bmps/GUI/vertex.bmp", 32, BorderPiece(16, window)});
  out.push_back({"bmps/GUI/close.bmp", 32, TitleButton(MakeRgb(210, 70, 60), 0)});
  out.push_back({"bmps/GUI/minimize.bmp", 32, TitleButton(MakeRgb(80, 110, 150), 1)});
  out.push_back({"bmps/GUI/maximize.bmp", 32, TitleButton(MakeRgb(80, 110, 150), 2)});
  out.push_back({"bmps/GUI/resize.bmp", 32, ResizeGrip()});
  out.push_back({"bmps/GUI/nobmp.bmp", 24, NoBitmap()});

  const Profile button = Frame(MakeRgb(10, 16, 28), MakeRgb(150, 200, 245), MakeRgb(64, 104, 160), 0.45f, 0.4f);
  out.push_back({"bmps/GUI/button/buttonfill.bmp", 32, Gradient(32, 32, MakeRgb(78, 122, 184), MakeRgb(46, 78, 130), 403, 0.01f)});
  out.push_back({"bmps/GUI/button/buttonedge.bmp", 32, CornerPiece(8, button)});
  out.push_back({"bmps/GUI/button/buttonvertex.bmp", 32, BorderPiece(8, button)});

  // Shared by the trackbar and the scroll area, so a change here alters both.
  const Profile inset = Frame(MakeRgb(6, 8, 14), MakeRgb(90, 120, 160), MakeRgb(22, 28, 42), 0.45f, 0.4f);
  out.push_back({"bmps/GUI/trackbar/trackbarfill.bmp", 32, Gradient(32, 16, MakeRgb(18, 24, 36, 0.95f), MakeRgb(30, 38, 56, 0.95f), 405, 0.0f)});
  out.push_back({"bmps/GUI/trackbar/trackbaredge.bmp", 32, CornerPiece(8, inset)});
  out.push_back({"bmps/GUI/trackbar/trackbarvertex.bmp", 32, BorderPiece(8, inset)});
  out.push_back({"bmps/GUI/trackbar/trackbarline.bmp", 32, Groove(64, 16, false)});
  out.push_back({"bmps/GUI/trackbar/trackbarbar.bmp", 32, Knob(10, 16)});

  out.push_back({"bmps/GUI/scrollarea/scrollareafill.bmp", 32, Gradient(32, 32, MakeRgb(16, 20, 30, 0.9f), MakeRgb(22, 28, 40, 0.9f), 407, 0.0f)});
  out.push_back({"bmps/GUI/scrollarea/scrollareaedge.bmp", 32, CornerPiece(8, inset)});
  out.push_back({"bmps/GUI/scrollarea/scrollareavertex.bmp", 32, BorderPiece(8, inset)});
  out.push_back({"bmps/GUI/scrollarea/scrollarealine.bmp", 32, Groove(8, 32, true)});
  out.push_back({"bmps/GUI/scrollarea/scrollareabar.bmp", 32, Knob(10, 10)});
  out.push_back({"bmps/GUI/scrollarea/scrollareaselected.bmp", 32,
                 Gradient(32, 16, MakeRgb(200, 235, 255, 0.95f), MakeRgb(140, 200, 245, 0.95f), 409, 0.0f)});

  // Inset, corner radius and text limit scale with the height: at 160 the caption may be 67.2
  // high, at 128 only about 53.8.
  out.push_back({"bmps/menu/start.bmp", 32, MenuItem(280, 160, MakeRgb(70, 176, 92), "start", 411)});
  out.push_back({"bmps/menu/settings.bmp", 32, MenuItem(320, 160, MakeRgb(70, 118, 200), "settings", 413)});
  out.push_back({"bmps/menu/quit.bmp", 32, MenuItem(240, 160, MakeRgb(206, 76, 64), "quit", 415)});
  out.push_back({"bmps/menu/credits.bmp", 32, MenuItem(240, 128, MakeRgb(150, 104, 196), "credits", 417)});
  out.push_back(
      {"bmps/menu/editor.bmp", 32, MenuItem(300, 160, MakeRgb(214, 160, 58), "editor", 419)});
  out.push_back(
      {"bmps/menu/network.bmp", 32, MenuItem(300, 160, MakeRgb(58, 176, 190), "network", 421)});
}

}  // namespace tandem
