/*
 * Maps each menu action to a fixed string for the state dump; kNone and values outside the enum
 * both give an empty string.
 */
#include "frontend/menu_action.h"

namespace tandem {

const char* MenuActionName(MenuAction action) {
  switch (action) {
    case MenuAction::kNone:
      return "";
    case MenuAction::kGo:
      return "start";
    case MenuAction::kEditor:
      return "editor";
    case MenuAction::kWatch:
      return "watch";
    case MenuAction::kHost:
      return "host";
    case MenuAction::kJoin:
      return "join";
  }
  return "";
}

}  // namespace tandem
