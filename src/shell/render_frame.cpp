/*
 * Draws one complete frame from the current game state and shows it. RenderFrame clears the
 * screen, builds the view, draws the world in an image pass and the overlay in a 2D pass, then
 * flips. Within each pass the order of calls is the stacking order, later ones on top. Random
 * variation in the picture comes from game.render.random, kept apart from the simulation's
 * generator, because draws from that one would change the game and could put online sides out of
 * step.
 */
#include "shell/render_frame.h"

#include <string>

#include "frontend/editor_drawing.h"
#include "gameplay/sparks.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "render/body_drawing.h"
#include "render/draw_primitives.h"
#include "render/effect_drawing.h"
#include "render/lights.h"
#include "render/liquid_drawing.h"
#include "render/surface_drawing.h"
#include "render/trail_drawing.h"
#include "render/view.h"
#include "render/weather_drawing.h"
#include "render/world_layers.h"
#include "script/message_drawing.h"
#include "script/messages.h"
#include "script/trigger_debug.h"
#include "shell/contexts.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr Color kBlue{0, 0, 255};
constexpr Color kRed{255, 0, 0};
constexpr Color kLink{209, 134, 78};
constexpr Color kMagenta{255, 0, 255};
constexpr double kWaterDepth = 200.0;
constexpr Color kReplayRed{255, 90, 70};
constexpr const char* kReplayHint = "Escape: back to the menu";

// Channels are clamped before narrowing: -20 becomes 0 and 300 becomes 255, where a bare cast
// would wrap 300 to 44.
Color SkyOf(const BackgroundColour& sky) {
  auto channel = [](int16_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return {channel(sky.red), channel(sky.green), channel(sky.blue)};
}

// Both end points must be set; the callers skip constraints that lack one.
void DrawConstraintLine(Platform& platform, const View& view, const Constraint& c, Color colour) {
  const Vec2 a = ScreenPosition(view, c.p1->p);
  const Vec2 b = ScreenPosition(view, c.p2->p);
  platform.DrawLine(RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x), RoundToInt(b.y), colour);
}

bool OwnedByWorld(const Constraint& c) {
  return c.parent != nullptr && c.parent->id == kWorldEntityId;
}

// Blue for the world's own constraints wins over red, which needs both ends touching something;
// the rest are white. The constraints are stored from index 1 up to and including the count.
void DrawWireframe(Platform& platform, const View& view, const World& world) {
  for (int k = 1; k <= world.constraintCount; ++k) {
    const Constraint& c = world.constraints[k];
    if (c.p1 == nullptr || c.p2 == nullptr) continue;
    Color colour = kWhite;
    if (OwnedByWorld(c)) {
      colour = kBlue;
    } else if (c.p1->touching != 0 && c.p2->touching != 0) {
      colour = kRed;
    }
    DrawConstraintLine(platform, view, c, colour);
  }
}

// World-owned constraints that tie two bodies together stay visible in every display mode.
void DrawBodyLinks(Platform& platform, const View& view, const World& world) {
  for (int k = 1; k <= world.constraintCount; ++k) {
    const Constraint& c = world.constraints[k];
    if (c.p1 == nullptr || c.p2 == nullptr || !OwnedByWorld(c)) continue;
    // A point without a parent counts as id 0, so a link from a loose point to body 5 is drawn,
    // while one between two loose points is not.
    const int32_t id1 = c.p1->parent != nullptr ? c.p1->parent->id : 0;
    const int32_t id2 = c.p2->parent != nullptr ? c.p2->parent->id : 0;
    if (id1 != id2) DrawConstraintLine(platform, view, c, kLink);
  }
}

// Unprojected: this debugging view ignores the zoom.
void DrawParticles(Platform& platform, const View& view, const World& world) {
  for (int k = 1; k <= world.particleCount; ++k) {
    const Vec2 p = world.particles[k].p;
    platform.DrawBox(RoundToInt(p.x - view.camX - 1), RoundToInt(p.y - view.camY - 1), 3, 3,
                     kMagenta, false);
  }
}

