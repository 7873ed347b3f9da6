#include "level/level_language.h"

#include <gtest/gtest.h>

#include <string>

namespace tandem {
namespace {

// The first keyword of the table that a line holds decides its kind, whatever else it holds.
TEST(LevelLanguage, TheFirstKeywordOfTheTableDecides) {
  const struct {
    const char* line;
    LineKind kind;
  } kCases[] = {
      {"Entity(0,0,5,box)", LineKind::kEntity},
      {"Action(createtip(Light the lamp,100,255,255,255))", LineKind::kLight},  // before "action"
      {"HalfSpace(0,0,0,-1,Particle)", LineKind::kParticle},                   // before HalfSpace
      {"ACTION(setvar(a,1))", LineKind::kAction},                              // any case
      {"entity(0,0,5,box)", LineKind::kNone},                                  // exact case only
      {"Cam(10,20,1.0)", LineKind::kCam},
      {"Event(timer(1,2)) Marker", LineKind::kEvent},  // Marker and Portal come last
      {"Portal(0,0,10,10,1,0)", LineKind::kPortal},
      {"", LineKind::kNone},
  };
  for (const auto& c : kCases) EXPECT_EQ(ClassifyLine(c.line), c.kind) << c.line;
}

// What the writer writes reads back as the kind it wrote, and the headers of the canonical layout
// are ignored, but the camera's, which reads as a camera line.
TEST(LevelLanguage, WrittenLinesAndHeadersReadBackAsTheirKind) {
  for (const LineKindInfo& info : kLineKinds) {
    EXPECT_EQ(ClassifyLine(std::string(info.written) + "(1,2,x)"), info.kind) << info.written;
    EXPECT_EQ(InfoOf(info.kind), &info);
  }
  EXPECT_EQ(InfoOf(LineKind::kNone), nullptr);
  for (const char* header : kSectionHeaders) {
    EXPECT_EQ(ClassifyLine(header),
              std::string(header) == kCameraHeader ? LineKind::kCam : LineKind::kNone)
        << header;
  }
}

}  // namespace
}  // namespace tandem
