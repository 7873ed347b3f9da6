/*
 * Measures and draws short texts with letters kept as strings of strokes. For each character the
 * table string is parsed into polylines, which give the letter's width and are then covered as
 * thick lines on a canvas. Measuring and drawing take the pen step from the same function, so a
 * text centred by its measured width lands where it is drawn. Nothing is cached: each call parses
 * its letters again and shares no state with other calls.
 */
#include "stroke_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace tandem {

namespace {

// Strokes separated by '|'; a token is a point "x,y" or an arc "a:cx,cy,rx,ry,fromDeg,toDeg"
// (0 degrees points right, 90 down).
struct GlyphSource {
  char ch;
  const char* strokes;
};

constexpr GlyphSource kGlyphs[] = {
    {'A', "0,6 2,0 4,6|0.7,4 3.3,4"},
    {'B', "0,3 0,0 2.5,0 a:2.5,1.5,1.4,1.5,-90,90 0,3|0,3 2.6,3 a:2.6,4.5,1.4,1.5,-90,90 0,6 0,3"},
    {'C', "a:2.1,3,2.1,3,-45,-315"},
    {'D', "0,0 0,6 1.6,6 a:1.6,3,2.4,3,90,-90 0,0"},
    {'E', "3.8,0 0,0 0,6 3.8,6|0,3 3,3"},
    {'F', "3.8,0 0,0 0,6|0,3 3,3"},
    {'G', "a:2.1,3,2.1,3,-45,-360 4.2,3.2|4.2,3.2 2.4,3.2"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "0,0 0,6"},
    {'J', "3.2,0 3.2,4.4 a:1.7,4.4,1.5,1.6,0,180"},
    {'K', "0,0 0,6|3.8,0 0,3.9|1.3,2.7 4,6"},
    {'L', "0,0 0,6 3.6,6"},
    {'M', "0,6 0,0 2.4,4 4.8,0 4.8,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "a:2.4,3,2.4,3,0,360"},
    {'P', "0,6 0,0 2.4,0 a:2.4,1.6,1.6,1.6,-90,90 0,3.2"},
    {'Q', "a:2.4,3,2.4,3,0,360|2.9,4.4 4.8,6.4"},
    {'R', "0,6 0,0 2.4,0 a:2.4,1.6,1.6,1.6,-90,90 0,3.2|1.9,3.2 4,6"},
    {'S', "a:2,1.5,1.9,1.5,-25,-270 a:2,4.5,2,1.5,-90,155"},
    {'T', "0,0 4.4,0|2.2,0 2.2,6"},
    {'U', "0,0 0,4 a:2,4,2,2,180,0 4,0"},
    {'V', "0,0 2.2,6 4.4,0"},
    {'W', "0,0 1.3,6 2.7,1.8 4.1,6 5.4,0"},
    {'X', "0,0 4,6|4,0 0,6"},
    {'Y', "0,0 2.2,3 4.4,0|2.2,3 2.2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'0', "a:2,3,2,3,0,360"},
    {'1', "0,1.2 1.4,0 1.4,6"},
    {'2', "a:2,1.8,1.9,1.8,-165,25 0,6 4,6"},
    {'3', "a:2,1.5,1.8,1.5,-160,90 a:2,4.5,2,1.5,-90,160"},
    {'4', "3,6 3,0 0,4.2 4,4.2"},
    {'5', "3.8,0 0.3,0 0.1,2.8 a:2,4.2,2,1.8,-130,150"},
    {'6', "a:2,4.2,2,1.8,0,360|0,4.2 a:4,4.2,4,4.2,180,245"},
    {'7', "0,0 4,0 1.5,6"},
    {'8', "a:2,1.5,1.7,1.5,0,360|a:2,4.5,2,1.5,0,360"},
    {'9', "a:2,1.8,2,1.8,0,360|4,1.8 a:0,1.8,4,4.2,0,65"},
    {'.', "0,6 0,6"},
    {'-', "0,3.5 2.5,3.5"},
    {'_', "0,6.5 4,6.5"},
    {'!', "0,0 0,4|0,6 0,6"},
    {'?', "a:2,1.6,2,1.6,-165,90 2,3.2 2,4|2,6 2,6"},
    {'/', "0,6 3,0"},
};

struct Glyph {
  std::vector<std::vector<std::pair<float, float>>> strokes;
  float minX = 0, maxX = 0;
};

std::vector<std::pair<float, float>> ParseStroke(const std::string& text) {
  std::vector<std::pair<float, float>> points;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    bool arc = token.rfind("a:", 0) == 0;
    std::vector<float> v;
    std::string body = arc ? token.substr(2) : token;
    size_t pos = 0;
    while (pos <= body.size()) {
      size_t comma = body.find(',', pos);
      if (comma == std::string::npos) comma = body.size();
      v.push_back(std::strtof(body.substr(pos, comma - pos).c_str(), nullptr));
      pos = comma + 1;
    }
    if (!arc) {
      points.emplace_back(v[0], v[1]);
      continue;
    }
    // One chord per 10 degrees but at least 4: 90 to -90 gives 18 chords and 19 points. The sign
    // of the difference sets the direction. The points join the same polyline, so straight lines
    // link an arc to its neighbours.
    int steps = std::max(4, static_cast<int>(std::fabs(v[5] - v[4]) / 10));
    for (int i = 0; i <= steps; ++i) {
      float a = (v[4] + (v[5] - v[4]) * i / steps) * kPiF / 180;
      points.emplace_back(v[0] + v[2] * std::cos(a), v[1] + v[3] * std::sin(a));
    }
  }
  return points;
}

Glyph LoadGlyph(char ch) {
  Glyph g;
  // toupper is undefined for most negative values, so a char that may be signed goes through
  // unsigned char first.
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const GlyphSource& src : kGlyphs) {
    if (src.ch != up) continue;
    std::string all = src.strokes;
    size_t pos = 0;
    while (pos <= all.size()) {
      size_t bar = all.find('|', pos);
      if (bar == std::string::npos) bar = all.size();
      g.strokes.push_back(ParseStroke(all.substr(pos, bar - pos)));
      pos = bar + 1;
    }
    g.minX = 1e9f;
    g.maxX = -1e9f;
    for (const auto& s : g.strokes)
      for (const auto& p : s) {
        // The extents follow the centre lines and leave out the stroke width, so 'I' has width 0.
        g.minX = std::min(g.minX, p.first);
        g.maxX = std::max(g.maxX, p.first);
      }
    return g;
  }
  g.maxX = 2.5f;  // a space or an unknown character
  return g;
}

float Advance(const Glyph& g, const TextStyle& style) { return g.maxX - g.minX + style.spacing; }

}  // namespace

