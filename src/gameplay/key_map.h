#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tandem {

// Action name (lower case) to DirectInput scan code. An unbound action gives 0, which no key
// produces.
class KeyMap {
 public:
  int16_t operator[](const std::string& name) const {
    auto it = codes_.find(name);
    return it == codes_.end() ? int16_t{0} : it->second;
  }
  void Set(const std::string& name, int16_t code) { codes_[name] = code; }
  bool HoldsCode(int16_t code) const {
    for (const auto& [name, bound] : codes_) {
      if (bound == code) return true;
    }
    return false;
  }
  const std::map<std::string, int16_t>& Entries() const { return codes_; }
  void Clear() { codes_.clear(); }

 private:
  std::map<std::string, int16_t> codes_;
};

}  // namespace tandem
