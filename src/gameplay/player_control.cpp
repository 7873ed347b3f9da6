/*
 * Runs one frame of control for each player: reads the actions, steers the body, then uses the
 * shock and grab. The actions come from keys and pad together or, when the context has a
 * FrameInput, from that alone. UpdatePlayer1 also handles the mouse, liquid boxes, zoom and camera
 * mode, and UpdatePlayer2 reversed motion and gravity; these work even when the player has no body
 * to steer. What must last between frames is kept in Player, the constraints and the camera.
 */
#include "gameplay/player_control.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/frame_input.h"
#include "gameplay/key_map.h"
#include "gameplay/pad_control.h"
#include "gameplay/player_abilities.h"
#include "physics/liquid_box_removal.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace tandem {

namespace {

// DirectInput scan codes of the fixed keys.

constexpr int32_t kJumpStrength = 7;
constexpr double kGrabRange = 500.0;
// Duration of the buff the shocker gets on letting go; bodies hit during the shock get a random
// short one.
constexpr int32_t kShockBuffDuration = 200;
constexpr float kRollSpeed = 0.5f;
constexpr double kRollPush = 0.05;
// Values of e for the body's constraints in each state; the body is softest at rest and stiffest
// while jump is held.
constexpr float kSlidingStiffness = 0.1f;
constexpr float kJumpingStiffness = 0.5f;
constexpr float kRestingStiffness = 0.01f;

// Lengths of the outline sides and diagonals, and the friction, of the two body shapes.
struct BodyShape {
  float sides13;
  float sides24;
  float diagonals;
  float friction;
};
// 70.71068 is the diagonal of a 50 x 50 square.
constexpr BodyShape kNormalShape{50.0f, 50.0f, 70.71068f, 3.0f};
// The diagonal is that of a 75 x 25 box, longer than the 70 x 25 outline.
constexpr BodyShape kSlidingShape{70.0f, 25.0f, 79.05694f, 0.0f};

struct ActionKeys {
  int16_t left, right, jump, slide, grab, shock;
};

// Player 1 has no suffix and player 2 has "2", so the names looked up are "left" and "left2". A
// missing binding gives code 0.
ActionKeys KeysOf(const KeyMap& keyMap, const std::string& suffix) {
  return {keyMap["left" + suffix], keyMap["right" + suffix], keyMap["jump" + suffix],
          keyMap["slide" + suffix], keyMap["grab" + suffix], keyMap["shock" + suffix]};
}

// A player's actions: the bound keys, and the pad steering the player when there is one; or the
// actions a frame's input gives.
struct ActionInput {
  const Platform& platform;
  ActionKeys keys;
  const PadActions* pad;
  // When set, it replaces both the keys and the pad.
  const ActionBits* given;