float TextWidth(const std::string& text, const TextStyle& style) {
  float units = 0;
  for (char c : text) units += Advance(LoadGlyph(c), style);
  // No gap follows the last letter. In the default style "HI" is 4 + 1.6 + 0 = 5.6 units, which
  // makes 5.6 * 12 / 6 + 1.5 = 12.7 pixels.
  if (!text.empty()) units -= style.spacing;
  return units * style.height / 6 + style.weight;
}

void DrawText(Canvas& canvas, const std::string& text, float x, float y, const TextStyle& style, Rgba color) {
  const float unit = style.height / 6;
  // Added to each position so that the outer edge of the ink, not its centre line, starts at x, y.
  const float half = style.weight / 2;
  float penUnits = 0;
  for (char c : text) {
    Glyph g = LoadGlyph(c);
    std::vector<float> seg;  // segments in pixels: ax, ay, bx, by
    for (const auto& s : g.strokes)
      for (size_t i = 0; i < s.size(); ++i) {
        const auto& a = s[i];
        // The last point is paired with itself, a segment of zero length that lets even a lone
        // point show as a round dot.
        const auto& b = s[i + 1 < s.size() ? i + 1 : i];
        // Subtracting minX puts the letter's leftmost point at the pen. The slant term is zero at
        // the baseline, uy = 6, and largest at the top: a slant of 0.2 moves the top 1.2 units to
        // the right.
        auto px = [&](float ux, float uy) { return x + half + (penUnits + ux - g.minX + (6 - uy) * style.slant) * unit; };
        seg.insert(seg.end(), {px(a.first, a.second), y + half + a.second * unit, px(b.first, b.second),
                               y + half + b.second * unit});
        if (s.size() == 1) break;
      }
    if (!seg.empty()) {
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (size_t i = 0; i < seg.size(); i += 2) {
        x0 = std::min(x0, seg[i]);
        x1 = std::max(x1, seg[i]);
        y0 = std::min(y0, seg[i + 1]);
        y1 = std::max(y1, seg[i + 1]);
      }
      // The box leaves 2 pixels beyond the ink on each side so that the soft edge is not cut off.
      canvas.Cover(static_cast<int>(x0 - half - 2), static_cast<int>(y0 - half - 2), static_cast<int>(x1 + half + 2),
                   static_cast<int>(y1 + half + 2), color, [&](float px, float py) {
                     // The nearest segment decides, and the letter is covered once, so a
                     // translucent colour is not laid on twice where strokes meet.
                     float d = 1e9f;
                     for (size_t i = 0; i < seg.size(); i += 4)
                       d = std::min(d, DistSegment(px, py, seg[i], seg[i + 1], seg[i + 2], seg[i + 3]));
                     return Coverage(d - half);
                   });
    }
    penUnits += Advance(g, style);
  }
}

void DrawTextCentred(Canvas& canvas, const std::string& text, float cx, float cy, const TextStyle& style,
                     Rgba color) {
  DrawText(canvas, text, cx - TextWidth(text, style) / 2, cy - (style.height + style.weight) / 2, style, color);
}

}  // namespace tandem
