/*
 * Checks the image calls made for effects and for effect particles. The tests fill an effect list
 * and the fixture's particle table, draw both with image base 50 and compare the recorded
 * position, size, angle and opacity. Effects are drawn before particles, and the image number
 * stored in either is added to the base.
 */
#include <gtest/gtest.h>

#include "gameplay/effect_state.h"
#include "render/effect_drawing.h"
#include "render/render_fixture.h"

namespace tandem {
namespace {

using testing::RenderFixture;

// Sets just the fields these tests vary; the rest keep the defaults of Effect.
Effect MakeEffect(double x, double y, int32_t life, int32_t image, int32_t rotation, float scale) {
  Effect e;
  e.x = x;
  e.y = y;
  e.life = life;
  e.image = image;
  e.rotation = rotation;
  e.scale = scale;
  return e;
}

// The fake platform's images are 32 x 32.
TEST(EffectDrawing, SpritesAreZoomedTurnedAndFadedByTheirLife) {
  // Opacity is 12 per unit of life, capped at 255: life 21 gives 252, while 22 would give 264.
  // Position 100.4 rounds to 100 and 200.6 to 201, and taking off 16 gives 84 and 185. In the
  // zoomed case the size is 32 * 0.5 * 2 = 32, but the offset is 8, half the zoomed size before
  // the effect's own scale.
  const struct {
    const char* name;
    double z;
    Effect effect;
    int x, y, width, height, alpha;
  } cases[] = {
      {"rounded position, half size up and left", 0.0, MakeEffect(100.4, 200.6, 21, 0, 30, 1.0f),
       84, 185, 32, 32, 252},
      {"still opaque", 0.0, MakeEffect(0, 0, 22, 0, 0, 1.0f), -16, -16, 32, 32, 255},
      {"almost gone", 0.0, MakeEffect(0, 0, 1, 0, 0, 1.0f), -16, -16, 32, 32, 12},
      {"scale 0 draws at scale 1", 0.0, MakeEffect(0, 0, 20, 0, 0, 0.0f), -16, -16, 32, 32, 240},
      // Projected x 740; the corner stays half the unscaled size away.
      {"zoomed out, scale 2", 0.5, MakeEffect(840, 512, 30, 14, -45, 2.0f), 732, 504, 32, 32, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFixture f;
    const View view = f.MakeTestView(0, 0, c.z);
    EffectList effects;
    effects.Append(c.effect);
    DrawEffects(f.platform, view, 50, effects, f.game.sim.effectState.particles);
    const auto images = f.platform.CallsOf("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].image, 50 + c.effect.image);
    EXPECT_EQ(images[0].x, c.x);
    EXPECT_EQ(images[0].y, c.y);
    EXPECT_EQ(images[0].width, c.width);
    EXPECT_EQ(images[0].height, c.height);
    EXPECT_EQ(images[0].angle, c.effect.rotation);
    EXPECT_EQ(images[0].alpha, c.alpha);
  }
}

TEST(EffectDrawing, EffectParticlesFollowTheEffectsUnturnedAndOpaque) {
  RenderFixture f;
  const View view = f.MakeTestView(0, 0, 0.0);
  EffectList effects;
  effects.Append(MakeEffect(0, 0, 10, 1, 0, 1.0f));
  // A reference, so the particles created below land in the fixture's table.
  EffectParticleTable& table = f.game.sim.effectState.particles;
  // The last argument is the image offset: 9 is drawn as 59, and the 3 below as 53.
  CreateEffectParticle(table, 10, 20, 5, 5, 9);
  CreateEffectParticle(table, 30, 40, 5, 5, 3);
  DrawEffects(f.platform, view, 50, effects, table);
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].image, 51);
  EXPECT_EQ(images[1].image, 59);
  // The particle at (10, 20) is centred like an effect: 10 - 16 = -6 and 20 - 16 = 4.
  EXPECT_EQ(images[1].x, -6);
  EXPECT_EQ(images[1].y, 4);
  EXPECT_EQ(images[1].alpha, 255);
  EXPECT_EQ(images[1].angle, 0.0);
  EXPECT_EQ(images[2].image, 53);
}

}  // namespace
}  // namespace tandem
