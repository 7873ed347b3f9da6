#pragma once

#include <cstdint>
#include <string>

#include "platform/dump_json.h"

namespace tandem {

// What this machine knows of its online game: for the status line, the dump and the tests.
struct OnlineStatus {
  std::string role;      // "host", "guest", or empty when no online game was played
  std::string phase;     // "connecting", "greeting", "setup", "loading", "playing", "ended"
  std::string status;    // the status line the player reads
  uint16_t port = 0;
  int inputDelay = 2;
  int64_t frame = 0;           // the next frame to play
  int64_t confirmedFrame = 0;  // every frame before it was played with both real inputs
  int maxRollback = 0;         // the most frames played again at once
  int64_t rollbacks = 0;       // corrections
  int64_t resimulatedFrames = 0;
  int64_t waits = 0;           // frames held back for the partner to catch up
  uint32_t roundTripMs = 0;
  uint64_t lastConfirmedHash = 0;
  int64_t lastConfirmedHashFrame = -1;
  std::string endText;         // why the game ended, as the player reads it
  int64_t outOfStepFrame = -1;
  bool finished = false;       // a bounded run played all of its frames on both sides
};

// The "online" object of the state dump.
DumpJson OnlineStatusDump(const OnlineStatus& online);

}  // namespace tandem
