#pragma once

#include <filesystem>

namespace tandem::support {

// Where this build keeps things. Only build_paths.cpp sees the build's own paths, so that every
// other test file compiles the same in any checkout and the compile cache is shared.
std::filesystem::path SourceDir();     // the checkout
std::filesystem::path GameDataDir();   // the staged game data: levels, bitmaps, sounds, ini files
std::filesystem::path TandemBinary();  // the game executable

}  // namespace tandem::support
