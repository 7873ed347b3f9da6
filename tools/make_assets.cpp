// Generates the game's bitmaps and background tune into a data directory:
//   make_assets OUT [--contact-sheet sheet.png]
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

// Every picture on a grey checkerboard, scaled to fit a cell, with its name underneath.
Canvas ContactSheet(const std::vector<GeneratedImage>& images) {
  const int cell = 132, label = 14, columns = 10;
  const int rows = static_cast<int>((images.size() + columns - 1) / columns);
  Canvas sheet(columns * cell, rows * (cell + label), MakeRgb(40, 40, 44));
  TextStyle style;
  style.height = 7;
  style.weight = 1.1f;
  style.spacing = 1.4f;
  for (size_t i = 0; i < images.size(); ++i) {
    const Canvas& img = images[i].canvas;
    const int ox = static_cast<int>(i % columns) * cell, oy = static_cast<int>(i / columns) * (cell + label);
    float scale = std::min(128.0f / img.Width(), 128.0f / img.Height());
    if (scale > 1) scale = std::floor(scale);
    const int w = static_cast<int>(img.Width() * scale), h = static_cast<int>(img.Height() * scale);
    const int x0 = ox + (cell - w) / 2, y0 = oy + (cell - h) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool dark = ((x / 8) + (y / 8)) % 2;
        sheet.At(x0 + x, y0 + y) = dark ? MakeRgb(110, 110, 116) : MakeRgb(150, 150, 156);
        Rgba p = img.At(std::min(img.Width() - 1, static_cast<int>(x / scale)),
                        std::min(img.Height() - 1, static_cast<int>(y / scale)));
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

int Run(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
    std::fprintf(stderr, "usage: make_assets OUT [--contact-sheet sheet.png]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path out = argv[1];
  std::vector<GeneratedImage> images;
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

  std::error_code ec;
  std::filesystem::create_directories(out / "bmps" / "custom", ec);
  std::filesystem::create_directories(out / "Sounds" / "BG", ec);
  for (GeneratedImage& image : images) {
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
  lap("written");
  if (argc == 4 && !WritePng(argv[3], ContactSheet(images))) {
    std::fprintf(stderr, "make_assets: cannot write %s\n", argv[3]);
    return 1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("make_assets: %zu bitmaps and 1 sound in %.0f ms\n", images.size(), ms);
  return 0;
}

}  // namespace

}  // namespace tandem

int main(int argc, char** argv) { return tandem::Run(argc, argv); }
