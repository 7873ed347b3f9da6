/*
 * Keeps the level texts in one list with a cursor: a push cuts the texts past the cursor, appends
 * the new one and lets Trim drop the oldest, while undo and redo only move the cursor.
 */
#include "frontend/editor_history.h"

#include <cstddef>
#include <utility>

namespace tandem {

void EditorHistory::Reset(const std::string& text) {
  states_.assign(1, text);
  at_ = 0;
  bytes_ = text.size();
}

bool EditorHistory::Push(const std::string& text) {
  if (!states_.empty() && states_[at_] == text) return false;
  if (states_.empty()) {
    Reset(text);
    return true;
  }
  for (size_t k = at_ + 1; k < states_.size(); ++k) bytes_ -= states_[k].size();
  states_.resize(at_ + 1);
  states_.push_back(text);
  bytes_ += text.size();
  at_ = states_.size() - 1;
  Trim();
  return true;
}

bool EditorHistory::Undo() {
  if (!CanUndo()) return false;
  --at_;
  return true;
}

bool EditorHistory::Redo() {
  if (!CanRedo()) return false;
  ++at_;
  return true;
}

const std::string& EditorHistory::Current() const {
  static const std::string kNone;
  return states_.empty() ? kNone : states_[at_];
}

void EditorHistory::Trim() {
  size_t drop = 0;
  // Push has just put at_ on the last index and at least two texts stay, so at_ - drop still names
  // the newest one. Two huge texts may together exceed kMaxBytes.
  while (states_.size() - drop > 2 &&
         (states_.size() - drop > kMaxStates || bytes_ > kMaxBytes)) {
    bytes_ -= states_[drop].size();
    ++drop;
  }
  if (drop == 0) return;
  states_.erase(states_.begin(), states_.begin() + static_cast<std::ptrdiff_t>(drop));
  at_ -= drop;
}

}  // namespace tandem
