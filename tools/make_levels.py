#!/usr/bin/env python3
"""Builds the shipped levels in data/levels/ and the test fixtures in tests/data/levels/test/, in
the canonical level layout.

Run from anywhere: python3 tools/make_levels.py. The files it writes are kept in the repository;
loading one and saving it again gives the same bytes.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "levels")
# Fixtures for the tests; they are not shipped, so players never see them in the level list.
TEST_OUT = os.path.join(HERE, "..", "tests", "data", "levels")
WORLD = 1  # the world entity's id: owner of braces and loose particles


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def real(value):
    """A 32-bit value with six decimals, as the game writes it."""
    text = "%.6f" % f32(value)
    again = "%.6f" % f32(float(text))
    assert text == again, (value, text, again)
    return text


def position(value):
    return str(int(round(value)))


class Level:
    def __init__(self):
        self.entities = []     # (m, f, id, type)
        self.particles = []    # (x, y, id, parent id)
        self.constraints = []  # (p1, p2, e, length, id, parent id)
        self.halfspaces = []
        self.waterspaces = []
        self.liquids = []
        self.lights = []
        self.markers = []
        self.portals = []
        self.regions = []
        self.triggers = []
        self.camera = (0, 0, 0.0)
        self.next_entity = 2
        self.next_particle = 1
        self.next_constraint = 1
        self.positions = {}

    # --- bodies ---
    def entity(self, m, f, kind):
        eid = self.next_entity
        self.next_entity += 1
        self.entities.append((m, f, eid, kind))
        return eid

    def particle(self, x, y, parent):
        pid = self.next_particle
        self.next_particle += 1
        x, y = int(round(x)), int(round(y))
        self.particles.append((x, y, pid, parent))
        self.positions[pid] = (x, y)
        return pid

    def constraint(self, p1, p2, e, parent):
        (x1, y1), (x2, y2) = self.positions[p1], self.positions[p2]
        cid = self.next_constraint
        self.next_constraint += 1
        length = math.hypot(x2 - x1, y2 - y1)
        self.constraints.append((p1, p2, e, length, cid, parent))

    def box(self, x1, y1, x2, y2, kind, m=1.0, f=1.0, e=1.0):
        """Four particles, four outline edges and two world-owned diagonal braces."""
        eid = self.entity(m, f, kind)
        p1 = self.particle(x1, y1, eid)
        p2 = self.particle(x2, y1, eid)
        p3 = self.particle(x2, y2, eid)
        p4 = self.particle(x1, y2, eid)
        for a, b in ((p4, p3), (p3, p2), (p2, p1), (p1, p4)):
            self.constraint(a, b, e, eid)
        self.constraint(p2, p4, e, WORLD)
        self.constraint(p3, p1, e, WORLD)
        return eid

    def player(self, x, y, kind):
        return self.box(x, y, x + 50, y + 50, kind, m=1.0, f=3.0, e=0.01)

    def wall(self, x1, y1, x2, y2):
        return self.box(x1, y1, x2, y2, "wall", m=0.0, f=1.0, e=1.0)

    def wheel(self, cx, cy, radius, points, f=1.0, e=1.0):
        """A rim with chords, a registered hub and world-owned spokes."""
        eid = self.entity(1.0, f, "")
        rim = []
        for k in range(points):
            angle = math.radians(360.0 * k / points)
            rim.append(self.particle(cx + radius * math.cos(angle), cy + radius * math.sin(angle), eid))
        for j in range(points - 1):
            self.constraint(rim[j], rim[j + 1], e, eid)
        if points > 7:
            for stride in (points // 3, points // 4):
                for j in range(points):
                    self.constraint(rim[j], rim[(j + stride) % points], e, WORLD)
        self.constraint(rim[-1], rim[0], e, eid)
        hub = self.particle(cx, cy, eid)
        for p in rim:
            self.constraint(hub, p, e, WORLD)
        return eid

    def strap(self, x1, y1, x2, y2):
        return self.box(x1, y1, x2, y2, "strap")

    def poison_box(self, x, y):
        eid = self.box(x, y, x + 50, y + 50, "poisonbox")
        self.liquids.append((35, 3.0, eid, "poison"))
        return eid

    def rope(self, x, y, links, step, anchor_to):
        """Loose world-owned particles hanging from a static body's particle."""
        previous = anchor_to
        for k in range(links):
            p = self.particle(x, y + step * (k + 1), WORLD)
            self.constraint(previous, p, 1.0, WORLD)
            previous = p
        return previous

    # --- lines and level objects ---
    def halfspace(self, px, py, vx, vy, kind):
        self.halfspaces.append((px, py, vx, vy, kind))

    def floor(self, y, kind="grass"):
        self.halfspace(0, y, 1.0, 0.0, kind)

    def left_wall(self, x, kind="gray"):
        self.halfspace(x, 0, 0.0, 1.0, kind)

    def right_wall(self, x, kind="gray"):
        self.halfspace(x, 0, 0.0, -1.0, kind)

    def waterspace(self, px, py, vx, vy, xf, ax, ay, kind="lightblue"):
        self.waterspaces.append((px, py, vx, vy, xf, ax, ay, kind))

    def light(self, image, rad, rng, parent):
        self.lights.append((image, rad, rng, parent))

    def marker(self, eid, image=67):
        self.markers.append((eid, image))

    def portal(self, x1, y1, x2, y2, pid, connected):
        self.portals.append((x1, y1, x2, y2, pid, connected))

    def region(self, x1, y1, x2, y2, rid, kind=""):
        self.regions.append((min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2), rid, kind))

    def trigger(self, events=(), conditions=(), actions=(), conditiontype="or"):
        self.triggers.append((conditiontype, list(events), list(conditions), list(actions)))

    # --- output ---
    def text(self):
        lines = []

        def section(header):
            lines.append("")
            lines.append(header)

        section("ENTITY(e\\m,e\\f,e\\id,e\\type)")
        for m, f, eid, kind in self.entities:
            lines.append("Entity(%s,%s,%d,%s)" % (real(m), real(f), eid, kind))
        section("PARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,p\\type)")
        for x, y, pid, parent in self.particles:
            lines.append("Particle(%d,%d,%d,%d,%s,%s,%d,%d,0)" % (x, y, x, y, real(0), real(1), pid, parent))
        section("CONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)")
        for p1, p2, e, length, cid, parent in self.constraints:
            lines.append("Constraint(%d,%d,%s,%s,%d,%d)" % (p1, p2, real(e), real(length), cid, parent))
        section("HALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)")
        for px, py, vx, vy, kind in self.halfspaces:
            lines.append("HalfSpace(%s,%s,%s,%s,%s)" % (position(px), position(py), real(vx), real(vy), kind))
        section("WATERSPACE(w\\p\\x,w\\p\\y,w\\v\\x,w\\v\\y,w\\a\\x,w\\a\\y,w\\xf.f,type.s)")
        for px, py, vx, vy, xf, ax, ay, kind in self.waterspaces:
            lines.append("WaterSpace(%s,%s,%s,%s,%s,%s,%s,%s)" % (
                position(px), position(py), real(vx), real(vy), real(xf), real(ax), real(ay), kind))
        for count, radius, container, kind in self.liquids:
            lines.append("LiquidBox(%d,%s,%d,%s)" % (count, real(radius), container, kind))
        section("LIGHTS(l\\image,l\\rad,l\\range,l\\parent\\id)")
        for image, rad, rng, parent in self.lights:
            lines.append("Light(%d,%s,%s,%d)" % (image, position(rad), position(rng), parent))
        section("MARKER(entity\\id,image)")
        for eid, image in self.markers:
            lines.append("Marker(%d,%d)" % (eid, image))
        section("PORTALS(x1,y1,x2,y2,id,connectedportalid)")
        for x1, y1, x2, y2, pid, connected in self.portals:
            lines.append("Portal(%s,%s,%s,%s,%d,%d)" % (
                position(x1), position(y1), position(x2), position(y2), pid, connected))
        section("--REGIONS(minx,miny,maxx,maxy,id,type)--")
        for x1, y1, x2, y2, rid, kind in self.regions:
            lines.append("Region(%d,%d,%d,%d,%d,%s)" % (x1, y1, x2, y2, rid, kind))
        section("--TRIGGERS--")
        for conditiontype, events, conditions, actions in self.triggers:
            lines.append("")
            lines.append("NewTrigger")
            if conditiontype != "or":
                lines.append("triggerconditiontype(%s)" % conditiontype)
            lines.extend("Event(%s)" % t for t in events)
            lines.extend("Condition(%s)" % t for t in conditions)
            lines.extend("Action(%s)" % t for t in actions)
        section("--CAMERA--")
        x, y, zoom = self.camera
        lines.append("Cam(%s,%s,%s)" % (position(x), position(y), real(zoom)))
        return "".join(line + "\r\n" for line in lines)

    def write(self, name, out=OUT):
        path = os.path.join(out, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as out:
            out.write(self.text())


def goal(level, x1, y1, x2, y2, rid, tip):
    """A green goal region: either player entering it moves the game on to the next level."""
    level.region(x1, y1, x2, y2, rid, "green")
    level.trigger(events=["entityentersregion(player,%d)" % rid,
                          "entityentersregion(player2,%d)" % rid],
                  actions=["createtip(%s,300,100,255,100)" % tip, "savemomentanlevel()",
                           "startnextworld()"])


def welcome(level, text):
    level.trigger(events=["levelstart()"], actions=["createtip(%s,600,255,255,0)" % text])


def weather(level, name, *background):
    """The level's weather from its start; an unknown name with a background colour gives a sky
    of that colour without particles."""
    actions = ["weather(%s)" % name]
    if background:
        actions.append("weatherbg(%d,%d,%d)" % background)
    level.trigger(events=["levelstart()"], actions=actions)


def tutorial(level):
    """The first level teaches by triggers: an info window, timed hints, and a count of the boxes
    pushed into the blue region 5 on the hill."""
    level.trigger(events=["levelstart()"],
                  actions=["createinfowindow(Tutorial)", "setwindowtext(Boxes up: 0 of 2)",
                           "newvar(boxes,0)", "createtimer(1)", "createtimer(2)",
                           "createtip(Roll with the arrow keys and jump together,600,255,255,0)"])
    level.trigger(events=["timer(1,700)"],
                  actions=["createtip(Hold grab near a box to pull it along,500,200,255,200)"])
    level.trigger(events=["timer(1,1400)"],
                  actions=["createtip(Two boxes in the blue area open the way on,500,200,255,200)",
                           "deletetimer(1)"])
    # Every 30 frames: count the boxes on the hill and show the count in the window.
    level.trigger(events=["timer(2,30)"],
                  actions=["entitysinregion(boxes,5,box)", "setwindowtext(Boxes up: var[boxes] of 2)",
                           "resettimer(2)"])
    # A message, not a tip: tips go with the level that is left.
    level.trigger(events=["timer(2,30)"], conditions=["varvalue(boxes,2)"],
                  actions=["createcommandcallback(Both boxes are up - on to the next level,300,100,255,100)",
                           "savemomentanlevel()", "startnextworld()"])


def world_1():
    """A meadow: a floor, a gentle slope up to a goal, a few boxes to push."""
    level = Level()
    level.floor(900)
    level.left_wall(0)
    level.right_wall(2400)
    level.halfspace(1400, 900, 1.0, -0.35, "mudd")
    level.player(200, 800, "player")
    level.player(320, 800, "player2")
    level.box(600, 800, 650, 850, "box")
    level.box(660, 800, 710, 850, "box2")
    level.box(630, 740, 680, 790, "box")
    level.strap(850, 820, 1150, 845)
    level.wheel(1000, 760, 40, 12)
    lamp = level.box(450, 830, 480, 860, "latern", m=0.5)
    level.light(100, 100, 350, lamp)
    flag = level.wall(2200, 500, 2215, 615)
    level.marker(flag)
    goal(level, 2100, 350, 2390, 660, 1, "Well done")
    tutorial(level)
    level.trigger(events=["entityentersregion(player,2)", "entityentersregion(player2,2)"],
                  actions=["createtip(Push the boxes up the hill,400,200,200,255)",
                           "deletethistrigger()"])
    level.region(550, 600, 900, 900, 2)
    level.region(1400, 300, 2100, 900, 5, "blue")
    weather(level, "rain")
    level.camera = (-100, 0, 0.0)
    level.write("world_1.lvl")


def world_2():
    """A valley: two slopes meet in a V, a poison box falls in, a strap and a wheel to carry over."""
    level = Level()
    level.left_wall(0)
    level.right_wall(2600)
    # Each slope is an infinite line: the left one is solid below-left, the right one below-right.
    level.halfspace(900, 950, 1.0, 0.25, "grass")
    level.halfspace(1700, 950, 1.0, -0.25, "grass")

    def ground(x):
        return min(950 + 0.25 * (x - 900), 950 - 0.25 * (x - 1700))

    level.player(150, int(ground(200)) - 60, "player")
    level.player(260, int(ground(310)) - 60, "player2")
    for k in range(4):
        x = 420 + 60 * k
        y = int(ground(x + 50)) - 55
        level.box(x, y, x + 50, y + 50, "box" if k % 2 == 0 else "box2")
    level.wheel(760, int(ground(820)) - 70, 60, 16)
    level.poison_box(1250, 700)
    level.strap(1100, 600, 1500, 625)
    level.region(1150, 950, 1550, 1100, 3, "red")
    level.trigger(events=["entityentersregion(poisonbox,3)"],
                  actions=["createcommandcallback(The poison reached the valley,600,255,0,0)"])
    goal(level, 2300, 600, 2590, 850, 1, "Over the valley")
    welcome(level, "Careful with the green box")
    # The weather follows the way across: rain at the start, a storm over the valley floor, snow
    # on the far slope.
    weather(level, "rain")
    level.region(1150, 0, 1550, 950, 4)
    level.region(1900, 0, 2300, 950, 6)
    level.trigger(events=["entityentersregion(player,4)", "entityentersregion(player2,4)"],
                  actions=["weather(storm)", "createtip(A storm over the valley,300,200,200,255)",
                           "deletethistrigger()"])
    level.trigger(events=["entityentersregion(player,6)", "entityentersregion(player2,6)"],
                  actions=["weather(snow)", "createtip(Snow on the far slope,300,200,200,255)",
                           "deletethistrigger()"])
    level.camera = (-100, -100, 0.0)
    level.write("world_2.lvl")


def world_3():
    """A lake: water below a line, floating boxes and a lamp that drifts."""
    level = Level()
    level.floor(1000, "mudd")
    level.left_wall(0)
    level.right_wall(2400)
    level.wall(0, 760, 600, 1000)
    level.wall(1700, 760, 2400, 1000)
    level.waterspace(600, 800, 1.0, 0.0, 0.05, 0.0, -0.02)
    level.player(200, 660, "player")
    level.player(300, 660, "player2")
    for k in range(5):
        level.box(700 + 190 * k, 740, 780 + 190 * k, 780, "box" if k % 2 else "box2", m=0.5)
    lamp = level.box(1050, 690, 1080, 720, "latern", m=0.3)
    level.light(102, 100, 450, lamp)
    level.marker(lamp)
    goal(level, 2000, 500, 2390, 760, 1, "Across the lake")
    welcome(level, "The boxes float: hop across them")
    weather(level, "bubble")
    level.camera = (-100, 0, 0.0)
    level.write("world_3.lvl")


def world_4():
    """Two rooms joined by portals: the way on leads through the blue door."""
    level = Level()
    level.floor(900)
    level.left_wall(0)
    level.right_wall(3000)
    level.wall(1200, 0, 1300, 900)
    level.player(200, 800, "player")
    level.player(300, 800, "player2")
    level.box(500, 800, 550, 850, "box")
    level.wheel(700, 840, 50, 10)
    # Entering portal 2 leads to portal 1; the level start links portal 1 back to portal 2.
    level.portal(1600, 700, 1600, 890, 1, 0)
    level.portal(1000, 700, 1000, 890, 2, 1)
    level.trigger(events=["levelstart()"], actions=["connectportal(1,2)"])
    level.region(980, 700, 1020, 900, 4, "blue")
    level.box(2000, 800, 2050, 850, "box2")
    goal(level, 2700, 600, 2990, 900, 1, "Through the door")
    welcome(level, "Walk through the blue line")
    weather(level, "snow")
    level.camera = (-100, 0, 0.0)
    level.write("world_4.lvl")


def world_5():
    """A tower of boxes and straps to climb, with a hanging rope."""
    level = Level()
    level.floor(950)
    level.left_wall(0)
    level.right_wall(1800)
    level.player(150, 850, "player")
    level.player(250, 850, "player2")
    beam = level.wall(900, 300, 1300, 330)
    anchor = level.particles[-4][2]
    level.rope(900, 300, 8, 40, anchor)
    for row in range(4):
        for col in range(3 - row):
            x = 500 + 55 * col + 27 * row
            y = 895 - 55 * row
            level.box(x, y, x + 50, y + 50, "box" if (row + col) % 2 else "box2")
    level.strap(1350, 700, 1650, 725)
    level.marker(beam)
    goal(level, 1000, 150, 1300, 300, 1, "On top")
    welcome(level, "Climb to the beam")
    weather(level, "snowstorm")
    level.trigger(events=["leveltime(1500)"],
                  actions=["createtip(Jump off the boxes and grab the rope,500,200,200,255)"])
    level.camera = (-100, 0, 0.0)
    level.write("world_5.lvl")


def world_6():
    """A quarry: crates that burn, a barrel that blows up and throws rocks when a player comes
    near, and a stack of crates dropped from high up that raises dust where it lands."""
    level = Level()
    level.floor(900)
    level.left_wall(0)
    level.right_wall(2000)
    level.player(150, 800, "player")
    level.player(260, 800, "player2")
    crates = [level.box(500 + 60 * k, 850, 550 + 60 * k, 900, "box2") for k in range(3)]
    barrel = level.box(1100, 840, 1160, 900, "box")
    for k in range(4):
        level.box(1500, 200 - 60 * k, 1550, 250 - 60 * k, "box" if k % 2 else "box2")
    level.region(950, 600, 1300, 900, 2)
    level.trigger(events=["levelstart()"],
                  actions=["addbuff(%d,fire,1200)" % crate for crate in crates] +
                          ["newvar(lit,yes)", "createtip(Mind the barrel,400,255,200,100)"])
    level.trigger(events=["entityentersregion(player,2)", "entityentersregion(player2,2)"],
                  actions=["explode(%d,120)" % barrel, "addbuff(%d,dust,60)" % barrel,
                           "deletethistrigger()"])
    # The first crate has burnt out once it no longer carries a fire.
    level.trigger(conditions=["varvalue(lit,yes)", "entitydoesnthavebuff(%d,fire)" % crates[0]],
                  actions=["createtip(The fire is out,300,200,200,255)", "deletethistrigger()"],
                  conditiontype="and")
    goal(level, 1700, 600, 1990, 900, 1, "Through the quarry")
    weather(level, "firerain")
    level.camera = (0, 0, 0.0)
    level.write("world_6.lvl")


def world_7():
    """The flood: a basin of water whose current drifts the floating crates to the far shore."""
    level = Level()
    level.floor(1500, "mudd")
    level.left_wall(0)
    level.right_wall(3400)
    level.wall(0, 700, 500, 1500)
    level.wall(2900, 720, 3400, 1500)
    # Buoyancy lifts 0.03 per pixel of depth; the sideways part is a current to the right.
    level.waterspace(500, 760, 1.0, 0.0, 0.04, 0.003, -0.03, "lightblue")
    level.player(150, 600, "player")
    level.player(300, 600, "player2")
    for k in range(7):
        x = 560 + 300 * k
        level.box(x, 690, x + 90, 750, "box" if k % 2 else "box2", m=0.5)
    level.wheel(1500, 650, 45, 12)
    barrel = level.box(2650, 670, 2720, 740, "poisonbox", m=0.5)
    level.liquids.append((60, 4.0, barrel, "poison"))
    lamp = level.box(2000, 640, 2030, 670, "latern", m=0.3)
    level.light(102, 100, 450, lamp)
    level.marker(lamp)
    level.region(500, 640, 640, 800, 2)
    level.region(2900, 400, 3390, 720, 1, "green")
    level.trigger(events=["entityentersregion(player,1)", "entityentersregion(player2,1)"],
                  actions=["createtip(Ashore,300,100,255,100)", "savemomentanlevel()",
                           "startnextworld()"])
    level.trigger(events=["levelstart()"],
                  actions=["createtip(The water lifts whatever falls in,600,255,255,0)",
                           "createtimer(1)"])
    level.trigger(events=["entityentersregion(player,2)", "entityentersregion(player2,2)"],
                  actions=["createtip(The current pulls to the right - ride the crates,500,200,200,255)",
                           "deletethistrigger()"])
    level.trigger(events=["timer(1,600)"],
                  actions=["createtip(Shock under water to push everything away,500,200,255,200)"])
    level.trigger(events=["timer(1,1200)"],
                  actions=["createtip(F5 shows the water as a line only,400,200,255,200)",
                           "deletetimer(1)"])
    weather(level, "storm")
    level.camera = (-100, 0, 0.0)
    level.write("world_7.lvl")


def world_8():
    """The poison box: carry it over the bridge to the green area; the pit below spills it."""
    level = Level()
    level.floor(1000, "mudd")
    level.left_wall(0)
    level.right_wall(2600)
    level.wall(0, 820, 950, 1000)
    level.wall(1130, 820, 2600, 1000)
    level.player(150, 720, "player")
    level.player(260, 720, "player2")
    box = level.box(480, 720, 560, 800, "poisonbox")
    level.liquids.append((80, 4.0, box, "poison"))
    level.strap(900, 795, 1180, 815)
    level.box(1500, 765, 1550, 815, "box")
    level.region(950, 880, 1130, 1000, 3, "red")
    level.region(2250, 600, 2590, 820, 1, "green")
    level.region(850, 700, 950, 820, 2)
    level.trigger(events=["levelstart()"],
                  actions=["createtip(Carry the poison box to the green area,600,255,255,0)",
                           "createtimer(1)"])
    level.trigger(events=["timer(1,500)"],
                  actions=["createtip(Grab it from both sides and keep it level,500,200,255,200)",
                           "deletetimer(1)"])
    level.trigger(events=["entityentersregion(poisonbox,2)"],
                  actions=["createtip(Slowly over the bridge - the pit spills the poison,500,200,200,255)",
                           "deletethistrigger()"])
    level.trigger(events=["entityentersregion(poisonbox,3)"],
                  actions=["createcommandcallback(The poison spilled into the pit - try again,400,255,0,0)",
                           "restartlevel()"])
    level.trigger(events=["entityentersregion(poisonbox,1)"],
                  actions=["createtip(Delivered without a drop,300,100,255,100)", "savemomentanlevel()",
                           "startnextworld()"])
    # A murky green sky and no particles: a name the weather does not know keeps this colour.
    weather(level, "none", 20, 50, 30)
    level.camera = (-100, 0, 0.0)
    level.write("world_8.lvl")


def world_9():
    """Two rooms and a portal for two: one player holds the switch while the other goes through,
    then the switch on the far side keeps the portal open for the second."""
    level = Level()
    level.floor(900)
    level.left_wall(0)
    level.right_wall(3000)
    level.wall(1400, -1200, 1500, 900)
    level.player(380, 800, "player")
    level.player(260, 800, "player2")
    level.box(700, 840, 760, 900, "box")
    # Portal 1 in the left room has no partner until a switch is held; portal 2 faces right.
    level.portal(1100, 690, 1100, 895, 1, 0)
    level.portal(1800, 895, 1800, 690, 2, 0)
    level.region(30, 820, 200, 900, 2, "yellow")
    level.region(2100, 820, 2300, 900, 3, "yellow")
    level.region(2600, 600, 2990, 900, 1, "green")
    level.trigger(events=["levelstart()"],
                  actions=["newvar(held,0)", "newvar(taught,0)", "newvar(p1,0)", "newvar(p2,0)",
                           "createtimer(1)",
                           "createtip(A portal without a partner leads nowhere,600,255,255,0)"])
    level.trigger(events=["timer(1,400)"],
                  actions=["createtip(Stand on the yellow switch to open it for the other,500,200,255,200)"])
    for who in ("player", "player2"):
        level.trigger(events=["entityentersregion(%s,2)" % who], actions=["connectportal(1,2)"])
        level.trigger(events=["entityleavesregion(%s,2)" % who], conditions=["varvalue(held,0)"],
                      actions=["connectportal(1,0)"])
        level.trigger(events=["entityentersregion(%s,3)" % who],
                      conditions=["varvalue(held,0)"], actions=["setvar(held,1)", "connectportal(1,2)"])
    # Each lesson once; a variable rather than deletethistrigger, which would end the evaluation
    # before the players' own switch triggers see the same crossing.
    level.trigger(events=["entityentersregion(Any,2)"], conditions=["varvalue(taught,0)"],
                  actions=["setvar(taught,1)",
                           "createtip(The portal is open while the switch is held,400,200,200,255)"])
    level.trigger(events=["entityentersregion(Any,3)"], conditions=["varvalue(taught,1)"],
                  actions=["setvar(taught,2)",
                           "createtip(The far switch keeps the portal open - come through,500,100,255,100)"])
    # Both players in the green area move the game on.
    level.trigger(events=["timer(1,30)"],
                  actions=["entitysinregion(p1,1,player)", "entitysinregion(p2,1,player2)",
                           "resettimer(1)"])
    # Without an event the condition type counts: both must hold.
    level.trigger(conditions=["varvalue(p1,1)", "varvalue(p2,1)"], conditiontype="and",
                  actions=["createcommandcallback(Both through - on to the next level,300,100,255,100)",
                           "savemomentanlevel()", "startnextworld()"])
    weather(level, "rain")
    level.camera = (-100, 0, 0.0)
    level.write("world_9.lvl")


def test_levels():
    """Small levels for tests: a flat room with both players, and one without player 2."""
    level = Level()
    level.floor(900)
    level.left_wall(0)
    level.right_wall(1280)
    level.player(300, 850, "player")
    level.player(500, 850, "player2")
    level.box(800, 850, 850, 900, "box")
    level.region(0, 0, 640, 900, 1, "red")
    level.trigger(events=["levelstart()"], actions=["createtip(test,100,255,255,255)"])
    level.write("test/flat.lvl", TEST_OUT)

    level = Level()
    level.floor(900)
    level.left_wall(0)
    level.right_wall(1280)
    level.player(300, 850, "player")
    level.box(500, 850, 550, 900, "box")
    level.write("test/noplayer2.lvl", TEST_OUT)


def main():
    world_1()
    world_2()
    world_3()
    world_4()
    world_5()
    world_6()
    world_7()
    world_8()
    world_9()
    test_levels()


if __name__ == "__main__":
    main()
