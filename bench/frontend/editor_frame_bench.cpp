#include <benchmark/benchmark.h>

#include <filesystem>

#include "frontend/editor.h"
#include "frontend/editor_check.h"
#include "frontend/editor_file.h"
#include "frontend/editor_tools.h"
#include "frontend/editor_windows.h"
#include "platform/backend/rendered_platform.h"
#include "shell/contexts.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

// One whole editor pass on the headless software renderer at 1280 x 1024: the grid, the toolbar,
// a small level with both players, ground, water and a region, and the properties and triggers
// windows. "batches" counts the frame's draw batches, what the desktop window's renderer pays
// for draw by draw.
void BM_EditorFrame(benchmark::State& state) {
  bench::HeadlessGame headless;
  Game& game = *headless.game;
  const EditorContext editor = EditorOf(game);
  OpenEditor(editor);
  PlaceObject(editor, EditorTool::kHalfSpace, {0, 800}, {0, 800});
  PlaceObject(editor, EditorTool::kPlayer1, {300, 500}, {300, 500});
  PlaceObject(editor, EditorTool::kPlayer2, {450, 500}, {450, 500});
  PlaceObject(editor, EditorTool::kWaterSpace, {600, 700}, {600, 700});
  PlaceObject(editor, EditorTool::kRegion, {800, 400}, {800, 400});
  game.editor.selection = PickObject(editor, {320, 520}, 5.0);
  OpenPropertiesWindow(editor);
  OpenTriggersWindow(editor);
  for (auto _ : state) {
    for (const PassStep& step : EditorPass()) {
      if (!step.run(game)) break;
    }
  }
  state.counters["batches"] =
      static_cast<double>(static_cast<RenderedPlatform&>(*headless.platform).DrawBatches());
  // The editor keeps its working copy beside the game's data; the benchmark leaves none there.
  for (const char* file : {kWorkingCopyPath, kWorkingCopyNotePath, kEditorScratchPath,
                           kEditorCheckPath}) {
    std::filesystem::remove(std::filesystem::path(TANDEM_GAMEDATA_DIR) / file);
  }
}

BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
