#include "support/hostile_levels.h"

#include "support/pile_level.h"

namespace tandem::support {

namespace {

// Both players and two boxes on a floor, then the hostile lines.
std::string Level(const std::string& extra) {
  return PileLevelText(2, 1200) + "\r\n--TRIGGERS--\r\n" + extra;
}

std::string Trigger(const std::vector<std::string>& events, const std::vector<std::string>& actions,
                    const std::vector<std::string>& conditions = {}) {
  std::string text = "NewTrigger\r\n";
  for (const std::string& e : events) text += "Event(" + e + ")\r\n";
  for (const std::string& c : conditions) text += "Condition(" + c + ")\r\n";
  for (const std::string& a : actions) text += "Action(" + a + ")\r\n";
  return text;
}

// A crate whose constraints have the stiffness given, above the players.
std::string Crate(const std::string& stiffness) {
  std::string text = "Entity(1.000000,1.000000,60,box)\r\n";
  const int corners[4][2] = {{600, 700}, {660, 700}, {660, 760}, {600, 760}};
  for (int k = 0; k < 4; ++k) {
    const std::string x = std::to_string(corners[k][0]), y = std::to_string(corners[k][1]);
    text += "Particle(" + x + "," + y + "," + x + "," + y + ",0.000000,1.000000," +
            std::to_string(101 + k) + ",60,0)\r\n";
  }
  const int links[6][2] = {{101, 102}, {102, 103}, {103, 104}, {104, 101}, {101, 103}, {102, 104}};
  for (int k = 0; k < 6; ++k) {
    text += "Constraint(" + std::to_string(links[k][0]) + "," + std::to_string(links[k][1]) + "," +
            stiffness + "," + (k < 4 ? "60.000000" : "84.852814") + "," +
            std::to_string(201 + k) + ",60)\r\n";
  }
  return text;
}

}  // namespace

std::vector<HostileLevel> HostileLevels() {
  const std::string huge(100000, 'W');
  std::vector<HostileLevel> levels;
  // Every tick of timer 1 at 1 makes two more timers 1: they double every frame.
  levels.push_back({"DoublingTimer",
                    Level(Trigger({"levelstart()"}, {"createtimer(1)"}) +
                          Trigger({"timer(1,1)"}, {"createtimer(1)", "createtimer(1)"})),
                    LimitKind::kTimers, 2000});
  // A tip and a callback made in every frame with the longest text an action line keeps (a line
  // is cut at 1024 characters with its closing bracket, which would drop the other fields).
  const std::string longest(900, 'W');
  levels.push_back({"HugeTipEveryFrame",
                    Level(Trigger({}, {"createtip(" + longest + ",1000,250,250,250)"})),
                    LimitKind::kTips, 2000});
  levels.push_back({"HugeCallbackEveryFrame",
                    Level(Trigger({}, {"createcommandcallback(" + longest + ",1000,200,200,0)"})),
                    LimitKind::kMessages, 2000});
  // A 100 KB window text and variable made in every frame.
  levels.push_back({"WindowWithHugeTextEveryFrame",
                    Level(Trigger({}, {"createinfowindow(" + huge + ")", "setwindowtext(" + huge + ")"})),
                    LimitKind::kWindows, 2000});
  levels.push_back({"VariableEveryFrame", Level(Trigger({}, {"newvar(v," + huge + ")"})),
                    LimitKind::kVariables, 2000});
  // A variable that doubles itself in every frame.
  levels.push_back({"SelfDoublingVariable",
                    Level(Trigger({"levelstart()"}, {"newvar(a,ab)"}) +
                          Trigger({}, {"setvar(a,var[a]var[a])", "createtip(var[a],2,1,1,1)"})),
                    std::nullopt, 2000});
  // Thousands of triggers that all fire in every frame.
  std::string many;
  for (int k = 0; k < 3000; ++k) many += Trigger({"keyboardreleased()"}, {"createtip(hello,50,9,9,9)"});
  levels.push_back({"ThousandsOfTriggers", Level(many), LimitKind::kTips, 300});
  // Triggers that fire ten times a frame with thirty actions each.
  std::string busy;
  const std::vector<std::string> tenEvents(10, "keyboardreleased()");
  const std::vector<std::string> thirtyActions(30, "incvar(n,1)");
  busy += Trigger({"levelstart()"}, {"newvar(n,0)"});
  for (int k = 0; k < 100; ++k) busy += Trigger(tenEvents, thirtyActions);
  levels.push_back({"TriggerWorkFlood", Level(busy), LimitKind::kTriggerWork, 300});
  // Ten unknown conditions tested in every frame, each adding a red message.
  levels.push_back({"UnknownConditionsEveryFrame",
                    Level(Trigger({}, {"setvar(x,1)"}, std::vector<std::string>(10, "bogus()"))),
                    LimitKind::kMessages, 2000});
  // One crate with a negative stiffness: its numbers run away.
  levels.push_back({"NegativeStiffness", Crate("-1.000000") + Level(""),
                    LimitKind::kNonFiniteParticles, 2000});
  // Thousands of regions the bodies are tested against in every frame.
  std::string regions;
  for (int k = 0; k < 5000; ++k) {
    regions += "Region(" + std::to_string(k % 1000) + ",0," + std::to_string(k % 1000 + 300) +
               ",1000," + std::to_string(k + 1) + ",)\r\n";
  }
  levels.push_back({"ThousandsOfRegions", regions + Level(""), std::nullopt, 300});
  return levels;
}

}  // namespace tandem::support
