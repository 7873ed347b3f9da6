/*
 * Turns script text into two lists of frame-stamped events, one for the keyboard and one for the
 * mouse, and plays them back by frame index. Parse checks each line, appends its events and sorts
 * both lists; each poll then moves the events due from its list into pending_, which fills in the
 * caller's snapshot. The two lists have their own read positions, so keyboard and mouse can be
 * polled independently. Those positions point into the sorted lists, so the parsing has to be
 * finished before the first poll.
 */
#include "platform/backend/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tandem {

namespace {

// Accepts a whole decimal word only: stoll throws on text without digits or out of range, and the
// length test rejects leftovers such as the x in 12x. In that last case value has already been
// overwritten.
bool ParseInt(const std::string& word, int64_t& value) {
  if (word.empty()) return false;
  size_t used = 0;
  try {
    value = std::stoll(word, &used, 10);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

// Reads the wide value first, so a number too big for an int is refused rather than cut short;
// value is untouched on failure.
bool ParseInt(const std::string& word, int& value) {
  int64_t wide = 0;
  if (!ParseInt(word, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  value = static_cast<int>(wide);
  return true;
}

int ButtonOf(const std::string& word) {
  if (word == "left") return 1;
  if (word == "right") return 2;
  // 0 stands for no button, which the callers treat as a malformed line.
  return 0;
}

// Parses one command into events; false with a reason when the line is malformed.
bool ParseLine(const std::vector<std::string>& w, std::vector<ScriptEvent>& keys,
               std::vector<ScriptEvent>& mouse, std::string& reason) {
  // The caller passes at least one word, so w[0] exists. Events are added only once a line has
  // been fully checked, so a rejected line leaves nothing behind.
  int64_t frame = 0;
  // A tap or a click releases one frame later, so the last frame is left free for that.
  if (!ParseInt(w[0], frame) || frame < 0 || frame == INT64_MAX) {
    reason = "frame must be an integer from 0 to 9223372036854775806";
    return false;
  }
  if (w.size() < 2) {
    reason = "missing command";
    return false;
  }
  const std::string& command = w[1];
  if (command == "key") {
    int code = 0;
    // The word count is tested first, which keeps w[3] within bounds.
    if (w.size() != 4 || !ParseInt(w[3], code) || code < 0 || code > 255) {
      reason = "expected: key down|up|tap CODE (0-255)";
      return false;
    }
    if (w[2] == "down") {
      keys.push_back({frame, ScriptAction::kKeyDown, code, 0});
    } else if (w[2] == "up") {
      keys.push_back({frame, ScriptAction::kKeyUp, code, 0});
    } else if (w[2] == "tap") {
      keys.push_back({frame, ScriptAction::kKeyDown, code, 0});
      // "10 key tap 30" becomes a press at frame 10 and a release at frame 11.
      keys.push_back({frame + 1, ScriptAction::kKeyUp, code, 0});
    } else {
      reason = "expected: key down|up|tap CODE";
      return false;
    }
    return true;
  }
  if (command == "mouse") {
    int x = 0, y = 0;
    if (w.size() != 4 || !ParseInt(w[2], x) || !ParseInt(w[3], y)) {
      reason = "expected: mouse X Y";
      return false;
    }
    mouse.push_back({frame, ScriptAction::kMouseMove, x, y});
    return true;
  }
  if (command == "button") {
    // A wrong word count also gives 0, and the test below then stops before it reads w[3].
    const int button = w.size() == 4 ? ButtonOf(w[2]) : 0;
    if (button == 0 || (w[3] != "down" && w[3] != "up")) {
      reason = "expected: button left|right down|up";
      return false;
    }
    const ScriptAction action = w[3] == "down" ? ScriptAction::kButtonDown : ScriptAction::kButtonUp;
    mouse.push_back({frame, action, button, 0});
    return true;
  }
  if (command == "click") {
    const int button = w.size() == 3 ? ButtonOf(w[2]) : 0;
    if (button == 0) {
      reason = "expected: click left|right";
      return false;
    }
    mouse.push_back({frame, ScriptAction::kButtonDown, button, 0});
    mouse.push_back({frame + 1, ScriptAction::kButtonUp, button, 0});
    return true;
  }
  if (command == "wheel") {
    int notches = 0;
    if (w.size() != 3 || !ParseInt(w[2], notches)) {
      reason = "expected: wheel N";
      return false;
    }
    mouse.push_back({frame, ScriptAction::kWheel, notches, 0});
    return true;
  }
  reason = "unknown command \"" + command + "\"";
  return false;
}

// The sort must be stable: events of one frame keep their script order, so a move written before a
// click at the same frame still comes first. It is needed even for a script written in order,
// because a tap adds a release one frame ahead of the next line.
void SortByFrame(std::vector<ScriptEvent>& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

}  // namespace

void ScriptedInput::Parse(const std::string& text, const std::string& name, std::ostream& errors) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so that reported numbers match the file.
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Splitting at whitespace also drops the carriage return of Windows line ends, which the
    // binary read in Load leaves in.
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    std::string reason;
    if (!ParseLine(w, keyEvents_, mouseEvents_, reason)) {
      errors << name << ":" << lineNumber << ": " << reason << " (line ignored)\n";
    }
  }
  SortByFrame(keyEvents_);
  SortByFrame(mouseEvents_);
}

bool ScriptedInput::Load(const std::filesystem::path& path, std::ostream& errors) {
  std::error_code ec;
  std::ifstream in;
  // Only a regular file: a device or a pipe could be endless.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    errors << path.string() << ": input script not found; running without input\n";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str(), path.string(), errors);
  // True means that the file was opened; malformed lines are reported but do not change the
  // result.
  return true;
}

void ScriptedInput::PollKeys(int64_t frame, KeyboardState& keyboard) {
  // Events of frames that were skipped are caught up as well: after a poll at 9, one at 12 hands
  // over everything stamped 10 to 12, in order.
  for (; nextKey_ < keyEvents_.size() && keyEvents_[nextKey_].frame <= frame; ++nextKey_) {
    const ScriptEvent& e = keyEvents_[nextKey_];
    if (e.action == ScriptAction::kKeyDown) {
      pending_.KeyDown(e.a);
    } else {
      pending_.KeyUp(e.a);
    }
  }
  // Called even when no event is due, as pending_ may still hold events from earlier polls. The
  // character depends on the keys down, which decide about Shift.
  pending_.PollKeys(keyboard, [](int code, const KeyboardState::Keys& down) {
    return UsLayoutText(code, ShiftHeld(down));
  });
}

void ScriptedInput::PollMouse(int64_t frame, MouseSnapshot& mouse) {
  for (; nextMouse_ < mouseEvents_.size() && mouseEvents_[nextMouse_].frame <= frame; ++nextMouse_) {
    const ScriptEvent& e = mouseEvents_[nextMouse_];
    switch (e.action) {
      case ScriptAction::kMouseMove: pending_.MouseMove(e.a, e.b); break;
      case ScriptAction::kButtonDown: pending_.Button(e.a, true); break;
      case ScriptAction::kButtonUp: pending_.Button(e.a, false); break;
      case ScriptAction::kWheel: pending_.Wheel(e.a); break;
      // Key actions go to the other list and do not occur here.
      default: break;
    }
  }
  pending_.PollMouse(mouse);
}

}  // namespace tandem
