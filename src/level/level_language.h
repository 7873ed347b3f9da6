#pragma once

#include <string>

namespace tandem {

// The level language in one place: what each line kind is called, how the reader finds it, how
// many fields it reads and how the writer spells it; the section headers of the canonical layout;
// the colour names a light line knows. The reader, the writer, the checker and the editor's text
// edits all read this table.

// What a line of a level file is, decided by the keyword it holds.
enum class LineKind {
  kNone,
  kEntity,
  kParticle,
  kConstraint,
  kHalfSpace,
  kWaterSpace,
  kLiquidBox,
  kRegion,
  kLight,
  kNewTrigger,
  kConditionType,
  kEvent,
  kCondition,
  kAction,
  kLoadTrigger,
  kCam,
  kMarker,
  kPortal,
};

// How the reader looks for a keyword in a line.
enum class KeywordCase {
  kExact,  // anywhere in the line, with exactly this case
  kAny,    // anywhere in the line, in any case
};

struct LineKindInfo {
  LineKind kind;
  const char* keyword;  // the word the reader looks for (lower case when matched in any case)
  KeywordCase keywordCase;
  int fields;           // fields a line of the kind reads; -1: its text is kept whole
  const char* written;  // how the writer starts the line
  const char* name;     // how a message names the kind ("an Entity")
};

// In the order the reader tries them: the first keyword found decides, so a trigger line holding
// "Light" is a Light line and a header holding "cam" a camera line.
inline constexpr LineKindInfo kLineKinds[] = {
    {LineKind::kEntity, "Entity", KeywordCase::kExact, 4, "Entity", "an Entity"},
    {LineKind::kParticle, "Particle", KeywordCase::kExact, 9, "Particle", "a Particle"},
    {LineKind::kConstraint, "Constraint", KeywordCase::kExact, 6, "Constraint", "a Constraint"},
    {LineKind::kHalfSpace, "HalfSpace", KeywordCase::kExact, 5, "HalfSpace", "a HalfSpace"},
    {LineKind::kWaterSpace, "WaterSpace", KeywordCase::kExact, 8, "WaterSpace", "a WaterSpace"},
    {LineKind::kLiquidBox, "LiquidBox", KeywordCase::kExact, 4, "LiquidBox", "a LiquidBox"},
    {LineKind::kRegion, "Region", KeywordCase::kExact, 6, "Region", "a Region"},
    {LineKind::kLight, "Light", KeywordCase::kExact, 4, "Light", "a Light"},
    {LineKind::kNewTrigger, "newtrigger", KeywordCase::kAny, -1, "NewTrigger", "a NewTrigger"},
    {LineKind::kConditionType, "triggerconditiontype", KeywordCase::kAny, 1,
     "triggerconditiontype", "a triggerconditiontype"},
    {LineKind::kEvent, "event", KeywordCase::kAny, -1, "Event", "an Event"},
    {LineKind::kCondition, "condition", KeywordCase::kAny, -1, "Condition", "a Condition"},
    {LineKind::kAction, "action", KeywordCase::kAny, -1, "Action", "an Action"},
    {LineKind::kLoadTrigger, "loadtrigger", KeywordCase::kAny, 1, "loadtrigger", "a loadtrigger"},
    {LineKind::kCam, "cam", KeywordCase::kAny, 3, "Cam", "a camera"},
    {LineKind::kMarker, "Marker", KeywordCase::kExact, 2, "Marker", "a Marker"},
    {LineKind::kPortal, "Portal", KeywordCase::kExact, 6, "Portal", "a Portal"},
};

// The row of a kind; kNone has none (nullptr).
const LineKindInfo* InfoOf(LineKind kind);

// The first kind of kLineKinds whose keyword the line holds, or kNone.
LineKind ClassifyLine(const std::string& line);

// The header lines of the canonical layout, in the order the writer puts its sections. The reader
// ignores all but the camera's, which holds "cam" and so reads as a camera line.
inline constexpr const char* kEntityHeader = "ENTITY(e\\m,e\\f,e\\id,e\\type)";
inline constexpr const char* kParticleHeader =
    "PARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,p\\type)";
inline constexpr const char* kConstraintHeader =
    "CONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)";
inline constexpr const char* kHalfSpaceHeader = "HALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)";
// It names a before xf; the fields stand as p, v, xf, a, type.
inline constexpr const char* kWaterSpaceHeader =
    "WATERSPACE(w\\p\\x,w\\p\\y,w\\v\\x,w\\v\\y,w\\a\\x,w\\a\\y,w\\xf.f,type.s)";
inline constexpr const char* kLightsHeader = "LIGHTS(l\\image,l\\rad,l\\range,l\\parent\\id)";
inline constexpr const char* kMarkerHeader = "MARKER(entity\\id,image)";
inline constexpr const char* kPortalsHeader = "PORTALS(x1,y1,x2,y2,id,connectedportalid)";
inline constexpr const char* kRegionsHeader = "--REGIONS(minx,miny,maxx,maxy,id,type)--";
inline constexpr const char* kTriggersHeader = "--TRIGGERS--";
inline constexpr const char* kCameraHeader = "--CAMERA--";
inline constexpr const char* kSectionHeaders[] = {
    kEntityHeader,  kParticleHeader, kConstraintHeader, kHalfSpaceHeader,
    kWaterSpaceHeader, kLightsHeader, kMarkerHeader,    kPortalsHeader,
    kRegionsHeader, kTriggersHeader, kCameraHeader,
};

// The colour names a Light line may give for its image, in the order of the light images.
inline constexpr const char* kLightColours[] = {"green", "red", "blue", "purple"};

}  // namespace tandem
