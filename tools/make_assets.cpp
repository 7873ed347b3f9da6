// Generates the game's bitmaps, background tune and sound effects into a data directory:
//   make_assets OUT [--contact-sheet sheet.png]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "assets/asset_set.h"
#include "assets/stroke_font.h"

namespace tandem {

namespace {

// Looks a picture up by its path with a linear search, comparing the whole string, so the spelling
// and case must match exactly. A miss ends the process with status 1, which lets the preview
// functions use the result without a check. The reference points into the vector, so it holds only
// while no image is added or removed.
const Canvas& Find(const std::vector<GeneratedImage>& images, const std::string& path) {
  for (const GeneratedImage& image : images)
    if (image.path == path) return image.canvas;
  std::fprintf(stderr, "make_assets: no image %s\n", path.c_str());
  std::exit(1);
}

// Draws img stretched over the box x0..x1, y0..y1, turned clockwise by quarter turns as the game
// turns its corner and border pieces, with bilinear filtering and an overall alpha.
void DrawStretched(Canvas& dst, const Canvas& img, float x0, float y0, float x1, float y1, int quarterTurns,
                   float alpha) {
  // The start is cut down and the end rounded up, so a pixel the box covers only partly is still
  // drawn, at full alpha. A box from 370 to 420 fills pixels 370 to 419.
  for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
      // Adding 0.5 samples at the pixel's centre, so u and v run from just above 0 to just below 1
      // when the box lies on whole pixels.
      float u = (x + 0.5f - x0) / (x1 - x0), v = (y + 0.5f - y0) / (y1 - y0);
      float su = u, sv = v;
      // The turn is applied backwards, from target to source. For one quarter turn the target's
      // top right, u = 1 and v = 0, reads su = 0 and sv = 0, the source's top left, which is a
      // clockwise turn.
      if (quarterTurns == 1) su = v, sv = 1 - u;
      if (quarterTurns == 2) su = 1 - u, sv = 1 - v;
      if (quarterTurns == 3) su = 1 - v, sv = u;
      // Taking off 0.5 puts whole numbers on source pixel centres. With a 64 pixel source in a 64
      // pixel box the first pixel gives fx = 0, so an unscaled picture is copied without blur.
      float fx = su * img.Width() - 0.5f, fy = sv * img.Height() - 0.5f;
      // Floor is needed because fx can be negative at the border: at double size the first pixel
      // has fx = -0.25, giving ix = -1 and tx = 0.75. A plain cast would give ix = 0 and a
      // negative weight.
      int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      float tx = fx - ix, ty = fy - iy;
      // Neighbours outside the picture repeat its border pixel, so ix = -1 and ix + 1 = Width()
      // stay valid reads.
      auto at = [&](int px, int py) {
        return img.At(std::clamp(px, 0, img.Width() - 1), std::clamp(py, 0, img.Height() - 1));
      };
      Rgba c = Mix(Mix(at(ix, iy), at(ix + 1, iy), tx), Mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
      dst.Blend(x, y, c, alpha);
    }
}

// The framed rectangle of the window manager: body, four turned corners, four border strips.
void DrawPanelPreview(Canvas& dst, const std::vector<GeneratedImage>& images, float x, float y, float w, float h,
                      float e, const std::string& fill, const std::string& corner, const std::string& edge,
                      float alpha) {
  const Canvas& f = Find(images, fill);
  const Canvas& c = Find(images, corner);
  const Canvas& b = Find(images, edge);
  // The body fills exactly w by h and the frame lies outside it, e thick, so a 320 wide window
  // with e = 6 spans 332 pixels. On whole coordinates the nine parts do not overlap, so a
  // translucent alpha is not applied twice anywhere.
  DrawStretched(dst, f, x, y, x + w, y + h, 0, alpha);
  // The corner picture is the top left piece; the others follow clockwise with one more quarter
  // turn each.
  DrawStretched(dst, c, x - e, y - e, x, y, 0, alpha);
  DrawStretched(dst, c, x + w, y - e, x + w + e, y, 1, alpha);
  DrawStretched(dst, c, x + w, y + h, x + w + e, y + h + e, 2, alpha);
  DrawStretched(dst, c, x - e, y + h, x, y + h + e, 3, alpha);
  // The border picture is the top strip. An odd number of turns swaps its axes, so its length runs
  // down the sides.
  DrawStretched(dst, b, x, y - e, x + w, y, 0, alpha);
  DrawStretched(dst, b, x + w, y, x + w + e, y + h, 1, alpha);
  DrawStretched(dst, b, x, y + h, x + w, y + h + e, 2, alpha);
  DrawStretched(dst, b, x - e, y, x, y + h, 3, alpha);
}

// A window with a button, a track bar and a scroll area, and a few bodies at the size the game
// draws them, over a sky-coloured background.
Canvas ScenePreview(const std::vector<GeneratedImage>& images) {
  Canvas scene(1320, 260, MakeRgb(40, 30, 10));
  const std::string gui = "bmps/GUI/";
  // In the four panels here the pictures named edge go in as the corner and those named vertex as
  // the border strip.
  DrawPanelPreview(scene, images, 20, 20, 320, 200, 6, gui + "fill.bmp", gui + "edge.bmp", gui + "vertex.bmp", 200 / 255.0f);
  const Canvas& close = Find(images, gui + "close.bmp");
  const Canvas& maxi = Find(images, gui + "maximize.bmp");
  const Canvas& mini = Find(images, gui + "minimize.bmp");
  const Canvas& grip = Find(images, gui + "resize.bmp");
  float bx = 20 + 320 - close.Width();
  scene.Stamp(close, static_cast<int>(bx), 20);
  scene.Stamp(maxi, static_cast<int>(bx - mini.Width()), 20);
  scene.Stamp(mini, static_cast<int>(bx - mini.Width() - maxi.Width()), 20);
  scene.Stamp(grip, 20 + 320 - grip.Width(), 20 + 200 - grip.Height());
  TextStyle style;
  style.height = 8;
  style.weight = 1.3f;
  DrawText(scene, "Load Level", 25, 23, style, MakeRgb(255, 255, 255));
  DrawPanelPreview(scene, images, 40, 60, 80, 24, 2, gui + "button/buttonfill.bmp", gui + "button/buttonedge.bmp",
                   gui + "button/buttonvertex.bmp", 1.0f);
  DrawTextCentred(scene, "OK", 80, 72, style, MakeRgb(255, 255, 255));
  DrawPanelPreview(scene, images, 40, 110, 150, 16, 2, gui + "trackbar/trackbarfill.bmp",
                   gui + "trackbar/trackbaredge.bmp", gui + "trackbar/trackbarvertex.bmp", 200 / 255.0f);
  // The line goes first so that the bar lies on top of it.
  DrawStretched(scene, Find(images, gui + "trackbar/trackbarline.bmp"), 45, 110, 185, 126, 0, 200 / 255.0f);
  DrawStretched(scene, Find(images, gui + "trackbar/trackbarbar.bmp"), 95, 111, 105, 125, 0, 200 / 255.0f);
  DrawPanelPreview(scene, images, 210, 60, 110, 140, 2, gui + "scrollarea/scrollareafill.bmp",
                   gui + "scrollarea/scrollareaedge.bmp", gui + "scrollarea/scrollareavertex.bmp", 200 / 255.0f);
  DrawStretched(scene, Find(images, gui + "scrollarea/scrollarealine.bmp"), 312, 60, 317, 200, 0, 200 / 255.0f);
  DrawStretched(scene, Find(images, gui + "scrollarea/scrollareabar.bmp"), 310, 80, 319, 90, 0, 200 / 255.0f);
  // The highlight covers 77 to 93, around the second row, whose text starts at 63 + 16 = 79. It
  // must come before the text, which is black in that row only.
  DrawStretched(scene, Find(images, gui + "scrollarea/scrollareaselected.bmp"), 210, 77, 320, 93, 0, 125 / 255.0f);
  for (int row = 0; row < 6; ++row)
    DrawText(scene, "level" + std::to_string(row + 1), 212, 63.0f + row * 16, style,
             row == 1 ? MakeRgb(0, 0, 0) : MakeRgb(255, 255, 255));
  // Bodies at play size: players, boxes, a wall, coloured wall and quad, a plank.
  const char* bodies[] = {"bmps/player.bmp", "bmps/player2.bmp", "bmps/box.bmp", "bmps/box2.bmp",
                          "bmps/icebox.bmp", "bmps/barrel.bmp", "bmps/quad.bmp", "bmps/warning.bmp"};
  for (int i = 0; i < 8; ++i) DrawStretched(scene, Find(images, bodies[i]), 370.0f + i * 60, 20, 420.0f + i * 60, 70, 0, 1);
  DrawStretched(scene, Find(images, "bmps/wall.bmp"), 370, 90, 850, 120, 0, 1);
  // The plain colour goes down first and the wall picture over the same box; the green quad below
  // is layered the same way.
  DrawStretched(scene, Find(images, "bmps/colors/red.bmp"), 370, 130, 610, 160, 0, 1);
  DrawStretched(scene, Find(images, "bmps/coloredwall.bmp"), 370, 130, 610, 160, 0, 1);
  DrawStretched(scene, Find(images, "bmps/colors/green.bmp"), 620, 130, 700, 210, 0, 1);
  DrawStretched(scene, Find(images, "bmps/coloredquad.bmp"), 620, 130, 700, 210, 0, 1);
  DrawStretched(scene, Find(images, "bmps/strap.bmp"), 370, 175, 610, 205, 0, 1);
  DrawStretched(scene, Find(images, "bmps/icewall.bmp"), 720, 130, 850, 210, 0, 1);
  DrawStretched(scene, Find(images, "bmps/menu/start.bmp"), 880, 20, 1055, 120, 0, 1);
  DrawStretched(scene, Find(images, "bmps/menu/settings.bmp"), 1070, 20, 1270, 120, 0, 1);
  DrawStretched(scene, Find(images, "bmps/menu/quit.bmp"), 880, 140, 1030, 240, 0, 1);
  DrawStretched(scene, Find(images, "bmps/menu/credits.bmp"), 1070, 140, 1145, 180, 0, 1);
  DrawStretched(scene, Find(images, "bmps/aquarium.bmp"), 1170, 140, 1300, 240, 0, 50 / 255.0f);
  DrawStretched(scene, Find(images, "bmps/poisonbox.bmp"), 1170, 140, 1300, 240, 0, 150 / 255.0f);
  return scene;
}

// Every picture on a grey checkerboard, scaled to fit a cell, with its name underneath.
Canvas ContactSheet(const std::vector<GeneratedImage>& images) {
  const int cell = 132, label = 14, columns = 10;
  // Rounds up so that a part-filled last row gets its space: 41 pictures need 5 rows, 40 need 4.
  const int rows = static_cast<int>((images.size() + columns - 1) / columns);
  const Canvas scene = ScenePreview(images);
  // Ten cells of 132 make 1320 pixels, the width of the scene placed under the grid, so a change
  // to either size must consider the other.
  Canvas sheet(columns * cell, rows * (cell + label) + scene.Height(), MakeRgb(40, 40, 44));
  sheet.Stamp(scene, 0, rows * (cell + label));
  TextStyle style;
  style.height = 7;
  style.weight = 1.1f;
  style.spacing = 1.4f;
  for (size_t i = 0; i < images.size(); ++i) {
    const Canvas& img = images[i].canvas;
    const int ox = static_cast<int>(i % columns) * cell, oy = static_cast<int>(i / columns) * (cell + label);
    // The longer side fits 128 pixels, which leaves at least 2 pixels of the cell free on each
    // side.
    float scale = std::min(128.0f / img.Width(), 128.0f / img.Height());
    // Enlarging uses whole factors so that source pixels stay equally large: a 50 pixel square has
    // scale 2.56, cut to 2, and shows at 100. Shrinking keeps its fraction.
    if (scale > 1) scale = std::floor(scale);
    const int w = static_cast<int>(img.Width() * scale), h = static_cast<int>(img.Height() * scale);
    const int x0 = ox + (cell - w) / 2, y0 = oy + (cell - h) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool dark = ((x / 8) + (y / 8)) % 2;
        sheet.At(x0 + x, y0 + y) = dark ? MakeRgb(110, 110, 116) : MakeRgb(150, 150, 156);
        // Takes the nearest source pixel without filtering; the min keeps a rounded-up quotient
        // from stepping past the last column or row.
        Rgba p = img.At(std::min(img.Width() - 1, static_cast<int>(x / scale)),
                        std::min(img.Height() - 1, static_cast<int>(y / scale)));
        // A 24-bit picture is shown with hard edges: alpha 0.4 becomes 0 and 0.6 becomes 1. Only
        // the local copy p changes.
        if (images[i].bits == 24) {
          bool key = p.a < 0.5f;
          p.a = key ? 0.0f : 1.0f;
        }
        sheet.Blend(x0 + x, y0 + y, p);
      }
    std::string name = std::filesystem::path(images[i].path).stem().string();
    DrawText(sheet, name, static_cast<float>(ox + 4), static_cast<float>(oy + cell + 1), style, MakeRgb(230, 230, 230));
  }
  return sheet;
}

// Returns 2 for wrong arguments, 1 when a file cannot be written and 0 on success. The first
// failed write stops the run and leaves the files already written in place.
int Run(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
    std::fprintf(stderr, "usage: make_assets OUT [--contact-sheet sheet.png]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path out = argv[1];
  std::vector<GeneratedImage> images;
  // Prints the time since the start, not since the previous lap, and only when the environment
  // variable is set, whatever its value.
  auto lap = [&start](const char* what) {
    if (std::getenv("MAKE_ASSETS_TIMING"))
      std::printf("%s %.0f ms\n", what, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  };
  AddWorldImages(images);
  lap("world");
  AddEffectImages(images);
  lap("effects");
  AddGuiImages(images);
  lap("gui");

  // The error code keeps create_directories from throwing. It is not read; a missing directory
  // shows up as the failed write of a file in it.
  std::error_code ec;
  std::filesystem::create_directories(out / "bmps" / "custom", ec);
  std::filesystem::create_directories(out / "Sounds" / "BG", ec);
  for (GeneratedImage& image : images) {
    // Alters the canvas in place before it is written, so the contact sheet made later uses the
    // altered pictures too.
    if (image.bits == 32) image.canvas.BleedColour(2);
    const std::filesystem::path path = out / image.path;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!WriteBmp(path.string(), image.canvas, image.bits)) {
      std::fprintf(stderr, "make_assets: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  const std::filesystem::path tune = out / "Sounds" / "BG" / "BG_1.wav";
  if (!WriteWav(tune.string(), MakeBackgroundTune(), kTuneSampleRate)) {
    std::fprintf(stderr, "make_assets: cannot write %s\n", tune.string().c_str());
    return 1;
  }
  std::filesystem::create_directories(out / "Sounds" / "FX", ec);
  // Starts at 1 to count the background tune.
  int sounds = 1;
  for (int kind = 0; kind < kSoundKindCount; ++kind) {
    const SoundKind k = static_cast<SoundKind>(kind);
    for (int v = 0; v < SoundVariants(k); ++v) {
      // File numbers start at 1 while variants start at 0, so a kind with three variants gives
      // files ending in _1, _2 and _3.
      const std::filesystem::path path =
          out / "Sounds" / "FX" / (std::string(SoundKindName(k)) + "_" + std::to_string(v + 1) + ".wav");
      if (!WriteWav(path.string(), MakeSoundEffect(k, v), kTuneSampleRate)) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.string().c_str());
        return 1;
      }
      sounds += 1;
    }
  }
  lap("written");
  // The sheet is drawn only when asked for, as the argument check allows four arguments only with
  // the flag. Its path is used as given, not placed under OUT.
  if (argc == 4 && !WritePng(argv[3], ContactSheet(images))) {
    std::fprintf(stderr, "make_assets: cannot write %s\n", argv[3]);
    return 1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("make_assets: %zu bitmaps and %d sounds in %.0f ms\n", images.size(), sounds, ms);
  return 0;
}

}  // namespace

}  // namespace tandem

int main(int argc, char** argv) { return tandem::Run(argc, argv); }
