// docs/dump-format.md against the dump itself: every field a few representative dumps hold is
// documented, in the row of its record, and every record the document names is one the dump has.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/build_paths.h"
#include "support/headless_run.h"
#include "support/read_dump.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

// A row of the document's tables: the paths its first cell names, and every name in backticks
// anywhere in the row.
struct DocRow {
  std::vector<std::string> paths;
  std::set<std::string> words;
};

std::vector<std::string> Backticked(const std::string& text) {
  std::vector<std::string> names;
  for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
    const size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

std::vector<DocRow> ReadRows(const std::string& document) {
  std::vector<DocRow> rows;
  size_t start = 0;
  while (start < document.size()) {
    size_t end = document.find('\n', start);
    if (end == std::string::npos) end = document.size();
    const std::string line = document.substr(start, end - start);
    start = end + 1;
    if (line.rfind("| `", 0) != 0) continue;  // headers, separators and prose
    const size_t split = line.find(" | ");
    DocRow row;
    row.paths = Backticked(line.substr(0, split));
    for (const std::string& word : Backticked(line)) row.words.insert(word);
    rows.push_back(row);
  }
  return rows;
}

// Objects whose keys are data rather than fields.
bool IsMap(const std::string& path) { return path == "keyMap"; }

// Every field of the dump as (the path of its object, its key); elements of an array share the
// path of the array with "[]" after it. Every path met goes to seen.
void CollectFields(const DumpJson& value, const std::string& path,
                   std::set<std::pair<std::string, std::string>>& fields,
                   std::set<std::string>& seen) {
  seen.insert(path);
  if (value.is_array()) {
    for (const DumpJson& element : value) CollectFields(element, path + "[]", fields, seen);
    return;
  }
  if (!value.is_object() || IsMap(path)) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    fields.insert({path, it.key()});
    CollectFields(it.value(), path.empty() ? it.key() : path + "." + it.key(), fields, seen);
  }
}

// True when ancestor is path itself or a record that holds it.
bool Holds(const std::string& ancestor, const std::string& path) {
  if (path.rfind(ancestor, 0) != 0) return false;
  return path.size() == ancestor.size() || path[ancestor.size()] == '.' ||
         path[ancestor.size()] == '[';
}

// A level of the game with more in it: buffs, an explosion, an info window, a tip, a message, a
// variable, a timer and two portals.
DumpJson PlayedLevel(support::GameDataCopy& data) {
  std::string level = data.Read("levels/world_7.lvl");
  level +=
      "\r\nPortal(200,300,200,400,91,92)\r\nPortal(600,300,600,400,92,91)\r\n"
      "NewTrigger\r\nEvent(levelstart())\r\nAction(addbuff(3,fire,200))\r\n"
      "Action(addbuff(4,blink,200))\r\nAction(explode(5,100))\r\n"
      "Action(createinfowindow(note))\r\nAction(setwindowtext(hello))\r\n"
      "Action(createtip(hello,500,255,255,255))\r\nAction(createcommandcallback(said,500,9,9,9))"
      "\r\n"
      "Action(newvar(n,1))\r\nAction(createtimer(7))\r\n";
  data.Write("levels/dumped.lvl", level);
  const auto run =
      support::RunTandem({"--headless", "--level", "levels\\dumped.lvl", "--frames", "40", "--data",
                          data.Path().string(), "--dump", (data.Path() / "level.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return support::ReadDump(data.Path() / "level.json");
}

// The menu with the settings window and the level browser open side by side.
DumpJson MenuWithWindows(support::GameDataCopy& data) {
  data.Write("menu.txt", R"(5 mouse 450 450
6 button left down
8 button left up
20 mouse 300 150
21 button left down
23 button left up
)");
  const auto run = support::RunTandem(
      {"--headless", "--menu", "--frames", "40", "--data", data.Path().string(), "--input",
       (data.Path() / "menu.txt").string(), "--dump", (data.Path() / "menu.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return support::ReadDump(data.Path() / "menu.json");
}

TEST(DumpFormat, TheDocumentNamesEveryFieldOfTheDumpAndNothingElse) {
  support::GameDataCopy data;
  std::set<std::pair<std::string, std::string>> fields;
  std::set<std::string> seen;
  for (const DumpJson& dump : {PlayedLevel(data), MenuWithWindows(data)}) {
    ASSERT_TRUE(dump.is_object());
    CollectFields(dump, "", fields, seen);
  }
  // The runs reach what the document has to say about.
  for (const char* reached :
       {"world.waterSpaces[]", "world.liquidBoxes[].particles[]", "world.portals[]",
        "world.surfaceNodes[]", "lights[]", "markers[]", "buffs[].target", "effects[]",
        "trails[].anchor", "weatherParticles.list[]", "gui.windows[].scrollAreas[]",
        "gui.windows[].trackBars[]", "gui.windows[].buttons[]", "gui.windows[].labels[]",
        "triggers.list[]", "variables[]", "timers[]", "images.imageRegistry[]"}) {
    EXPECT_TRUE(seen.count(reached)) << reached << " is in none of the dumps";
  }

  const std::vector<DocRow> rows =
      ReadRows(support::ReadFile(support::SourceDir() / "docs/dump-format.md"));
  ASSERT_FALSE(rows.empty());
  std::set<std::string> documented;
  for (const DocRow& row : rows) documented.insert(row.paths.begin(), row.paths.end());

  for (const auto& [object, key] : fields) {
    const std::string path = object.empty() ? key : object + "." + key;
    if (documented.count(path)) continue;
    // Else the row of the nearest record that holds the field names it.
    std::string nearest;
    for (const std::string& name : documented) {
      if (Holds(name, object) && name.size() > nearest.size()) nearest = name;
    }
    bool named = false;
    for (const DocRow& row : rows) {
      for (const std::string& name : row.paths)
        named = named || (name == nearest && row.words.count(key));
    }
    EXPECT_TRUE(!nearest.empty() && named)
        << "`" << path << "` is not in docs/dump-format.md (looked in the row of `" << nearest
        << "`)";
  }
  // The other way round: the document names no record the dump lacks. An online game's status
  // is only in the dump of a run that played online, a window animation only while a window is
  // maximised or minimised, and the broad phase's pairs are emptied at the end of every physics
  // step, so a dump between frames never holds one.
  for (const std::string& name : documented) {
    if (Holds("online", name) || Holds("gui.windowAnimations[]", name) ||
        Holds("world.collisionPairs[]", name)) {
      continue;
    }
    EXPECT_TRUE(seen.count(name)) << "docs/dump-format.md names `" << name
                                  << "`, which no dump holds";
  }
}

}  // namespace
}  // namespace tandem