  int16_t KeyOf(PlayerAction action) const {
    switch (action) {
      case PlayerAction::kLeft:
        return keys.left;
      case PlayerAction::kRight:
        return keys.right;
      case PlayerAction::kJump:
        return keys.jump;
      case PlayerAction::kSlide:
        return keys.slide;
      case PlayerAction::kGrab:
        return keys.grab;
      case PlayerAction::kShock:
        return keys.shock;
      case PlayerAction::kCount:
        break;
    }
    // The code of an unbound action.
    return 0;
  }
  bool Held(PlayerAction action) const {
    if (given != nullptr) return given->Held(action);
    return platform.KeyHeld(KeyOf(action)) || (pad != nullptr && pad->Held(action));
  }
  bool Released(PlayerAction action) const {
    if (given != nullptr) return given->Released(action);
    // Key and pad are tested separately, so letting go of one while the other is down gives
    // Released and Held in the same frame.
    return platform.KeyReleased(KeyOf(action)) || (pad != nullptr && pad->Released(action));
  }
};

ActionInput InputOf(const PlayerContext& ctx, int player, const std::string& suffix) {
  const PadActions* pad = ctx.pads != nullptr ? &ctx.pads->players[player] : nullptr;
  const ActionBits* given = ctx.input != nullptr ? &ctx.input->players[player] : nullptr;
  // The result refers to the platform, pads and input of ctx, so it is good only as long as they
  // are.
  return {ctx.platform, KeysOf(ctx.keyMap, suffix), pad, given};
}

// The player's body when it can be steered: the lookup refuses bodies with fewer than four
// corners or sides, so this only fails outside a level.
Entity* BodyOf(World& world, const Player& player) {
  if (player.entity < 1 || player.entity > world.entityCount) return nullptr;
  Entity& body = world.entities[player.entity];
  // ApplyShape writes constraints 1 to 4 without checking, so it relies on this test.
  if (body.particleCount < 4 || body.constraintCount < 4) return nullptr;
  return &body;
}

// Sets the body's spin and nudges it sideways. Right wins when both directions are held, and
// sliding stops the rolling.
void Roll(World& world, const Player& player, Entity& body, const ActionInput& input) {
  if (world.spins.empty()) return;
  if (player.spinIndex < 0 || player.spinIndex >= static_cast<int32_t>(world.spins.size())) return;
  Spin& spin = *std::next(world.spins.begin(), player.spinIndex);
  const bool sliding = input.Held(PlayerAction::kSlide);
  double push = 0.0;
  if (input.Held(PlayerAction::kRight) && !sliding) {
    spin.speed = kRollSpeed;
    push = kRollPush;
  } else if (input.Held(PlayerAction::kLeft) && !sliding) {
    spin.speed = -kRollSpeed;
    push = -kRollPush;
  } else {
    // The speed stays in the spin list between frames, so it has to be set back to 0 when no
    // direction applies.
    spin.speed = 0.0f;
    return;
  }
  // Only p moves, so besides the shift of 0.05 pixels the body gains speed each frame the key is
  // held.
  for (int k = 1; k <= body.particleCount; ++k) body.P(k)->p.x += push;
}

void ApplyShape(const Player& player, Entity& body, const BodyShape& shape) {
  body.C(1)->length = shape.sides13;
  body.C(3)->length = shape.sides13;
  body.C(2)->length = shape.sides24;
  body.C(4)->length = shape.sides24;
  if (player.diagonal1 != nullptr) player.diagonal1->length = shape.diagonals;
  if (player.diagonal2 != nullptr) player.diagonal2->length = shape.diagonals;
  body.f = shape.friction;
}

// Every constraint that starts at the body, the diagonals included, except the grab.
void SetBodyStiffness(World& world, const Player& player, const Entity& body, float e) {
  const int32_t grabId = player.grab != nullptr ? player.grab->id : 0;
  for (int k = 1; k <= world.constraintCount; ++k) {
    Constraint& c = world.constraints[k];
    if (c.p1 == nullptr || c.p1->parent == nullptr || c.p1->parent->id != body.id) continue;
    // The grab starts at one of the body's particles too. Given a stiffness here, a free grab
    // would look active to UseAbilities and block the next one.
    if (grabId != 0 && c.id == grabId) continue;
    c.e = e;
  }
}

// Rolling, shape, stiffness and jump: the steps both players share.
void SteerBody(World& world, Player& player, Entity& body, const ActionInput& input) {
  Roll(world, player, body, input);
  const bool sliding = input.Held(PlayerAction::kSlide);
  // Tested before ApplyShape changes the length, so the sound comes once per slide: side 1 is 50
  // on the first frame and already 70 on the next. The exact comparison works because the length
  // was copied from the same constant.
  if (sliding && body.C(1)->length != kSlidingShape.sides13) {
    world.sounds.Raise(SoundKind::kSlide, body.center, 1.0f, body.id);
  }
  ApplyShape(player, body, sliding ? kSlidingShape : kNormalShape);
  // Sliding is tested first, so a body does not jump while it slides.
  if (sliding) {
    SetBodyStiffness(world, player, body, kSlidingStiffness);
  } else if (input.Held(PlayerAction::kJump)) {
    SetBodyStiffness(world, player, body, kJumpingStiffness);
    // The latch allows one jump per press. It is set even when PlayerJump finds no contact, so a
    // press in the air is used up and the key must be let go before the next jump.
    if (player.jumpLatch == 0) {
      PlayerJump(world, body, kJumpStrength);
      world.sounds.Raise(SoundKind::kJump, body.center, 1.0f, body.id);
      player.jumpLatch = 1;
    }
  } else {
    SetBodyStiffness(world, player, body, kRestingStiffness);
    // Only an active grab is touched, as a free one must keep e at 0.
    if (player.grab != nullptr && player.grab->e != 0.0f) player.grab->e = kRestingStiffness;
  }
  if (input.Released(PlayerAction::kJump)) player.jumpLatch = 0;
}

void UseAbilities(const PlayerContext& ctx, Player& player, Entity& body,
                  const ActionInput& input) {
  if (!player.shockDisabled) {
    // Holding the key repeats the shock and its sound every frame; letting go gives the shocker
    // its own, longer buff.
    if (input.Held(PlayerAction::kShock)) {
      PlayerShock(ctx.world, body, ctx.camera, ctx.sparks, ctx.drawRandom, ctx.effectState.buffs,
                  ctx.random);
      ctx.world.sounds.Raise(SoundKind::kShockCharge, body.center, 1.0f, body.id);
    }
    if (input.Released(PlayerAction::kShock)) {
      ctx.world.sounds.Raise(SoundKind::kShockRelease, body.center, 1.0f, body.id);
      AddShockBuff(ctx.effectState.buffs, ctx.random, FollowEntityCenter(ctx.world, body),
                   kShockBuffDuration);
    }
  }
  if (!player.grabDisabled) {
    // While the grab is free, holding the key tries again each frame until something is in range;
    // once e is nonzero the search stops.
    if (input.Held(PlayerAction::kGrab) && player.grab != nullptr && player.grab->e == 0.0f) {
      if (PlayerGrab(ctx.world, body, player, kGrabRange)) {
        ctx.world.sounds.Raise(SoundKind::kGrab, body.center, 1.0f, body.id);
      }
    }
    if (input.Released(PlayerAction::kGrab)) {
      // Has to be asked before PlayerReleaseGrab sets e to 0, so that letting go of nothing makes
      // no sound.
      if (player.grab != nullptr && player.grab->e != 0.0f) {
        ctx.world.sounds.Raise(SoundKind::kLetGo, body.center, 1.0f, body.id);
      }
      PlayerReleaseGrab(ctx.world, player);
    }
  }
}

// The fixed keys of a frame, from the keyboard or from the frame's given input.
struct FixedKeys {
  const Platform& platform;
  const FrameInput* given;

