/*
 * Turns the game's drawing into entries that a test can read. Each draw call adds an entry through
 * Record, which sets the kind and the blend mode, and then fills in the fields that its kind uses.
 * LoadImage looks at the real file instead, so that a missing picture fails as it would in the
 * game.
 */
#include "support/fake_platform.h"

#include <fstream>
#include <random>
#include <sstream>

namespace tandem::support {

namespace fs = std::filesystem;

bool FakePlatform::LoadImage(int image, const std::string& gamePath) {
  triedImages.push_back(gamePath);
  // Dropped before the file is tried, so after a failed reload HasImage says no instead of
  // reporting the old picture.
  loadedImages.erase(image);
  std::ifstream in(files_.HostPath(gamePath), std::ios::binary);
  char magic[2] = {0, 0};
  // A missing or one-byte file fails the read. Beyond that only the two letters count; the rest of
  // the bitmap is not looked at.
  if (!in.read(magic, 2) || magic[0] != 'B' || magic[1] != 'M') return false;
  loadedImages[image] = gamePath;
  return true;
}

void FakePlatform::DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) {
  DrawCall& call = Record("quad");
  call.image = image;
  for (int k = 0; k < 4; ++k) call.corners[k] = corners[k];
  call.alpha = alpha;
}

void FakePlatform::DrawImage(int image, int x, int y, int width, int height, double angle,
                             int alpha) {
  DrawCall& call = Record("image");
  call.image = image;
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  call.angle = angle;
  call.alpha = alpha;
}

void FakePlatform::DrawBox(int x, int y, int width, int height, Color color, bool filled) {
  DrawCall& call = Record("box");
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  call.color = color;
  call.filled = filled;
}

void FakePlatform::DrawLine(int x1, int y1, int x2, int y2, Color color) {
  DrawCall& call = Record("line");
  call.x = x1;
  call.y = y1;
  // For a line these two hold its end point and not a size.
  call.width = x2;
  call.height = y2;
  call.color = color;
}

void FakePlatform::DrawText(int x, int y, const std::string& text, Color foreground, Color,
                            bool transparentBackground, FontId) {
  DrawCall& call = Record("text");
  call.x = x;
  call.y = y;
  call.text = text;
  call.color = foreground;
  call.transparent = transparentBackground;
}

std::vector<FakePlatform::DrawCall> FakePlatform::CallsOf(const std::string& kind) const {
  std::vector<DrawCall> result;
  for (const DrawCall& call : calls) {
    if (call.kind == kind) result.push_back(call);
  }
  return result;
}

}  // namespace tandem::support
