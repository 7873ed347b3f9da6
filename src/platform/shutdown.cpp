#include "platform/shutdown.h"

#include "platform/platform.h"

namespace tandem {

void Shutdown(Platform& platform) {
  platform.Release();
  throw GameExit{0};
}

}  // namespace tandem
