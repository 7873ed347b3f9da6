/*
 * Converts between the level name a player types and the game path of the file in the player's
 * folder. Both directions apply the same name rules, so a name offered for an existing level
 * passes them again when it is typed back; the check against the game's own levels is made only on
 * the way to a path.
 */
#include "level/player_levels.h"

#include <cctype>

#include "platform/plain_text.h"
#include "platform/user_data.h"

namespace tandem {

namespace {

// Ignores case, so "Cave.LVL" counts too. The size test keeps the subtraction below from wrapping
// on short names.
bool EndsWithLvl(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".lvl";
}

// Why a name cannot be a level file of the player's folder; "" when it can.
std::string NameProblem(const std::string& name) {
  if (name.empty()) return "type a name for the level";
  if (name.find("..") != std::string::npos) return "a level name cannot hold \"..\"";
  if (name.find_first_of("\\/:") != std::string::npos) {
    return "a level name cannot hold \\, / or : (the level goes into levels\\mine\\)";
  }
  if (name.find_first_of(",()") != std::string::npos) {
    return "a level name cannot hold , ( or ): level.ini and the triggers could not name it";
  }
  if (name.find_first_of("<>\"|?*") != std::string::npos) {
    return "a level name cannot hold < > \" | ? or *";
  }
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "a level name cannot hold control characters";
  }
  if (name.front() == '.') return "a level name cannot begin with a dot";
  if (name.size() > kMaxLevelNameLength) {
    return "a level name holds at most " + std::to_string(kMaxLevelNameLength) + " characters";
  }
  return "";
}

}  // namespace

std::string PlayerLevelPath(const FileSystem& files, const std::string& typed, std::string& why) {
  std::string name = Trim(typed);
  // Trimmed again because cutting the ending can bare a blank: "cave .lvl" becomes "cave". Only
  // one ending is dropped.
  if (EndsWithLvl(name)) name = Trim(name.substr(0, name.size() - 4));
  why = NameProblem(name);
  // Looked up only once the name itself is acceptable, so the first reason found is the one
  // reported.
  if (why.empty() && IsShippedLevelName(files, name)) {
    why = name + " is a level of the game; choose another name";
  }
  if (!why.empty()) return "";
  return kPlayerLevelDirectory + name + ".lvl";
}

std::string PlayerLevelName(const std::string& levelPath) {
  const std::string folder = kPlayerLevelDirectory;
  if (levelPath.size() <= folder.size() || !EndsWithLvl(levelPath)) return "";
  std::string start = levelPath.substr(0, folder.size());
  for (char& c : start) {
    // Brings the start of the path to the spelling of kPlayerLevelDirectory, lower case with
    // backslashes, so "Levels/Mine/" matches as well. The name keeps its case.
    c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (start != folder) return "";
  // levels\mine\cave.lvl has 20 characters, less 12 for the folder and 4 for the ending, which
  // leaves "cave". A name that breaks the rules, such as one in a subfolder, gives "".
  const std::string name = levelPath.substr(folder.size(), levelPath.size() - folder.size() - 4);
  return NameProblem(name).empty() ? name : "";
}

}  // namespace tandem
