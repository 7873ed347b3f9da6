#pragma once

#include <string>

namespace tandem {

class FileSystem;
struct FrontendContext;
struct ScrollArea;

inline constexpr const char* kLevelBrowserTitle = "Load Level";

// Opens the "Load Level" window over the level directory; it does not become active.
void OpenLevelBrowser(const FrontendContext& ctx);

// Refills the list from directory: "..\" and the subdirectories in the directory colour, then
// the level files in the level colour. Returns how many entries did not fit into the list.
int FillLevelList(ScrollArea& area, const FileSystem& files, const std::string& directory);

// While the browser is the active window: keeps levelPath on the selected entry; "Go !" or a
// double click starts a level or walks into the chosen directory.
void UpdateLevelBrowser(const FrontendContext& ctx);

}  // namespace tandem