void DrawShockOf(Game& game, const View& view, const Player& player, const char* key) {
  // Entity slots start at 1, so 0 or a number past the limit means there is no body to draw from.
  if (player.shockDisabled != 0 || player.entity < 1 || player.entity > kMaxEntities) return;
  if (!game.platform.KeyHeld(game.keyMap[key])) return;
  DrawShockLightning(game.platform, view, game.sim.world, game.render.random,
                     game.sim.world.entities[player.entity]);
}

void DrawStatus(Game& game, bool transparent) {
  Platform& platform = game.platform;
  Vec2 center;
  const int32_t slot = game.sim.players[0].entity;
  // The slot is checked before the lookup, because the player may have no entity; the position
  // line is drawn either way.
  if (slot >= 1 && slot <= kMaxEntities) center = game.sim.world.entities[slot].center;
  const std::string position =
      std::to_string(RoundToInt(center.x)) + "/" + std::to_string(RoundToInt(center.y));
  platform.DrawText(0, 50, position, kWhite, kBlack, transparent);
  platform.DrawText(0, 0, "fps : " + std::to_string(game.shell.fps), kWhite, kBlack, transparent);
  std::string level = game.sim.progress.levelPath;
  // With the editor open, the file being edited takes the place of the level last played.
  if (game.editor.open) {
    level = game.editor.fileName.empty() ? "new level" : game.editor.fileName;
    if (Unsaved(game.editor)) level += " (not saved)";
  }
  platform.DrawText(0, 25, level, kWhite, kBlack, transparent);
}

// Runs inside the image pass. The grid and regions lie at the bottom, bodies above liquids and
// lights, and the windows over everything else in the world.
void DrawWorldLayers(Game& game, const View& view) {
  Platform& platform = game.platform;
  World& world = game.sim.world;
  const DisplaySwitches& display = game.display;
  if (game.editor.open) DrawEditorGrid(EditorOf(game), view);
  DrawRegions(platform, view, game.render.random, game.sim.level.regions);
  // One switch covers liquids, lights and bodies together; with it off, the wireframe of the
  // overlay can stand alone.
  if (display.showTextures) {
    DrawLiquidBoxes(platform, view, world);
    DrawLights(platform, view, world, game.sim.level.lights, game.images.lightBase);
    for (int slot = 1; slot <= world.entityCount; ++slot) {
      DrawEntity(platform, view, game.images, game.render.random, world.entities[slot]);
    }
  }
  EffectState& effects = game.sim.effectState;
  // Trails follow the weather switch, as do the weather particles below and the sky colour in
  // RenderFrame.
  if (display.showWeather == 1) DrawTrails(platform, view, effects.trails);
  // Surface nodes are drawn whatever the switches say; the water switch is handed down for each
  // node to apply.
  for (const SurfaceNode& node : world.surfaceNodes) {
    DrawSurfaceNode(platform, view, game.render.random, game.images.effectBase, node,
                    display.showWater);
  }
  if (display.showWater == 1) {
    for (const WaterSpace& w : world.waterSpaces) {
      DrawWaterSpace(platform, view, game.render.random, w, kWaterDepth);
    }
  }
  for (const HalfSpace& h : world.halfSpaces) DrawHalfSpace(platform, view, game.render.random, h);
  DrawEffects(platform, view, game.images.effectBase, effects.effects, effects.particles);
  if (display.showWeather == 1) DrawWeatherParticles(platform, view, effects.weatherParticles);
  DrawMarkers(platform, view, game.sim.level.markers, game.render.markerAngle);
  // Editor marks come after the level's layers so that bodies cannot hide them, and before the
  // windows so that an open window covers them.
  if (game.editor.open) {
    const EditorContext editor = EditorOf(game);
    DrawEditorMarks(editor, view);
    DrawEditorToolbar(editor);
  }
  GuiContext gui = GuiOf(game);
  DrawWindows(gui);
}

