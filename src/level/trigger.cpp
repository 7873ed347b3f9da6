/*
 * Builds the trigger list line by line: a new trigger becomes current, and the events, conditions,
 * actions and condition type that follow go into it. Triggers::current carries this state between
 * calls, so they must come in the order of the lines; whatever arrives while no trigger is current
 * is dropped. LoadTriggerFile drives the same calls from a separate file and adds to the triggers
 * already there.
 */
#include "level/trigger.h"

#include <cctype>
#include <iterator>

#include "level/split_command.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"

namespace tandem {

namespace {

// A text past kMaxTriggerText keeps its closing ")", so that the level writes and reads it back
// unchanged.
std::string CutTriggerSlot(const std::string& text) {
  if (text.size() <= kMaxTriggerText) return text;
  if (text.back() != ')') return CutText(text, kMaxTriggerText);
  // One byte is set aside for the bracket: a text of 1500 bytes keeps at most 1023 and then gets
  // ")", so it stays within 1024.
  return CutText(text, kMaxTriggerText - 1) + ")";
}

// Slot 0 is never used, so an array of N elements takes N - 1 texts. Empty texts are turned away
// because "" marks a free slot.
template <size_t N>
void StoreInFirstFreeSlot(std::array<std::string, N>& slots, const std::string& text) {
  if (text.empty()) return;
  for (size_t k = 1; k < N; ++k) {
    if (slots[k].empty()) {
      slots[k] = CutTriggerSlot(text);
      return;
    }
  }
}

}  // namespace

void NewTrigger(Triggers& triggers) {
  if (triggers.triggerCount >= kMaxTriggers) {
    // Lines that follow belong to the refused trigger, so none may land in the previous one.
    triggers.current = triggers.list.end();
    return;
  }
  // Inserts right behind the current trigger, or at the end when there is none.
  auto where = triggers.HasCurrent() ? std::next(triggers.current) : triggers.list.end();
  auto created = triggers.list.emplace(where);
  // The id is the count before it grows: the first trigger gets 0 and the last one allowed 32766,
  // so both id and count fit 16 bits.
  created->id = triggers.triggerCount;
  triggers.triggerCount = static_cast<int16_t>(triggers.triggerCount + 1);
  triggers.current = created;
}

void AddEvent(Triggers& triggers, const std::string& text) {
  if (triggers.HasCurrent()) StoreInFirstFreeSlot(triggers.current->events, text);
}

void AddCondition(Triggers& triggers, const std::string& text) {
  if (triggers.HasCurrent()) StoreInFirstFreeSlot(triggers.current->conditions, text);
}

void AddAction(Triggers& triggers, const std::string& text) {
  if (triggers.HasCurrent()) StoreInFirstFreeSlot(triggers.current->actions, text);
}

void SetConditionType(Triggers& triggers, const std::string& text) {
  if (triggers.HasCurrent()) triggers.current->conditiontype = text;
}

// Stopping at the first ")" keeps the inner command's bracket and leaves off the line's own:
// "Action(createtip(Hello,1000))" gives "createtip(Hello,1000)".
std::string CutTriggerText(const std::string& line) {
  const size_t open = line.find('(');
  const size_t start = open == std::string::npos ? 0 : open + 1;
  const size_t close = line.find(')');
  if (close == std::string::npos || close < start) return "";
  return line.substr(start, close - start + 1);
}

bool LoadTriggerFile(const FileSystem& files, Triggers& triggers, const std::string& path,
                     uintmax_t& budget, const LineObserver* observe) {
  LineReader reader = files.OpenLines(path, budget);
  if (!reader.IsOpen()) return false;
  // A file larger than the budget was refused on opening, so this cannot wrap. The caller's budget
  // shrinks, which makes all files of one level load share it.
  budget -= reader.Size();
  Fields fields;
  std::string line;
  int number = 0;
  while (reader.Next(line)) {
    ++number;
    SplitFields(line, fields);
    const std::string lower = Lower(line);
    LineKind kind = LineKind::kNone;
    // The order matters as in ClassifyLine, but capitalised keywords such as "Light" are not
    // looked for here, so an event text holding one is still an event.
    if (lower.find("newtrigger") != std::string::npos) {
      kind = LineKind::kNewTrigger;
      NewTrigger(triggers);
    } else if (lower.find("triggerconditiontype") != std::string::npos) {
      kind = LineKind::kConditionType;
      SetConditionType(triggers, fields[1]);
    } else if (lower.find("event") != std::string::npos) {
      kind = LineKind::kEvent;
      AddEvent(triggers, CutTriggerText(line));
    } else if (lower.find("condition") != std::string::npos) {
      kind = LineKind::kCondition;
      AddCondition(triggers, CutTriggerText(line));
    } else if (lower.find("action") != std::string::npos) {
      kind = LineKind::kAction;
      AddAction(triggers, CutTriggerText(line));
    }
    // Lines without a keyword are reported too, as kNone, so the observer sees every line with its
    // number.
    if (observe != nullptr) (*observe)(ReadLine{path, number, line, kind, fields});
  }
  return true;
}

}  // namespace tandem