  bool ZoomIn() const { return given ? given->zoomIn : platform.KeyHeld(kKeyNumpadPlus); }
  bool ZoomOut() const { return given ? given->zoomOut : platform.KeyHeld(kKeyNumpadMinus); }
  bool RemoveLiquidBox() const { return given ? given->removeLiquidBox : platform.KeyReleased(kKeyL); }
  bool ReverseMotion() const { return given ? given->reverseMotion : platform.KeyReleased(kKey1); }
  bool NoGravity() const { return given ? given->noGravity : platform.KeyHeld(kKey2); }
  int CameraModeSteps() const {
    if (given) return given->cameraModeSteps;
    // P and C let go in the same frame give two steps.
    return (platform.KeyReleased(kKeyP) ? 1 : 0) + (platform.KeyReleased(kKeyC) ? 1 : 0);
  }
  int MouseX() const { return given ? given->mouseX : platform.MouseX(); }
  int MouseY() const { return given ? given->mouseY : platform.MouseY(); }
};

void HandleZoomKeys(const FixedKeys& keys, Camera& camera) {
  // The step depends on the present zoom: at 0.5 the setting changes by 0.005 a frame, at -1 by
  // 0.02. Only zoomSetting is written here, and it is kept between -5 and 0.8.
  if (keys.ZoomIn()) camera.zoomSetting += (1.0 - camera.zoom) * 0.01;
  if (keys.ZoomOut()) camera.zoomSetting -= (1.0 - camera.zoom) * 0.01;
  camera.zoomSetting = std::max(std::min(camera.zoomSetting, 0.8), -5.0);
}

void HandleCameraModeKeys(const FixedKeys& keys, Camera& camera) {
  for (int step = keys.CameraModeSteps(); step > 0; --step) {
    camera.cameraMode += 1;
    // Modes run 1, 2, 3 and back to 1, so two steps from 3 end at 2.
    if (camera.cameraMode > 3) camera.cameraMode = 1;
  }
}

}  // namespace

void UpdatePlayer1(const PlayerContext& ctx) {
  const FixedKeys keys{ctx.platform, ctx.input};
  World& world = ctx.world;
  Player& player = ctx.players[0];
  // Uses the camera as it stands before this frame's zoom and mode keys.
  ctx.camera.mouseWorld = ScreenToWorld(ctx.camera, keys.MouseX(), keys.MouseY());
  // Boxes are counted from 1, so the count names the last one.
  if (keys.RemoveLiquidBox()) RemoveLiquidBox(world, world.liquidBoxCount);
  HandleZoomKeys(keys, ctx.camera);

  const ActionInput input = InputOf(ctx, 0, "");
  Entity* body = BodyOf(world, player);
  if (body != nullptr) SteerBody(world, player, *body, input);
  HandleCameraModeKeys(keys, ctx.camera);
  if (body != nullptr) UseAbilities(ctx, player, *body, input);
}

void UpdatePlayer2(const PlayerContext& ctx) {
  const FixedKeys keys{ctx.platform, ctx.input};
  World& world = ctx.world;
  Player& player = ctx.players[1];
  const ActionInput input = InputOf(ctx, 1, "2");
  Entity* body = BodyOf(world, player);
  if (body != nullptr) SteerBody(world, player, *body, input);

  if (keys.ReverseMotion()) {
    for (int k = 1; k <= world.particleCount; ++k) {
      Particle& particle = world.particles[k];
      // Exchanging the two positions turns the speed round: p 10 and oldp 7 become 7 and 10, so +3
      // turns into -3. It follows SteerBody, so a jump made this frame is reversed as well.
      std::swap(particle.p, particle.oldp);
    }
  }
  // Written every frame, so gravity returns as soon as the key is up.
  world.gravity.y = keys.NoGravity() ? 0.0 : 1.0;

  if (body != nullptr) UseAbilities(ctx, player, *body, input);
}

}  // namespace tandem
