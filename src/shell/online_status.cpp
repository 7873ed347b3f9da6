#include "shell/online_status.h"

#include "shell/dump_builder.h"

namespace tandem {

void WriteOnlineStatus(DumpBuilder& json, const OnlineStatus& online) {
  json.Key("online");
  json.BeginObject();
  json.Field("role", online.role);
  json.Field("phase", online.phase);
  json.Field("status", online.status);
  json.Field("port", online.port);
  json.Field("inputDelay", online.inputDelay);
  json.Field("frame", online.frame);
  json.Field("confirmedFrame", online.confirmedFrame);
  json.Field("maxRollback", online.maxRollback);
  json.Field("rollbacks", online.rollbacks);
  json.Field("resimulatedFrames", online.resimulatedFrames);
  json.Field("waits", online.waits);
  json.Field("roundTripMs", online.roundTripMs);
  json.Field("lastConfirmedHashFrame", online.lastConfirmedHashFrame);
  json.Field("lastConfirmedHash", std::to_string(online.lastConfirmedHash));
  json.Field("endText", online.endText);
  json.Field("outOfStepFrame", online.outOfStepFrame);
  json.Field("finished", online.finished);
  json.EndObject();
}

}  // namespace tandem