// Over a watched solution: "replay" at the top of the screen, and how to leave it.
void DrawReplayLabel(Platform& platform, double screenWidth) {
  const int centre = RoundToInt(screenWidth / 2);
  // Each line is measured and centred by itself: on a 1280 wide screen a label 100 wide starts at
  // 640 - 50 = 590.
  const int width = platform.TextWidth(kReplayLabel, FontId::kMessage);
  platform.DrawText(centre - width / 2, 12, kReplayLabel, kReplayRed, kBlack, true,
                    FontId::kMessage);
  const int hintWidth = platform.TextWidth(kReplayHint);
  platform.DrawText(centre - hintWidth / 2, 44, kReplayHint, kWhite, kBlack, true);
}

// During an online game: its status line ("connected, 34 ms") in the bottom right corner.
void DrawOnlineStatus(Platform& platform, const std::string& status, double screenWidth,
                      double screenHeight) {
  // Placed back from the corner by its measured size and a margin of 12: on a 1280 wide screen a
  // text 100 wide starts at 1168. A longer status therefore grows to the left and stays on screen.
  const int width = platform.TextWidth(status);
  const int height = platform.TextHeight(status);
  platform.DrawText(RoundToInt(screenWidth) - width - 12, RoundToInt(screenHeight) - height - 12,
                    status, kWhite, kBlack, true);
}

void DrawOverlay(Game& game, const View& view) {
  Platform& platform = game.platform;
  const DisplaySwitches& display = game.display;
  // A tip on screen switches the rest of the pass to transparent text.
  const bool transparent = DrawTips(platform, game.sim.board, game.tipPlaces,
                                    game.sim.camera.screenWidth, game.sim.camera.screenHeight);
  // The online game sets showCursor to 0 when play starts, which hides the cursor here.
  if (display.showCursor) DrawCursor(platform);
  DrawShockOf(game, view, game.sim.players[0], "shock");
  DrawShockOf(game, view, game.sim.players[1], "shock2");
  if (display.showWireframe == 1) DrawWireframe(platform, view, game.sim.world);
  DrawBodyLinks(platform, view, game.sim.world);
  if (display.showParticles == 1) DrawParticles(platform, view, game.sim.world);
  DrawSparks(game.render.sparks, platform, game.render.random, view.camX, view.camY);
  DrawStatus(game, transparent);
  // Drawn from the script's live variables and event queue, so it shows them as they stand after
  // the frame's steps.
  if (display.showTriggerDebug != 0) {
    DrawTriggerDebug(platform, game.sim.script.variables, game.sim.script.eventQueue,
                     game.sim.triggers, 0, 100);
  }
  if (game.editor.open) DrawEditorLabels(EditorOf(game), view);
  if (game.shell.watching) DrawReplayLabel(platform, game.sim.camera.screenWidth);
  // The word must stay the same as the one PhaseName gives. Before play the online game draws its
  // own status screen and does not come through here.
  if (game.online.phase == "playing") {
    DrawOnlineStatus(platform, game.online.status, game.sim.camera.screenWidth,
                     game.sim.camera.screenHeight);
  }
  // Messages come last so that nothing in the overlay covers them; they share the text mode the
  // tips decided.
  DrawMessages(platform, game.sim.board, 0, 450, 25, transparent);
}

}  // namespace

// The caller chooses camera position and zoom, already rounded to whole pixels for the position.
void RenderFrame(Game& game, int32_t camX, int32_t camY, double z) {
  Platform& platform = game.platform;
  // With the weather switched off the level's sky colour is dropped too, and the background is
  // black.
  platform.ClearScreen(game.display.showWeather == 1 ? SkyOf(game.sim.weather.background) : kBlack);
  if (!platform.BeginImagePass()) {
    ShutdownWithMessage(game.platform, "Error", "command error : Start3D() !");
  }
  // The editor looks through its own camera, so moving about in it leaves the simulation's camera
  // alone.
  const View view = MakeView(game.editor.open ? game.editor.view : game.sim.camera, camX, camY, z);
  DrawWorldLayers(game, view);
  // The image pass is closed before the 2D pass opens; the two are separate and do not nest.
  platform.EndImagePass();
  platform.Begin2D();
  DrawOverlay(game, view);
  platform.End2D();
  platform.FlipScreen();
}

}  // namespace tandem
