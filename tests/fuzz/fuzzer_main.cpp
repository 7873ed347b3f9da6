// The libFuzzer entry of one fuzz target, chosen by TANDEM_FUZZ_TARGET at compile time. Built only
// by tools/fuzz.sh (the TANDEM_FUZZ option); the gcc test build replays the corpus instead.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = tandem::fuzz::TANDEM_FUZZ_TARGET(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "fuzz target fault: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
