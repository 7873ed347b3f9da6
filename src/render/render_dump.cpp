/*
 * Turns the renderer's switches and image registry into JSON values by chaining name and value
 * pairs. Both functions only read their argument, and the strings are the field names in the
 * output.
 */
#include "render/render_dump.h"

#include <utility>

#include "render/display_switches.h"
#include "render/image_registry.h"

namespace tandem {

DumpJson DisplaySwitchesDump(const DisplaySwitches& display) {
  return DumpFields()("showTextures", display.showTextures)("showWeather", display.showWeather)(
      "showWater", display.showWater)("showWireframe", display.showWireframe)(
      "showTriggerDebug", display.showTriggerDebug)("showParticles", display.showParticles)(
      "showCursor", display.showCursor);
}

// Entries keep their registration order, which decides between equal names in FindImage.
// foundAlpha shows what the latest lookup left.
DumpJson ImagesDump(const ImageRegistry& images) {
  DumpJson registry = DumpJson::array();
  for (const ImageEntry& entry : images.imageRegistry) {
    registry.push_back(
        DumpFields()("name", entry.name)("image", entry.image)("alpha", entry.alpha).Take());
  }
  return DumpFields()("effectBase", images.effectBase)("lightBase", images.lightBase)(
      "guiBase", images.guiBase)("nextCaptureImage", images.nextCaptureImage)(
      "foundAlpha", images.foundAlpha)("imageRegistry", std::move(registry));
}

}  // namespace tandem
