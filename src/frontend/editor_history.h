#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tandem {

// The edited level's past states as level texts, for undo and redo. The oldest states go first
// when the history holds more than kMaxStates texts or more than kMaxBytes in all (but it always
// keeps at least two, so one step can be undone).
class EditorHistory {
 public:
  static constexpr size_t kMaxStates = 201;  // 200 steps back
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  // Forgets everything: text is the only state.
  void Reset(const std::string& text);
  // A new state after the current one; the states that redo would have brought back go. False
  // when text equals the current state (nothing changed).
  bool Push(const std::string& text);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return at_ > 0; }
  bool CanRedo() const { return at_ + 1 < states_.size(); }
  // The current state, "" before the first Reset.
  const std::string& Current() const;
  size_t Steps() const { return states_.empty() ? 0 : states_.size() - 1; }

 private:
  void Trim();

  std::vector<std::string> states_;
  size_t at_ = 0;
  size_t bytes_ = 0;
};

}  // namespace tandem
