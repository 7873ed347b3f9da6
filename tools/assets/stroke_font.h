#pragma once

#include <string>

#include "canvas.h"

namespace tandem {

// A small vector font of round-capped strokes (A-Z, 0-9, a few marks), drawn anti-aliased.
// Glyphs are 6 units high; lower-case letters are drawn as capitals.
struct TextStyle {
  float height = 12;       // cap height in pixels
  float weight = 1.5f;     // stroke width in pixels
  float spacing = 1.6f;    // gap between letters in units
  float slant = 0;         // x shift per unit of height above the baseline
};

// Width in pixels of text drawn with style.
float TextWidth(const std::string& text, const TextStyle& style);
// Draws text with its top-left corner at x, y.
void DrawText(Canvas& canvas, const std::string& text, float x, float y, const TextStyle& style, Rgba color);
// Draws text centred on cx, cy.
void DrawTextCentred(Canvas& canvas, const std::string& text, float cx, float cy, const TextStyle& style,
                     Rgba color);

}  // namespace tandem
