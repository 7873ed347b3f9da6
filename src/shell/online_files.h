#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "net/net_messages.h"

namespace tandem {

class FileSystem;

// The folder of the guest's data directory that holds the files a host sent.
inline constexpr const char* kOnlineCacheFolder = "online-cache";

// The level at levelPath and every trigger file it loads, as the host sends them: the level
// first, all of them within the limit a level and its trigger files share. False with the
// reason when the level cannot be read or is past the limit.
bool CollectSharedFiles(const FileSystem& files, const std::string& levelPath,
                        std::vector<SharedFile>& shared, std::string& error);

// Writes the files a host sent under cacheRoot (emptied first), each at its game path. A path
// that would leave the folder (absolute, "..", a drive) is refused with the reason.
bool CacheSharedFiles(const std::filesystem::path& cacheRoot, const std::vector<SharedFile>& shared,
                      std::string& error);

}  // namespace tandem
