#pragma once

namespace tandem {

// What the menu is left for. The level browser's "Go !" leaves kGo: from the menu the chosen
// level is played; the editor's own browser opens it for editing instead.
enum class MenuAction { kNone, kGo, kEditor, kWatch, kHost, kJoin };

// The action as the state dump writes it: "", "start", "editor", "watch", "host", "join".
const char* MenuActionName(MenuAction action);

}  // namespace tandem
