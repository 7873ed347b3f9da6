/*
 * Draws the windows in list order with the active one last, then the running animations over them.
 * DrawWindow paints one window in layers: panel, title buttons, title, resize handle, then
 * widgets. It only reads the window; the title button states were set by UpdateTitleButtons.
 * ResetCurrentWindow draws nothing and moves the insert position back to the end of the list.
 */
#include "gui/panel.h"
#include "gui/window.h"
#include "platform/platform.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

constexpr Color kTitleColor{255, 255, 255};

int TitleButtonAlpha(int16_t state) {
  // States are mouseState + 1, so 1 is hovered with the button up and 3 is held down over it. The
  // default covers 0 for elsewhere as well as the pressed, released and double-pressed states.
  switch (state) {
    case 1: return 200;
    case 3: return 100;
    case -1: return 50;
    default: return 150;
  }
}

void DrawNatural(Platform& platform, int image, int x, int y, int alpha) {
  platform.DrawImage(image, x, y, platform.ImageWidth(image), platform.ImageHeight(image), 0.0,
                     alpha);
}

}  // namespace

void DrawWindow(GuiContext& context, const Window& w) {
  Platform& platform = context.platform;
  const int base = context.images.guiBase;
  const bool active = context.gui.activeWindow == &w;
  const int f = active ? 200 : 100;
  DrawPanel(platform, w.x, w.y, w.width, w.height, kWindowBorder, base + kGuiFill,
            base + kGuiCorner, base + kGuiEdge, f);

  const int wc = platform.ImageWidth(base + kGuiClose);
  const int wmin = platform.ImageWidth(base + kGuiMinimise);
  const int wmax = platform.ImageWidth(base + kGuiMaximise);
  const int right = w.x + w.width;
  // Buttons run leftwards from the right edge: with right at 300 and each image 16 wide, they
  // start at 284, 268 and 252. UpdateTitleButtons repeats these offsets for its hit tests, so both
  // have to change together.
  DrawNatural(platform, base + kGuiClose, right - wc, w.y, TitleButtonAlpha(w.closeState));
  DrawNatural(platform, base + kGuiMaximise, right - wc - wmin, w.y,
              TitleButtonAlpha(w.maximiseState));
  DrawNatural(platform, base + kGuiMinimise, right - wc - wmin - wmax, w.y,
              TitleButtonAlpha(w.minimiseState));

  // A window 200 wide with three buttons of 16 leaves 152, so a title of up to 146 pixels is shown
  // in full.
  const bool fits = platform.TextWidth(w.title) + 5 < w.width - wc - wmin - wmax;
  platform.DrawText(w.x + 5, w.y, fits ? w.title : "...", kTitleColor, Color{}, true);

  if (!w.minimised) {
    const int gw = platform.ImageWidth(base + kGuiResize);
    const int gh = platform.ImageHeight(base + kGuiResize);
    DrawNatural(platform, base + kGuiResize, right - gw, w.y + w.height - gh, 150);
  }

  DrawButtons(platform, base, w, active);
  DrawTrackBars(platform, base, w, active);
  DrawLabels(platform, w, active);
  DrawScrollAreas(platform, base, context.gui, w, active);
}

void DrawWindows(GuiContext& context) {
  Gui& gui = context.gui;
  for (const Window& window : gui.windows) {
    if (&window != gui.activeWindow && window.animation == nullptr) DrawWindow(context, window);
  }
  if (gui.activeWindow != nullptr && gui.activeWindow->animation == nullptr) {
    DrawWindow(context, *gui.activeWindow);
  }
  if (gui.animateWindows == 1) DrawWindowAnimations(context);
}

void ResetCurrentWindow(Gui& gui) {
  gui.current = gui.windows.empty() ? nullptr : &gui.windows.back();
}

}  // namespace tandem
