/*
 * Checks a level by letting the game's reader load it into a private world and watching what the
 * lines change. The reader calls Observe for a line, Judge compares the records and trigger slots
 * with the counts kept from the line before, and an unchanged count means that the line was
 * dropped. Record lines go on to RecordCheck, while trigger texts are kept until the whole level
 * is known. Run then makes the checks that need the complete level and returns the problems sorted
 * by the order in which their lines were met.
 */
#include "checker/level_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "checker/check_text.h"
#include "checker/level_cost_check.h"
#include "checker/record_check.h"
#include "gameplay/camera.h"
#include "gameplay/colour_image.h"
#include "gameplay/player.h"
#include "level/level_language.h"
#include "level/level_objects.h"
#include "level/level_reader.h"
#include "level/player_lookup.h"
#include "level/trigger.h"
#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

// The word a line starts with: the text before its first "(", without blanks.
std::string LeadingWord(const std::string& text) { return Trim(text.substr(0, text.find('('))); }

// The kind a line's leading word names, or kNone.
LineKind LooksLike(const std::string& word) {
  // The first matching row wins. For a kAny row the word is lowered and the keyword is not, so
  // such a keyword must stand in the table in lower case.
  for (const LineKindInfo& info : kLineKinds) {
    const bool anyCase = info.keywordCase == KeywordCase::kAny;
    if (anyCase ? Lower(word) == info.keyword : word == info.keyword) return info.kind;
  }
  return LineKind::kNone;
}

// A capitalised keyword written in another case ("entity(...)"), or nullptr.
const LineKindInfo* MisspeltKeyword(const std::string& word) {
  for (const LineKindInfo& info : kLineKinds) {
    if (info.keywordCase == KeywordCase::kExact && Lower(word) == Lower(info.keyword)) return &info;
  }
  return nullptr;
}

