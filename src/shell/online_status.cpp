/*
 * Turns the online status into a flat JSON object for the state dump, one entry per field.
 */
#include "shell/online_status.h"

namespace tandem {

DumpJson OnlineStatusDump(const OnlineStatus& online) {
  // The hash is written as text because many JSON readers hold numbers as doubles, which cannot
  // keep all 64 bits exactly.
  return DumpFields()("role", online.role)("phase", online.phase)("status", online.status)(
      "port", online.port)("inputDelay", online.inputDelay)("frame", online.frame)(
      "confirmedFrame", online.confirmedFrame)("maxRollback", online.maxRollback)(
      "rollbacks", online.rollbacks)("resimulatedFrames", online.resimulatedFrames)(
      "waits", online.waits)("roundTripMs", online.roundTripMs)("lastConfirmedHashFrame",
                                                                online.lastConfirmedHashFrame)(
      "lastConfirmedHash", std::to_string(online.lastConfirmedHash))("endText", online.endText)(
      "outOfStepFrame", online.outOfStepFrame)("finished", online.finished);
}

}  // namespace tandem
