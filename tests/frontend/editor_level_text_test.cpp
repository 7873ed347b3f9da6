/*
 * Exercises editing a level as plain text, where whatever is not targeted has to survive
 * unchanged. One constant level is handed to the removal function and to the pair that takes the
 * trigger section out as lines and writes it back. The results are searched for complete lines,
 * measured by length or compared as a whole. The constant is the sole shared data, so the tests do
 * not depend on their order.
 */
#include "frontend/editor_level_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandem {
namespace {

// Two boxes tied together by a world-owned constraint, the first with a light, a marker and a
// liquid box, plus two of every listed kind and a trigger whose text looks like a body line.
constexpr const char* kLevel =
    "\r\nENTITY(e\\m,e\\f,e\\id,e\\type)\r\n"
    "Entity(1.000000,1.000000,2,box)\r\n"
    "Entity(1.000000,1.000000,3,box)\r\n"
    "\r\nPARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,"
    "p\\type)\r\n"
    "Particle(0,0,0,0,0.000000,1.000000,1,2,0)\r\n"
    "Particle(50,0,50,0,0.000000,1.000000,2,2,0)\r\n"
    "Particle(100,0,100,0,0.000000,1.000000,3,3,0)\r\n"
    "Particle(150,0,150,0,0.000000,1.000000,4,3,0)\r\n"
    "\r\nCONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)\r\n"
    "Constraint(1,2,1.000000,50.000000,1,2)\r\n"
    "Constraint(3,4,1.000000,50.000000,2,3)\r\n"
    "Constraint(2,3,1.000000,50.000000,3,1)\r\n"
    "\r\nHALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)\r\n"
    "HalfSpace(0,500,1.000000,0.000000,grass)\r\n"
    "HalfSpace(900,0,0.000000,1.000000,gray)\r\n"
    "\r\nWATERSPACE(w\\p\\x,w\\p\\y,w\\v\\x,w\\v\\y,w\\a\\x,w\\a\\y,w\\xf.f,type.s)\r\n"
    "WaterSpace(0,400,1.000000,0.000000,0.050000,0.000000,-0.020000,water)\r\n"
    "LiquidBox(35,3.000000,2,poison)\r\n"
    "\r\nLIGHTS(l\\image,l\\rad,l\\range,l\\parent\\id)\r\n"
    "Light(100,100,300,2)\r\n"
    "Light(101,100,300,3)\r\n"
    "\r\nMARKER(entity\\id,image)\r\n"
    "Marker(2,67)\r\n"
    "\r\nPORTALS(x1,y1,x2,y2,id,connectedportalid)\r\n"
    "Portal(500,50,500,200,1,0)\r\n"
    "Portal(800,50,800,200,2,1)\r\n"
    "\r\n--REGIONS(minx,miny,maxx,maxy,id,type)--\r\n"
    "Region(0,0,10,10,1,)\r\n"
    "Region(20,20,30,30,2,green)\r\n"
    "\r\n--TRIGGERS--\r\n"
    "\r\nNewTrigger\r\n"
    "Event(levelstart())\r\n"
    "Action(setvar(Entity(1.0,1.0,2,box),1))\r\n"
    "\r\n--CAMERA--\r\n"
    "Cam(0,0,0.000000)\r\n";

// The CR LF is part of the search, so a line that merely begins with the wanted text does not
// count. The start is not anchored: the tail of a longer line would match, so pass lines in full.
bool Has(const std::string& text, const std::string& line) {
  return text.find(line + "\r\n") != std::string::npos;
}

TEST(EditorLevelText, RemovingAnEntityTakesEverythingThatHangsOnIt) {
  const std::string out = RemoveFromLevelText(kLevel, EditorPick::kEntity, 2);
  // Each kind of line holds the entity id in its own field: first in Marker, third in LiquidBox,
  // last in Light. Constraint 3 has parent 1, not 2, yet it must go because it ends on particle 2,
  // which is removed with entity 2.
  for (const char* gone :
       {"Entity(1.000000,1.000000,2,box)", "Particle(0,0,0,0,0.000000,1.000000,1,2,0)",
        "Particle(50,0,50,0,0.000000,1.000000,2,2,0)", "Constraint(1,2,1.000000,50.000000,1,2)",
        "Constraint(2,3,1.000000,50.000000,3,1)", "LiquidBox(35,3.000000,2,poison)",
        "Light(100,100,300,2)", "Marker(2,67)"}) {
    EXPECT_FALSE(Has(out, gone)) << gone;
  }
  // The survivors keep their ids; nothing is renumbered to close the gap. The Action line contains
  // an Entity text with id 2, so a removal that looked beyond the body section would fail here.
  for (const char* kept :
       {"Entity(1.000000,1.000000,3,box)", "Particle(100,0,100,0,0.000000,1.000000,3,3,0)",
        "Constraint(3,4,1.000000,50.000000,2,3)", "Light(101,100,300,3)",
        "Action(setvar(Entity(1.0,1.0,2,box),1))", "Cam(0,0,0.000000)"}) {
    EXPECT_TRUE(Has(out, kept)) << kept;
  }
}

TEST(EditorLevelText, ListedObjectsAreRemovedByTheirPositionInTheirSection) {
  struct Case {
    EditorPick kind;
    int32_t index;
    const char* gone;
    const char* kept;
  };
  // Positions count from 1, so index 2 is the gray half-space. Portal 2 stays exactly as written,
  // still leading to 1 after portal 1 is gone.
  const Case cases[] = {
      {EditorPick::kHalfSpace, 2, "HalfSpace(900,0,0.000000,1.000000,gray)",
       "HalfSpace(0,500,1.000000,0.000000,grass)"},
      {EditorPick::kWaterSpace, 1,
       "WaterSpace(0,400,1.000000,0.000000,0.050000,0.000000,-0.020000,water)",
       "LiquidBox(35,3.000000,2,poison)"},
      {EditorPick::kPortal, 1, "Portal(500,50,500,200,1,0)", "Portal(800,50,800,200,2,1)"},
      {EditorPick::kRegion, 2, "Region(20,20,30,30,2,green)", "Region(0,0,10,10,1,)"},
  };
  for (const Case& c : cases) {
    const std::string out = RemoveFromLevelText(kLevel, c.kind, c.index);
    EXPECT_FALSE(Has(out, c.gone)) << c.gone;
    EXPECT_TRUE(Has(out, c.kept)) << c.kept;
    // The 2 is the CR LF of the removed line. An exact length catches a second lost line or a
    // leftover blank one.
    EXPECT_EQ(out.size(), std::string(kLevel).size() - std::string(c.gone).size() - 2) << c.gone;
  }
}

TEST(EditorLevelText, TheTriggerSectionComesOutAndGoesBackInTheWritersLayout) {
  const std::vector<std::string> lines = TriggerSectionLines(kLevel);
  // The blank line that precedes NewTrigger in the level is layout and is not returned.
  EXPECT_EQ(lines, (std::vector<std::string>{"NewTrigger", "Event(levelstart())",
                                             "Action(setvar(Entity(1.0,1.0,2,box),1))"}));
  EXPECT_EQ(ReplaceTriggerSection(kLevel, lines), kLevel);

  // The empty string between the triggers must not add to the blank line written before a
  // NewTrigger, so exactly one appears there.
  const std::string two = ReplaceTriggerSection(
      kLevel, {"NewTrigger", "Event(levelstart())", "", "NewTrigger", "Event(timer(1,5))"});
  EXPECT_NE(two.find("--TRIGGERS--\r\n\r\nNewTrigger\r\nEvent(levelstart())\r\n\r\nNewTrigger\r\n"
                     "Event(timer(1,5))\r\n\r\n--CAMERA--\r\nCam(0,0,0.000000)\r\n"),
            std::string::npos)
      << two;
  EXPECT_TRUE(TriggerSectionLines(ReplaceTriggerSection(kLevel, {})).empty());
}

}  // namespace
}  // namespace tandem
