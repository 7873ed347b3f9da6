/*
 * Puts a level text before the level checker by way of a scratch file, and works out which lines
 * of a trigger section would not survive the game's reader. For the second job each line is
 * classified twice, once by the word it starts with and once by the game's own rules, and a
 * difference between the two is a loss. Lines that pass are then held against the trigger they
 * belong to, so the result depends on their order.
 */
#include "frontend/editor_check.h"

#include <algorithm>

#include "frontend/editor_context.h"
#include "level/level_language.h"
#include "level/trigger.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"
#include "platform/platform.h"

namespace tandem {

namespace {

// "an Entity" and so on; "no" for a line of no kind.
const char* KindName(LineKind kind) {
  const LineKindInfo* info = InfoOf(kind);
  return info != nullptr ? info->name : "no";
}

// The kind a trigger line means to be, from the word it starts with (any case): one of the kinds
// whose keyword counts in any case, but the camera's.
LineKind MeantKind(const std::string& line) {
  // Only the line is lowered, so a keyword in the table has to be in lower case to match. The
  // first entry that fits wins.
  const std::string lower = Lower(line);
  for (const LineKindInfo& info : kLineKinds) {
    if (info.keywordCase != KeywordCase::kAny || info.kind == LineKind::kCam) continue;
    if (lower.rfind(info.keyword, 0) == 0) return info.kind;
  }
  return LineKind::kNone;
}

bool HoldsText(LineKind kind) {
  return kind == LineKind::kEvent || kind == LineKind::kCondition || kind == LineKind::kAction;
}

}  // namespace

std::vector<LevelProblem> CheckLevelText(const EditorContext& ctx, const std::string& text) {
  const FileSystem& files = ctx.frontend.platform.Files();
  // Stops here on failure, since the checker would otherwise read whatever an earlier call left in
  // the file.
  if (!files.WriteFile(kEditorCheckPath, text)) {
    LevelProblem problem;
    problem.message = std::string("cannot write ") + kEditorCheckPath + " for the level checker";
    return {problem};
  }
  return CheckLevel(LevelCheckContext{files, ctx.frontend.images}, kEditorCheckPath);
}

bool HasError(const std::vector<LevelProblem>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const LevelProblem& problem) {
    return problem.severity == Severity::kError;
  });
}

std::vector<std::string> TriggerLineLosses(const std::vector<std::string>& lines) {
  std::vector<std::string> losses;
  bool inTrigger = false;
  int events = 0, conditions = 0, actions = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const LineKind meant = MeantKind(line);
    const LineKind read = ClassifyLine(line);
    std::string loss;
    if (read == LineKind::kNone) {
      loss = "the game ignores this line";
    } else if (read != meant) {
      loss = std::string("the game reads this as ") + KindName(read) + " line" +
             (meant == LineKind::kNone ? "" : std::string(", not as ") + KindName(meant) + " line");
    } else if (HoldsText(read)) {
      const std::string kept = CutTriggerText(line);
      // Rebuilds the line from what is kept, so that anything lost shows as a difference: with
      // "abc" kept of "Event(abc) x", whole is "Event(abc)" and the line is reported.
      const std::string whole = line.substr(0, line.find('(') + 1) + kept + ")";
      // A reference, so the increment below moves the counter of this line's own kind. With a
      // limit of 2, the third such line is the first reported.
      int& count = read == LineKind::kEvent       ? events
                   : read == LineKind::kCondition ? conditions
                                                  : actions;
      const int most = read == LineKind::kEvent       ? kMaxTriggerEvents
                       : read == LineKind::kCondition ? kMaxTriggerConditions
                                                      : kMaxTriggerActions;
      if (!inTrigger) {
        loss = "no NewTrigger line comes before it: the game drops it";
      } else if (kept.empty()) {
        loss = "it has no \")\": the game keeps nothing of it";
      } else if (whole != line) {
        loss = "only \"" + kept + "\" is kept: a trigger text ends at its first \")\"";
      } else if (++count > most) {
        loss = "a trigger holds " + std::to_string(most) + " of these: the game drops it";
      }
    } else if (read == LineKind::kNewTrigger) {
      inTrigger = true;
      // The limits hold for each trigger, so the counts restart with it.
      events = conditions = actions = 0;
    }
    if (loss.empty()) continue;
    // Numbers count from 1 at the section's first line. Each loss adds two entries, so the list is
    // twice as long as the number of losses.
    losses.push_back("line " + std::to_string(k + 1) + ": " + loss);
    losses.push_back("    " + line);
  }
  return losses;
}

}  // namespace tandem
