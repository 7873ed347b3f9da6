/*
 * Keeps the history, the working copy on disk and the saved file in step with the edited level. An
 * edit is turned into level text and pushed to the history, and undo and redo build the level
 * again from the text found there. Saving may stop at a question, and is then requested again with
 * the question that was answered. The edited flag marks a change the history does not hold yet, so
 * it is settled before a step back or forward.
 */
#include "frontend/editor_file.h"

#include <vector>

#include "frontend/editor.h"
#include "frontend/editor_check.h"
#include "frontend/editor_context.h"
#include "frontend/editor_questions.h"
#include "frontend/editor_windows.h"
#include "gui/window.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "script/messages.h"

namespace tandem {

namespace {

constexpr const char* kFileLine = "EditorFile(";
constexpr const char* kUnsavedLine = "Unsaved(";

// The text between "name(" and the line's last ")".
bool ValueOf(const std::string& line, const char* name, std::string& value) {
  const std::string start = name;
  if (line.rfind(start, 0) != 0) return false;
  // The last ")" is taken so that a name may hold one itself: "EditorFile(a(1).txt)" gives
  // "a(1).txt". On failure value is left alone, which lets the caller set a default.
  const size_t end = line.rfind(')');
  if (end == std::string::npos || end < start.size()) return false;
  value = line.substr(start.size(), end - start.size());
  return true;
}

// After undo or redo: the level as the history holds it, and the windows showing it.
void Restore(const EditorContext& ctx) {
  EditorState& editor = ctx.editor;
  // Selection and bind hold places in lists that are about to be rebuilt, so they are cleared
  // before the windows look at them.
  editor.selection = {};
  editor.bindFirst = 0;
  editor.edited = false;
  RebuildLevel(ctx, editor.history.Current());
  RefreshPropertiesWindow(ctx);
  RefreshTriggersWindow(ctx);
  WriteWorkingCopy(ctx);
}

}  // namespace

void RecordEdit(const EditorContext& ctx) {
  ctx.editor.edited = false;
  // A text equal to the current state adds nothing and leaves the files alone.
  if (ctx.editor.history.Push(EditedLevelText(ctx))) WriteWorkingCopy(ctx);
}

bool UndoEdit(const EditorContext& ctx) {
  // A pending edit becomes a state first, so that undo takes back that edit and not the one before
  // it.
  if (ctx.editor.edited) RecordEdit(ctx);
  if (!ctx.editor.history.Undo()) return false;
  Restore(ctx);
  AddMessage(ctx.frontend.board, "undone", 200, 0, 255, 0);
  return true;
}

bool RedoEdit(const EditorContext& ctx) {
  if (ctx.editor.edited) RecordEdit(ctx);
  if (!ctx.editor.history.Redo()) return false;
  Restore(ctx);
  AddMessage(ctx.frontend.board, "redone", 200, 0, 255, 0);
  return true;
}

void WriteWorkingCopy(const EditorContext& ctx) {
  const EditorState& editor = ctx.editor;
  const FileSystem& files = ctx.frontend.platform.Files();
  const std::string note = std::string(kFileLine) + editor.fileName + ")\r\n" + kUnsavedLine +
                           (Unsaved(editor) ? "1" : "0") + ")\r\n";
  // The level goes first; when it cannot be written, the note is not tried.
  if (!files.WriteFile(kWorkingCopyPath, editor.history.Current()) ||
      !files.WriteFile(kWorkingCopyNotePath, note)) {
    AddMessage(ctx.frontend.board, std::string("cannot keep the working copy in ") +
                                       kWorkingCopyPath, 1000, 255, 0, 0);
  }
}

bool OpenWorkingCopy(const EditorContext& ctx) {
  EditorState& editor = ctx.editor;
  const FileSystem& files = ctx.frontend.platform.Files();
  std::vector<std::string> note;
  if (!files.Exists(kWorkingCopyPath) || !files.ReadLines(kWorkingCopyNotePath, note)) return false;
  if (!LoadLevelIntoEditor(ctx, kWorkingCopyPath)) return false;
  // A note without an Unsaved line counts as unsaved.
  std::string fileName, unsaved = "1";
  for (const std::string& line : note) {
    ValueOf(line, kFileLine, fileName);
    ValueOf(line, kUnsavedLine, unsaved);
  }
  editor.fileName = fileName;
  // The history starts from the text of the level as built, not from the file's own text, so
  // RecordEdit later compares texts written the same way.
  editor.history.Reset(EditedLevelText(ctx));
  // A level text is never empty, so "" stands for a save that never happened.
  editor.savedText = unsaved == "0" ? editor.history.Current() : std::string();
  return true;
}

// Runs the steps in a fixed order: check, ask about errors, ask about overwriting, write, report.
// With kSaveProblems as after, the first question is skipped but the second may still come; with
// kOverwrite both are skipped.
void RequestSave(const EditorContext& ctx, const std::string& path, EditorQuestion after) {
  EditorState& editor = ctx.editor;
  // Brings the history up to date, since its current text is what gets checked and then remembered
  // as saved.
  RecordEdit(ctx);
  // Kept in the state because the questions below return before anything is saved.
  editor.questionPath = path;
  const std::vector<LevelProblem> problems = CheckLevelText(ctx, editor.history.Current());
  if (after == EditorQuestion::kNone && HasError(problems)) {
    AskQuestion(ctx, EditorQuestion::kSaveProblems,
                "The level checker finds errors. Save all the same?", ProblemLines(problems),
                {"save anyway", "cancel"});
    return;
  }
  // Saving under the level's present name does not ask about replacing the file.
  const bool elsewhere = path != editor.fileName;
  if (after != EditorQuestion::kOverwrite && elsewhere &&
      ctx.frontend.platform.Files().Exists(path)) {
    AskQuestion(ctx, EditorQuestion::kOverwrite, path + " exists already. Replace it?",
                {"Saving writes the edited level over that file."}, {"replace", "cancel"});
    return;
  }
  if (!SaveEditedLevel(ctx, path)) {
    AddMessage(ctx.frontend.board, "cannot write " + path, 1000, 255, 0, 0);
    return;
  }
  // Name and saved text are set before the working copy is written, because its note is made from
  // the editor's state.
  editor.fileName = path;
  editor.savedText = editor.history.Current();
  WriteWorkingCopy(ctx);
  CloseSaveWindow(ctx);
  AddMessage(ctx.frontend.board, "level saved : " + path, 1000, 0, 255, 0);
  // Problems that did not stop the save are still shown, including errors the player chose to
  // accept.
  if (!problems.empty()) {
    AskQuestion(ctx, EditorQuestion::kReport,
                "Saved as " + path + ". The level checker finds " +
                    std::to_string(problems.size()) +
                    (problems.size() == 1 ? " problem:" : " problems:"),
                ProblemLines(problems), {"ok"});
  }
}

}  // namespace tandem
