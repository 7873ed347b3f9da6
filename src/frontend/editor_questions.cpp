/*
 * Runs the editor's question as an ordinary gui window, found again by its title. AskQuestion
 * closes an earlier one, builds the window and records the question's kind in the editor state;
 * QuestionAnswer then turns a released button into a number, and CloseQuestion clears both kind
 * and window. If the window goes away by itself the kind stays set, and QuestionAnswer gives -1
 * until CloseQuestion or a new question.
 */
#include "frontend/editor_questions.h"

#include <algorithm>

#include "frontend/editor_context.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "physics/vec2.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace tandem {

namespace {

constexpr int kWidth = 600, kHeight = 300;
constexpr int kButtonWidth = 120, kButtonStep = 130;
constexpr int kMaxButtons = 3;

void Colour(ScrollItem& item, const std::string& line) {
  // ProblemLines indents quoted level lines by four spaces, and that wins over the markers, so a
  // quoted line holding ": error:" stays grey. An error line comes out as 255, 90, 90 and a
  // warning as 255, 220, 90.
  const bool quoted = line.rfind("    ", 0) == 0;
  const bool error = line.find(": error:") != std::string::npos;
  const bool warning = line.find(": warning:") != std::string::npos;
  item.red = quoted ? 170 : 255;
  item.green = quoted ? 170 : error ? 90 : warning ? 220 : 255;
  item.blue = quoted ? 170 : error || warning ? 90 : 255;
}

}  // namespace

void AskQuestion(const EditorContext& ctx, EditorQuestion kind, const std::string& headline,
                 const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  Gui& gui = ctx.frontend.gui;
  if (Window* old = FindWindowByTitle(gui, kQuestionTitle)) {
    GuiContext context = GuiOf(ctx.frontend);
    CloseWindow(context, *old);
  }
  const Camera& view = ctx.frontend.camera;
  // On a screen narrower than 620 the window shrinks to leave 10 pixels on each side: width 500
  // gives 480, starting at 250 - 240 = 10.
  const int width = std::min(kWidth, RoundToInt(view.screenWidth) - 20);
  const int height = std::min(kHeight, RoundToInt(view.screenHeight) - 20);
  CreateWindow(gui, RoundToInt(view.screenWidth / 2) - width / 2,
               RoundToInt(view.screenHeight / 2) - height / 2, width, height, kQuestionTitle);
  Window& window = *gui.current;
  window.minimiseState = window.maximiseState = -1;
  CreateText(gui, window, 10, 28, headline);
  ScrollArea* area = nullptr;
  if (!lines.empty()) {
    CreateScrollArea(gui, window, 10, 52, width - 20, height - 100);
    area = &window.scrollAreas.front();
    for (const std::string& line : lines) {
      if (ScrollItem* item = AddScrollAreaItem(*area, line)) Colour(*item, line);
    }
  }
  // Buttons past the third are dropped; three start at x 10, 140 and 270.
  const int count = std::min(static_cast<int>(buttons.size()), kMaxButtons);
  for (int k = 0; k < count; ++k) {
    CreateButton(gui, window, 10 + k * kButtonStep, height - 35, kButtonWidth, 20, buttons[k]);
  }
  gui.activeWindow = &window;
  ctx.editor.question = kind;
}

std::vector<std::string> ProblemLines(const std::vector<LevelProblem>& problems) {
  std::vector<std::string> lines;
  for (const LevelProblem& problem : problems) {
    // A problem without a positive line number is reported for the level as a whole and gets no
    // quoted line.
    const std::string where = problem.line > 0 ? "line " + std::to_string(problem.line) : "level";
    const char* severity = problem.severity == Severity::kError ? ": error: " : ": warning: ";
    lines.push_back(where + severity + problem.message);
    if (problem.line > 0) lines.push_back("    " + problem.text);
  }
  return lines;
}

int QuestionAnswer(const EditorContext& ctx, bool holds) {
  if (ctx.editor.question == EditorQuestion::kNone) return 0;
  Gui& gui = ctx.frontend.gui;
  Window* window = FindWindowByTitle(gui, kQuestionTitle);
  // Escape is looked at before the buttons, so it wins if both come in one frame.
  if (window == nullptr || ctx.frontend.platform.KeyReleased(kKeyEscape)) return -1;
  // A question holds the editor: it stays the active window until it is answered.
  if (holds) gui.activeWindow = window;
  for (size_t k = 0; k < window->buttons.size(); ++k) {
    if (window->buttons[k].id != 0 && window->buttons[k].state == kMouseReleased) {
      return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

void CloseQuestion(const EditorContext& ctx) {
  ctx.editor.question = EditorQuestion::kNone;
  if (Window* window = FindWindowByTitle(ctx.frontend.gui, kQuestionTitle)) {
    GuiContext context = GuiOf(ctx.frontend);
    CloseWindow(context, *window);
  }
}

}  // namespace tandem
