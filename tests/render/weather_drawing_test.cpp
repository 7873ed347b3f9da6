/*
 * Checks what DrawWeatherParticles sends for a list of particles: an image sized by the particle's
 * scale times the zoom factor 1 - z, placed by its top-left corner so that its centre lands on the
 * projected position. The list's order decides the drawing order, and so what lies on top.
 */
#include "render/weather_drawing.h"

#include <gtest/gtest.h>

#include "gameplay/weather_particles.h"
#include "render/render_fixture.h"

namespace tandem {
namespace {

using testing::RenderFixture;

// x and y are the centre of the particle; fields not set here keep their defaults.
WeatherParticle Particle(double x, double y, double rotation, double scale, int32_t image) {
  WeatherParticle p;
  p.x = x;
  p.y = y;
  p.rotation = rotation;
  p.scale = scale;
  p.image = image;
  return p;
}

// The fake platform's images are 32 x 32.
TEST(WeatherDrawing, ParticlesAreScaledTurnedAndCentredOnTheirProjection) {
  const struct {
    const char* name;
    double z;
    WeatherParticle particle;
    int x, y, width, height;
  } cases[] = {
      {"rounded position", 0.0, Particle(100.4, 200.6, 30.7, 1.0, 60), 84, 185, 32, 32},
      {"a splash drop", 0.0, Particle(0, 0, 0, 0.25, 30), -4, -4, 8, 8},
      // Projected x 740; half of the scaled size to the left and up.
      {"zoomed out, scale 2", 0.5, Particle(840, 512, 0, 2.0, 53), 724, 496, 32, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFixture f;
    const View view = f.MakeTestView(0, 0, c.z);
    WeatherParticleList& list = f.game.sim.effectState.weatherParticles;
    list.Append(c.particle);
    DrawWeatherParticles(f.platform, view, list);
    const auto images = f.platform.CallsOf("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].image, c.particle.image);
    EXPECT_EQ(images[0].x, c.x);
    EXPECT_EQ(images[0].y, c.y);
    EXPECT_EQ(images[0].width, c.width);
    EXPECT_EQ(images[0].height, c.height);
    // The angle passes through a float on its way; 30.7 has no exact float form, so the expected
    // value is narrowed the same way.
    EXPECT_EQ(images[0].angle, static_cast<double>(static_cast<float>(c.particle.rotation)));
    EXPECT_EQ(images[0].alpha, 255);
  }
}

TEST(WeatherDrawing, ParticlesAreDrawnInListOrderAfterRemovals) {
  RenderFixture f;
  const View view = f.MakeTestView(0, 0, 0.0);
  WeatherParticleList& list = f.game.sim.effectState.weatherParticles;
  const int32_t first = list.Append(Particle(0, 0, 0, 1, 51));
  list.Append(Particle(0, 0, 0, 1, 52));
  list.Remove(first);
  list.Append(Particle(0, 0, 0, 1, 53));  // takes the freed slot but comes last
  // Going through the slots instead would draw image 53 first, since it now sits in the slot that
  // image 51 had.
  DrawWeatherParticles(f.platform, view, list);
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].image, 52);
  EXPECT_EQ(images[1].image, 53);
}

}  // namespace
}  // namespace tandem