// The fields a line gives: one more than its commas, none without a "(".
int LineFieldCount(const std::string& text) {
  // Commas are counted across the whole line, so "Cam(1,2,3)" gives 2 + 1 = 3 and "Cam()" still
  // gives 1.
  if (text.find('(') == std::string::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
}

std::string DirectoryOf(const std::string& gamePath) {
  // The slash stays on, so a file name can be appended directly: "levels\a.txt" gives "levels\",
  // and a bare name gives an empty string.
  const size_t slash = gamePath.find_last_of("\\/");
  return slash == std::string::npos ? "" : gamePath.substr(0, slash + 1);
}

// How many slots of the current trigger were filled at one moment. The pointer tells whether two
// snapshots belong to the same trigger.
struct SlotCounts {
  const Trigger* trigger = nullptr;
  int events = 0, conditions = 0, actions = 0;
};

// Slots are used from index 1 and taken to have no gaps, so the count stops at the first empty
// one: {"", "a", "b", ""} gives 2. A full array stops at N - 1, before the index runs out of
// range.
template <size_t N>
int Filled(const std::array<std::string, N>& slots) {
  int n = 0;
  while (n + 1 < static_cast<int>(N) && !slots[n + 1].empty()) ++n;
  return n;
}

// A line that the trigger accepted, held back because its words may refer to things made further
// down in the file.
struct TriggerText {
  Location at;
  TriggerPart part;
  std::string text;
};

// Good for one level: the reader's results, the counters and the problems build up in the members,
// and Run has no step that resets them.
class Checker {
 public:
  Checker(const LevelCheckContext& ctx, const std::string& path) : ctx_(ctx), path_(path) {
    InitWorldEntity(world_);
  }

  std::vector<LevelProblem> Run() {
    LevelTarget target{ctx_.files,
                       world_,
                       level_,
                       triggers_,
                       camera_,
                       ctx_.images.effectBase,
                       ctx_.images.lightBase,
                       [this](const std::string& text) { readerErrors_.push_back(text); }};
    target.observeLine = [this](const ReadLine& line) { Observe(line); };
    if (!ReadLevel(target, path_)) {
      Report(Severity::kError, Location{path_, 0, "", 0},
             "cannot be opened (missing, not a regular file or larger than the game reads)");
      return problems_.Sorted();
    }
    // These checks need the finished level. CheckTriggers has to run before CheckRegions because
    // it fills usedRegions_; the other way round, regions that triggers do use would count as
    // unused. order_ now holds the number of the last line, which lets CheckPlayers place its
    // whole-file problems after it.
    FinishCamera();
    records_.CheckBodies();
    CheckTriggers();
    records_.CheckRegions(usedRegions_);
    records_.CheckPlayers(path_, order_);
    return problems_.Sorted();
  }

 private:
  void Report(Severity severity, const Location& at, std::string message) {
    problems_.Report(severity, at, std::move(message));
  }
  void Error(const Location& at, std::string message) { problems_.Error(at, std::move(message)); }
  void Warn(const Location& at, std::string message) { problems_.Warn(at, std::move(message)); }

  SlotCounts Slots() const {
    if (!triggers_.HasCurrent()) return {};
    const Trigger& t = *triggers_.current;
    return {&t, Filled(t.events), Filled(t.conditions), Filled(t.actions)};
  }

  // Runs when the reader has dealt with a line, so the world already shows its effect. The
  // snapshots must be renewed after Judge, which needs the state from before the line; renewed
  // earlier, before and after would be equal and accepted lines would look dropped.
  void Observe(const ReadLine& line) {
    // A byte-order mark before the first line does not hide its keyword from the game.
    const Location at{line.path, line.number,
                      line.number == 1 ? WithoutByteOrderMark(line.text) : line.text, ++order_};
    const bool inTriggerFile = line.path != path_;
    Judge(at, line, inTriggerFile);
    readerErrors_.clear();
    before_ = CountRecords(world_, level_);
    slots_ = Slots();
  }

  // look is what the line's first word says, line.kind what the reader made of it. The field and
  // record checks run only where the two agree; an ignored or misread line returns early and is
  // not counted in kindCounts_.
  void Judge(const Location& at, const ReadLine& line, bool inTriggerFile) {
    const std::string word = LeadingWord(at.text);
    const LineKind look = LooksLike(word);
    if (line.kind == LineKind::kNone) {
      Ignored(at, word, look, inTriggerFile);
      return;
    }
    const LineKindInfo& info = *InfoOf(line.kind);
    if (look != line.kind) {
      // Held back instead of reported: a later Cam line clears it, and FinishCamera warns if none
      // came.
      if (line.kind == LineKind::kCam && Trim(at.text) == kCameraHeader && !inTriggerFile) {
        // The canonical header sets the camera from stale fields; the Cam line after it repairs
        // that.
        pendingCameraHeader_ = at;
        return;
      }
      std::string message =
          "read as " + std::string(info.name) + " line because it holds " + Quote(info.keyword);
      if (info.keywordCase == KeywordCase::kExact) message += " (that keyword counts anywhere in a line, with this case)";
      if (look != LineKind::kNone) {
        message += ", not as " + std::string(InfoOf(look)->name) + " line";
      }
      Error(at, message);
      return;
    }
    // A negative count in the table switches the field checks off, and 0 checks the number of
    // fields but no values.
    if (info.fields >= 0) FieldCount(at, info, at.text);
    if (info.fields > 0) {
      for (std::string& message : UnusableNumbers(line.fields, info.fields)) {
        Warn(at, std::move(message));
      }
    }
    if (const CostlyCount* costly = CostlyCountOf(line.kind)) {
      // Equality makes this warn once: with most = 64 the 65th line is reported and the 66th is
      // not.
      if (++kindCounts_[line.kind] == costly->most + 1) Warn(at, CostlyCountMessage(*costly));
    }
    switch (line.kind) {
      case LineKind::kEntity:
        records_.EntityLine(at, line.fields);
        break;
      case LineKind::kParticle:
        records_.ParticleLine(at, line.fields);
        break;
      case LineKind::kConstraint:
        records_.ConstraintLine(at, line.fields);
        if (std::string stiffness = StiffnessProblem(line.fields); !stiffness.empty()) {
          Warn(at, std::move(stiffness));
        }
        break;
      case LineKind::kHalfSpace:
      case LineKind::kWaterSpace:
        records_.Line(at, line);
        break;
      case LineKind::kLiquidBox:
        records_.LiquidBoxLine(at, line.fields);
        break;
      case LineKind::kRegion:
        records_.RegionLine(at, line.fields);
        break;
      case LineKind::kLight:
        records_.LightLine(at, line.fields);
        break;
      case LineKind::kNewTrigger:
        // No current trigger straight after a NewTrigger line is taken to mean a full table.
        // Otherwise the line is filed under the trigger's id, where CheckTriggers finds it again.
        if (!triggers_.HasCurrent()) {
          Error(at, "a level holds at most " + std::to_string(kMaxTriggers) +
                        " triggers; this one and its lines are dropped");
        } else {
          triggerLines_[triggers_.current->id] = at;
        }
        break;
      case LineKind::kConditionType:
        ConditionType(at, line.fields);
        break;
      case LineKind::kEvent:
        TriggerLine(at, at.text, TriggerPart::kEvent);
        break;
      case LineKind::kCondition:
        TriggerLine(at, at.text, TriggerPart::kCondition);
        break;
      case LineKind::kAction:
        TriggerLine(at, at.text, TriggerPart::kAction);
        break;
      case LineKind::kLoadTrigger:
        if (!FileSystem::Inside(line.fields[1])) {
          Warn(at, "the trigger file " + Quote(line.fields[1]) +
                       " leaves the game's folder: the game takes it for missing");
        }
        // readerErrors_ was emptied after the previous observed line, so what it holds here was
        // raised since then.
        for (const std::string& error : readerErrors_) {
          Error(at, "the trigger file " + Quote(line.fields[1]) +
                        " cannot be read: the game shows " + Quote(error));
        }
        break;
      case LineKind::kCam:
        pendingCameraHeader_.reset();
        break;
      case LineKind::kMarker:
        records_.MarkerLine(at, line.fields);
        break;
      case LineKind::kPortal:
        records_.PortalLine(at, line.fields);
        break;
      case LineKind::kNone:
        break;
    }
  }

  // Goes from the most specific reason to the least. Blank lines and section headers pass
  // silently, a keyword in the wrong case is named, and the rest get the general message. In a
  // trigger file a keyword the reader knows from levels has its own message, ahead of the header
  // test.
  void Ignored(const Location& at, const std::string& word, LineKind look, bool inTriggerFile) {
    const std::string text = Trim(at.text);
    if (text.empty()) return;
    if (inTriggerFile && look != LineKind::kNone) {
      Warn(at,
           "ignored: a trigger file holds only NewTrigger, triggerconditiontype, Event, "
           "Condition and Action lines");
      return;
    }
    for (const char* header : kSectionHeaders) {
      if (text == header) return;
    }
    if (const LineKindInfo* info = MisspeltKeyword(word)) {
      Warn(at, "ignored: the keyword is written " + Quote(info->keyword) + ", with this case");
      return;
    }
    Warn(at, "ignored: the line holds no keyword the reader knows");
  }

  void FieldCount(const Location& at, const LineKindInfo& info, const std::string& text) {
    const int given = LineFieldCount(text);
    if (given == info.fields) return;
    const std::string what = std::string(info.keyword) + " lines have " +
                             std::to_string(info.fields) + " fields; this one has " +
                             std::to_string(given);
    if (given < info.fields) {
      Warn(at, what + ", so the rest keep the values of an earlier line");
    } else {
      Warn(at, what + "; the fields past " + std::to_string(info.fields) + " are not read");
    }
  }

  // The comparison is exact, so "And" is reported as well.
  void ConditionType(const Location& at, const Fields& f) {
    if (!triggers_.HasCurrent()) {
      Error(at, "no trigger to set: the line comes before the first NewTrigger");
    } else if (f[1] != "and" && f[1] != "or") {
      Error(at, Quote(f[1]) +
                    " is neither \"and\" nor \"or\": a trigger without events never "
                    "fires with it");
    }
  }

  // Works out what became of an Event, Condition or Action line. The tests go in order: no
  // trigger, nothing to cut, text lost behind the first ")", text too long, slots full. The first,
  // second and last end the matter; the other two report and go on, since a shortened text can
  // still be added.
  void TriggerLine(const Location& at, const std::string& text, TriggerPart part) {
    const std::string cut = CutTriggerText(text);
    if (!triggers_.HasCurrent()) {
      Error(at, "no trigger to add to: the line comes before the first NewTrigger");
      return;
    }
    if (cut.empty()) {
      Error(at, "the line has no \")\", so nothing is added");
      return;
    }
    // The text ends at the first ")", so "Event(a(b))" leaves ")", which passes, while
    // "Event(a(b),c)" leaves ",c)" and is reported as lost.
    const size_t end = text.find(')') + 1;
    const std::string rest = Trim(text.substr(end));
    if (rest != ")" && rest.find_first_not_of(')') != std::string::npos) {
      Error(at, "the " + std::string(TriggerPartName(part)) +
                    " ends at the first \")\": " + Quote(text.substr(end)) + " is lost");
    }
    if (cut.size() > kMaxTriggerText) {
      Warn(at, "the " + std::string(TriggerPartName(part)) + " is longer than " +
                   std::to_string(kMaxTriggerText) + " bytes: the game keeps only its start");
    }
    // slots_ holds the counts from before this line, now those after it. Going from 2 to 3 means
    // that the text was added, staying at 3 that it was dropped. If the trigger changed in
    // between, the old counts do not apply and counting starts at 0.
    const SlotCounts now = Slots();
    const bool sameTrigger = now.trigger == slots_.trigger;
    const int before = !sameTrigger                      ? 0
                       : part == TriggerPart::kEvent     ? slots_.events
                       : part == TriggerPart::kCondition ? slots_.conditions
                                                         : slots_.actions;
    const int after = part == TriggerPart::kEvent       ? now.events
                      : part == TriggerPart::kCondition ? now.conditions
                                                        : now.actions;
    if (after == before) {
      const int most = part == TriggerPart::kEvent       ? kMaxTriggerEvents
                       : part == TriggerPart::kCondition ? kMaxTriggerConditions
                                                         : kMaxTriggerActions;
      Error(at, "the trigger holds " + std::to_string(most) + " " + TriggerPartName(part) +
                    "s already: this one is dropped");
      return;
    }
    texts_.push_back({at, part, cut});
  }

  void FinishCamera() {
    if (pendingCameraHeader_) {
      Warn(*pendingCameraHeader_,
           "read as a camera line because it holds \"cam\", and no Cam "
           "line after it sets the camera again");
    }
  }

  // Goes over the kept texts twice. The names that actions make are gathered first, so that a
  // trigger may use a name whose creating action stands later in the file; in a single pass such a
  // use would be judged before the name was known.
  void CheckTriggers() {
    TriggerFacts facts{world_, level_, triggers_.triggerCount, {}, {}, nullptr};
    const std::string here = DirectoryOf(path_);
    // A level file counts as present if it is in the levels folder or beside the file being
    // checked.
    facts.levelFileExists = [this, here](const std::string& file) {
      return ctx_.files.Exists("levels\\" + file) || ctx_.files.Exists(here + file);
    };
    for (const TriggerText& t : texts_) {
      if (t.part == TriggerPart::kAction) NoteMadeNames(t.text, facts);
    }
    for (const TriggerText& t : texts_) {
      for (TextFinding& finding : CheckTriggerText(t.part, t.text, facts, usedRegions_)) {
        Report(finding.severity, t.at, std::move(finding.message));
      }
    }
    for (const Trigger& trigger : triggers_.list) {
      // Without a recorded NewTrigger line there is no place to report at. The count test comes
      // first because operator[] would add an empty location for an unknown id.
      if (triggerLines_.count(trigger.id) == 0) continue;
      if (trigger.actions[1].empty()) Warn(triggerLines_[trigger.id], "the trigger has no actions");
      for (std::string& message : GrowthProblems(trigger)) {
        Warn(triggerLines_[trigger.id], std::move(message));
      }
    }
  }

  // Held by reference, so the context must outlive the Checker.
  const LevelCheckContext& ctx_;
  std::string path_;
  World world_;
  LevelObjects level_;
  Triggers triggers_;
  Camera camera_;

  // Number of lines observed so far, trigger files included. It orders problems across files,
  // which line numbers cannot do.
  int order_ = 0;
  // The record counts as they stood after the previous observed line.
  RecordCounts before_;
  ProblemList problems_;
  // Works from the live world_ and before_, so it has to see their later changes. What it is given
  // must be declared above it, because members are constructed in that order.
  RecordCheck records_{ctx_, world_, level_, before_, problems_};
  SlotCounts slots_;
  std::vector<std::string> readerErrors_;
  std::map<int, Location> triggerLines_;     // the NewTrigger line of each trigger id
  std::vector<TriggerText> texts_;
  std::set<int32_t> usedRegions_;
  std::optional<Location> pendingCameraHeader_;
  std::map<LineKind, size_t> kindCounts_;  // lines of each costly kind so far
};

}  // namespace

std::vector<LevelProblem> CheckLevel(const LevelCheckContext& ctx, const std::string& path) {
  return Checker(ctx, path).Run();
}

int CheckExitCode(const std::vector<LevelProblem>& problems) {
  // The worst problem decides, wherever it stands in the list: an error followed by a warning
  // gives max(2, 1) = 2.
  int code = 0;
  for (const LevelProblem& problem : problems) {
    code = std::max(code, problem.severity == Severity::kError ? 2 : 1);
  }
  return code;
}

std::string FormatProblem(const LevelProblem& problem) {
  std::string text = problem.path;
  if (problem.line > 0) text += ":" + std::to_string(problem.line);
  text += problem.severity == Severity::kError ? ": error: " : ": warning: ";
  text += problem.message + "\n";
  if (problem.line > 0) text += "    " + problem.text + "\n";
  return text;
}

}  // namespace tandem
