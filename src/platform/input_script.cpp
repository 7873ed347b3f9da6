/*
 * Parses input scripts and plays them back poll by poll. Parse hands each line to ParseStartLine,
 * which fills start_, or else to ParseLine, which adds events to separate key, mouse and pad
 * lists; the lists are then sorted by frame. Each Poll method has its own cursor into its list and
 * delivers the events due by the given frame once, so a script is parsed before the first poll and
 * frames should not go backwards. Key and mouse events pass through the shared pending_, while pad
 * events go straight to the PadList.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tandem {

namespace {

// stoll throws when there is no number or it does not fit, and it stops at the first character it
// cannot use. Comparing used with the length refuses a partial number: "12x" uses 2 of 3
// characters.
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

// Reads into 64 bits first, so that 3000000000 is refused rather than cut down to fit an int.
bool ParseInt(const std::string& word, int& value) {
  int64_t wide = 0;
  if (!ParseInt(word, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  value = static_cast<int>(wide);
  return true;
}

// A whole number from 0 to 18446744073709551615, as a recording writes its seed.
bool ParseSeed(const std::string& word, uint64_t& value) {
  // The largest seed has 20 digits, so a longer word is refused outright, leading zeros included.
  if (word.empty() || word.size() > 20) return false;
  uint64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, since the product itself could wrap. With v at
    // 1844674407370955161 a digit 5 gives a limit equal to v and passes, while a digit 6 lowers
    // the limit by one and is refused.
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

// Returns 0 for an unknown word, which callers take as the mark of a malformed line.
int ButtonOf(const std::string& word) {
  if (word == "left") return 1;
  if (word == "right") return 2;
  return 0;
}

// pad N plug [NAME...] | unplug | button NAME down|up|tap | axis NAME VALUE
bool ParsePad(int64_t frame, const std::vector<std::string>& w, std::vector<PadEvent>& pads,
              std::string& reason) {
  int device = 0;
  // The words are those of the whole line: w[0] is the frame, w[1] is "pad" and w[2] the device,
  // numbered from 1.
  if (w.size() < 4 || !ParseInt(w[2], device) || device < 1) {
    reason = "expected: pad N plug|unplug|button|axis ...";
    return false;
  }
  const std::string& what = w[3];
  if (what == "plug") {
    std::string name;
    // The name was split at blanks and is joined again with single ones, so a run of blanks inside
    // it shrinks to one.
    for (size_t k = 4; k < w.size(); ++k) name += (k > 4 ? " " : "") + w[k];
    pads.push_back({frame, PadAction::kPlug, device, 0, 0, name});
    return true;
  }
  if (what == "unplug" && w.size() == 4) {
    pads.push_back({frame, PadAction::kUnplug, device, 0, 0, ""});
    return true;
  }
  if (what == "button") {
    PadButton button = PadButton::kA;
    if (w.size() != 6 || !PadButtonNamed(w[4], button) ||
        (w[5] != "down" && w[5] != "up" && w[5] != "tap")) {
      reason =
          "expected: pad N button a|b|x|y|back|start|leftshoulder|rightshoulder|dpup|dpdown|"
          "dpleft|dpright down|up|tap";
      return false;
    }
    const int index = static_cast<int>(button);
    const PadAction action = w[5] == "up" ? PadAction::kButtonUp : PadAction::kButtonDown;
    pads.push_back({frame, action, device, index, 0, ""});
    // A tap is a press plus a release one frame later. ParseLine has already refused the highest
    // frame, so the addition cannot overflow.
    if (w[5] == "tap") pads.push_back({frame + 1, PadAction::kButtonUp, device, index, 0, ""});
    return true;
  }
  if (what == "axis") {
    PadAxis axis = PadAxis::kLeftX;
    int value = 0;
    if (w.size() != 6 || !PadAxisNamed(w[4], axis) || !ParseInt(w[5], value) || value < -32768 ||
        value > 32767) {
      reason =
          "expected: pad N axis leftx|lefty|rightx|righty|lefttrigger|righttrigger VALUE "
          "(-32768-32767)";
      return false;
    }
    pads.push_back({frame, PadAction::kAxis, device, static_cast<int>(axis), value, ""});
    return true;
  }
  reason = "expected: pad N plug|unplug|button|axis ...";
  return false;
}

// The start lines of a recording: seed S, level PATH, menu, screen W H windowed|fullscreen. False
// when the line is none of them.
bool ParseStartLine(const std::vector<std::string>& w, const std::string& line, ScriptStart& start,
                    std::string& reason) {
  // True means that the line is a start line, even a malformed one; a reason that is no longer
  // empty tells the two apart. The caller must therefore pass reason in empty.
  if (w[0] == "seed") {
    uint64_t seed = 0;
    if (w.size() != 2 || !ParseSeed(w[1], seed)) reason = "expected: seed S (0-18446744073709551615)";
    start.hasSeed = reason.empty();
    if (start.hasSeed) start.seed = seed;
    return true;
  }
  if (w[0] == "level") {
    // The path is the rest of the line, so that it may hold blanks.
    const size_t at = line.find("level") + 5;
    const size_t begin = line.find_first_not_of(" \t", at);
    // Drops blanks at the end and the CR of a CR LF file; blanks that belong to the path arrive
    // encoded. "level  a b.lvl \r" gives "a b.lvl".
    const size_t end = line.find_last_not_of(" \t\r");
    if (begin == std::string::npos) {
      reason = "expected: level PATH";
      return true;
    }
    start.hasLevel = true;
    start.level = DecodeScriptPath(line.substr(begin, end + 1 - begin));
    return true;
  }
  if (w[0] == "menu" && w.size() == 1) {
    // The menu counts as a chosen level with an empty path, which sets it apart from a script that
    // names no start at all.
    start.hasLevel = true;
    start.level.clear();
    return true;
  }
  if (w[0] == "screen") {
    int64_t width = 0, height = 0;
    // The sides are checked in 64 bits and stored only when the whole line is right, so a
    // malformed line leaves an earlier screen setting as it was.
    if (w.size() != 4 || !ParseInt(w[1], width) || !ParseInt(w[2], height) || width < 1 ||
        width > kMaxScreenSide || height < 1 || height > kMaxScreenSide ||
        (w[3] != "windowed" && w[3] != "fullscreen")) {
      reason = "expected: screen W H windowed|fullscreen (sides 1-" +
               std::to_string(kMaxScreenSide) + ")";
      return true;
    }
    start.hasScreen = true;
    start.screenWidth = static_cast<int>(width);
    start.screenHeight = static_cast<int>(height);
    start.windowed = w[3] == "windowed";
    return true;
  }
  return false;
}

// Parses one command into events; false with a reason when the line is malformed.
bool ParseLine(const std::vector<std::string>& w, std::vector<ScriptEvent>& keys,
               std::vector<ScriptEvent>& mouse, std::vector<PadEvent>& pads, std::string& reason) {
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
    if (w.size() != 4 || !ParseInt(w[3], code) || code < 0 || code > 255) {
      reason = "expected: key down|up|tap CODE (0-255)";
      return false;
    }
    if (w[2] == "down") {
      keys.push_back({frame, ScriptAction::kKeyDown, code, 0});
    } else if (w[2] == "up") {
      keys.push_back({frame, ScriptAction::kKeyUp, code, 0});
    } else if (w[2] == "tap") {
      // "10 key tap 28" becomes a press at frame 10 and a release at frame 11, so the two fall due
      // at different frames.
      keys.push_back({frame, ScriptAction::kKeyDown, code, 0});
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
    // The last two values depend on the action: a position for a move, a button number and 0 for a
    // button, the notches and 0 for the wheel.
    mouse.push_back({frame, ScriptAction::kMouseMove, x, y});
    return true;
  }
  if (command == "button") {
    // The word count is tested before w[2] is read, and a 0 here keeps the next test from reading
    // w[3] on a short line.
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
  if (command == "pad") return ParsePad(frame, w, pads, reason);
  reason = "unknown command \"" + command + "\"";
  return false;
}

template <typename Event>
void SortByFrame(std::vector<Event>& events) {
  // Must be stable, so that events of one frame keep their script order. Sorting is needed even
  // for a script in frame order: "5 click left" adds a release at frame 6 ahead of a following "5
  // mouse 10 20".
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

}  // namespace

void ScriptedInput::Parse(const std::string& text, const std::string& name, std::ostream& errors) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    // A "#" starts a comment anywhere in a line, even inside a path, so EncodeScriptPath escapes
    // it.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    std::string reason;
    // Start lines carry no frame, so they are tried first; otherwise "seed" would be reported as a
    // bad frame number.
    const bool parsed = ParseStartLine(w, line, start_, reason)
                            ? reason.empty()
                            : ParseLine(w, keyEvents_, mouseEvents_, padEvents_, reason);
    // A malformed line is reported with its number and skipped, and the rest of the script still
    // counts.
    if (!parsed) errors << name << ":" << lineNumber << ": " << reason << " (line ignored)\n";
  }
  SortByFrame(keyEvents_);
  SortByFrame(mouseEvents_);
  SortByFrame(padEvents_);
}

bool ScriptedInput::Load(const std::filesystem::path& path, std::ostream& errors) {
  std::string error;
  // A missing file passes this check and is reported below, when it does not open.
  if (!ScriptFileFits(path, error)) {
    errors << error << "; running without input\n";
    return false;
  }
  std::error_code ec;
  std::ifstream in;
  // Only a regular file: a device or a pipe could be endless.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    errors << path.string() << ": input script not found; running without input\n";
    return false;
  }
  std::ostringstream text;
  // An empty file is no failure: nothing is copied, Parse finds no lines and Load returns true.
  text << in.rdbuf();
  Parse(text.str(), path.string(), errors);
  return true;
}

void ScriptedInput::PollKeys(int64_t frame, KeyboardState& keyboard) {
  // Events of frames that were not polled are caught up: after a poll at 5, a poll at 9 delivers
  // those of 6 to 9.
  for (; nextKey_ < keyEvents_.size() && keyEvents_[nextKey_].frame <= frame; ++nextKey_) {
    const ScriptEvent& e = keyEvents_[nextKey_];
    if (e.action == ScriptAction::kKeyDown) {
      pending_.KeyDown(e.a);
    } else {
      pending_.KeyUp(e.a);
    }
  }
  // A script holds key codes without text, so the typed characters come from a US layout and the
  // state of Shift at that point.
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
      // The remaining actions are key actions, which ParseLine puts into the other list.
      default: break;
    }
  }
  pending_.PollMouse(mouse);
}

void ScriptedInput::PollPads(int64_t frame, PadList& pads) {
  for (; nextPad_ < padEvents_.size() && padEvents_[nextPad_].frame <= frame; ++nextPad_) {
    const PadEvent& e = padEvents_[nextPad_];
    switch (e.action) {
      case PadAction::kPlug:
        pads.Plug(e.device, e.name);
        break;
      case PadAction::kUnplug:
        pads.Unplug(e.device);
        break;
      case PadAction::kButtonDown:
        pads.Button(e.device, static_cast<PadButton>(e.index), true);
        break;
      case PadAction::kButtonUp:
        pads.Button(e.device, static_cast<PadButton>(e.index), false);
        break;
      case PadAction::kAxis:
        pads.Axis(e.device, static_cast<PadAxis>(e.index), e.value);
        break;
    }
  }
  // Runs after the due events have been applied, even when there were none.
  pads.Poll();
}

bool ScriptFileFits(const std::filesystem::path& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing file is not refused here; Load reports it in its own words.
  if (!fs::exists(status)) return true;
  // Tested before the size, since a device or a pipe has no size that would limit reading it.
  if (!fs::is_regular_file(status)) {
    error = path.string() + ": not a regular file, refused as an input script";
    return false;
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxScriptBytes) {
    error = path.string() + ": " + std::to_string(size) +
            " bytes, more than the 32 MiB an input script may hold; refused";
    return false;
  }
  return true;
}

// Escapes what the parser would lose: "#", line breaks, blanks at either end, and "%" itself so
// that decoding stays exact. Inner blanks stay readable: " a b#.lvl" becomes "%20a b%23.lvl".
std::string EncodeScriptPath(const std::string& path) {
  const size_t first = path.find_first_not_of(" \t");
  const size_t last = path.find_last_not_of(" \t");
  std::string text;
  for (size_t k = 0; k < path.size(); ++k) {
    const char c = path[k];
    const bool blank = c == ' ' || c == '\t';
    // In a path made of blanks alone nothing marks an inside, so all of them are escaped.
    const bool edgeBlank = blank && (first == std::string::npos || k < first || k > last);
    if (c == '%' || c == '#' || c == '\r' || c == '\n' || edgeBlank) {
      static const char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      text += '%';
      // The upper four bits give the first digit and the lower four the second: "#" is 0x23 and
      // becomes "%23".
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

std::string DecodeScriptPath(const std::string& text) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string path;
  for (size_t k = 0; k < text.size(); ++k) {
    // A "%" without two hex digits after it stays as it is, so a path typed by hand such as
    // "50%.lvl" still works, while "50%25.lvl" decodes to the same name. The length test keeps
    // both digits inside the text.
    if (text[k] == '%' && k + 2 < text.size() && hex(text[k + 1]) >= 0 && hex(text[k + 2]) >= 0) {
      path += static_cast<char>(hex(text[k + 1]) * 16 + hex(text[k + 2]));
      // Skips the two digits; the loop's own step passes the "%".
      k += 2;
    } else {
      path += text[k];
    }
  }
  return path;
}

// Parses the whole script with a temporary ScriptedInput, so start lines follow the same rules as
// in playback. When the file cannot be loaded, the result is the start of a ScriptedInput that has
// parsed nothing.
ScriptStart ReadScriptStart(const std::filesystem::path& path) {
  ScriptedInput script;
  std::ostringstream ignored;  // the run that plays the script reports its faults
  script.Load(path, ignored);
  return script.Start();
}

}  // namespace tandem
