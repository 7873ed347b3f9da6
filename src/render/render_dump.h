#pragma once

#include "platform/dump_json.h"

namespace tandem {

struct DisplaySwitches;
struct ImageRegistry;

DumpJson DisplaySwitchesDump(const DisplaySwitches& display);
// The image groups' base numbers and the names of bodies with their images.
DumpJson ImagesDump(const ImageRegistry& images);

}  // namespace tandem
