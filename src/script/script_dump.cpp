/*
 * Turns the message board and the script state into fields of a dump object, reading both without
 * changing them. Each list is first built as its own JSON array and then moved into the dump under
 * its name. Tip positions come from the drawing's places, since the board doesn't hold them.
 */
#include "script/script_dump.h"

#include <utility>

#include "script/script_state.h"

namespace tandem {

namespace {

DumpJson MessageDump(const Message& m) {
  return DumpFields()("text", m.text)("life", m.life)("red", m.red)("green", m.green)("blue",
                                                                                      m.blue);
}

DumpJson TipDump(const Tip& t, const TipPlaces& places) {
  const TipPlace* place = FindTipPlace(places, t.serial);
  // A tip that has not been drawn has no place, so the null check must come before x and y are
  // read. The typed zero keeps both branches int16_t; a plain 0 would make the expression an int.
  return DumpFields()("text", t.text)("life", t.life)("red", t.red)("green", t.green)(
      "blue", t.blue)("x", place != nullptr ? place->x : int16_t{0})(
      "y", place != nullptr ? place->y : int16_t{0});
}

}  // namespace

void AddMessagesDump(DumpJson& dump, const MessageBoard& board, const TipPlaces& places) {
  DumpJson messages = DumpJson::array();
  for (const Message& m : board.messages) messages.push_back(MessageDump(m));
  DumpJson tips = DumpJson::array();
  for (const Tip& t : board.tips) tips.push_back(TipDump(t, places));
  DumpField(dump, "messages", std::move(messages));
  DumpField(dump, "tips", std::move(tips));
  DumpField(dump, "tipPulse", board.tipPulse);
  DumpField(dump, "tipPulseStep", board.tipPulseStep);
}

void AddScriptDump(DumpJson& dump, const ScriptState& script) {
  DumpJson variables = DumpJson::array();
  for (const Variable& v : script.variables.list) {
    variables.push_back(DumpFields()("name", v.name)("value", v.value).Take());
  }
  // The end iterator must not be dereferenced, so having no current variable becomes a null
  // pointer. Otherwise &* yields the address of the element inside the list itself, not of a copy.
  const Variable* current = script.variables.current == script.variables.list.end()
                                ? nullptr
                                : &*script.variables.current;
  DumpJson timers = DumpJson::array();
  for (const Timer& timer : script.timers) {
    timers.push_back(DumpFields()("id", timer.id)("ticks", timer.ticks).Take());
  }
  DumpField(dump, "eventQueue", DumpList(script.eventQueue));
  DumpField(dump, "variables", std::move(variables));
  DumpField(dump, "currentVariable", IndexIn(script.variables.list, current));
  DumpField(dump, "timers", std::move(timers));
  DumpField(dump, "infoWindowY", script.infoWindowY);
}

}  // namespace tandem
