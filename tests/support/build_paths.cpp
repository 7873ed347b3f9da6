/*
 * Each path comes from a macro that the build must define for this file.
 */
#include "support/build_paths.h"

namespace tandem::support {

std::filesystem::path SourceDir() { return TANDEM_SOURCE_DIR; }
std::filesystem::path GameDataDir() { return TANDEM_GAMEDATA_DIR; }
std::filesystem::path TandemBinary() { return TANDEM_BINARY; }

}  // namespace tandem::support
