#pragma once

#include <string>

namespace tandem {

class FileSystem;
struct BestTimes;
struct FrontendContext;
struct ScrollArea;

inline constexpr const char* kLevelBrowserTitle = "Load Level";
inline constexpr const char* kWatchButtonText = "watch";
inline constexpr const char* kNoSolutionText = "no replay";

// Opens the "Load Level" window over the level directory, with levelPath selected when it lies in
// that directory (else "..\"); it does not become active. withWatch adds the "watch" button
// that plays the selected level's recorded solution.
void OpenLevelBrowser(const FrontendContext& ctx, bool withWatch = true);

// Refills the list from directory: "..\" and the subdirectories in the directory colour, then
// the level files in the level colour, each with its best time beside it. Returns how many
// entries did not fit into the list.
int FillLevelList(ScrollArea& area, const FileSystem& files, const std::string& directory,
                  const BestTimes& bestTimes);

// While the browser is the active window: a selected level file becomes levelPath (a selected
// directory leaves it as it is); "Go !" or a double click starts the level or walks into the
// chosen directory; "watch" plays the selected level's solution (menu action "watch").
void UpdateLevelBrowser(const FrontendContext& ctx);

}  // namespace tandem
