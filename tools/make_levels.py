#!/usr/bin/env python3
"""Builds the shipped levels in data/levels/ and the test fixtures in tests/data/levels/test/, in
the canonical level layout.

Run from anywhere: python3 tools/make_levels.py. The files it writes are kept in the repository;
loading one and saving it again gives the same bytes. With --check it writes nothing and fails,
naming them, when the kept files differ from what it would write; the test command runs that, and
the game's own tests load and save every kept level, so this script and the game's writer cannot
drift apart.
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "levels")
# Fixtures for the tests; they are not shipped, so players never see them in the level list.
TEST_OUT = os.path.join(HERE, "..", "tests", "data", "levels")
CHECK_ONLY = "--check" in sys.argv[1:]
DIFFERING = []  # with --check: the kept files that differ from what this script writes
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
        self.counts = []         # (variable, region id, entity type): refreshed in every frame
        self.start_actions = []  # run once when the level starts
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

    def count(self, variable, rid, kind):
        """A variable that holds, in every frame, how many bodies of the type stand in the region."""
        self.counts.append((variable, rid, kind))
        return variable

    def on_start(self, *actions):
        self.start_actions.extend(actions)

    def all_triggers(self):
        """The level start and the per-frame counts come before every other trigger, so that the
        triggers of a frame read counts of that frame."""
        first = []
        start = ["newvar(%s,0)" % variable for variable, _, _ in self.counts] + self.start_actions
        for k in range(0, len(start), 30):
            first.append(("or", ["levelstart()"], [], start[k:k + 30]))
        counts = ["entitysinregion(%s,%d,%s)" % c for c in self.counts]
        for k in range(0, len(counts), 30):
            first.append(("or", [], [], counts[k:k + 30]))
        return first + self.triggers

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
        for conditiontype, events, conditions, actions in self.all_triggers():
            assert len(events) <= 10 and len(conditions) <= 10 and len(actions) <= 30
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
        text = self.text()
        if CHECK_ONLY:
            try:
                with open(path, "r", newline="") as kept:
                    same = kept.read() == text
            except OSError:
                same = False
            if not same:
                DIFFERING.append(os.path.relpath(path, os.path.join(HERE, "..")))
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as out:
            out.write(text)


FLOOR = 900
CEILING = 300
P1_KEYS = "the arrow keys"


def room(level, width, ceiling=CEILING, kind="grass", floor=FLOOR):
    """A closed room: a floor, two side walls and a ceiling slab that nobody climbs over."""
    level.floor(floor, kind)
    level.left_wall(0)
    level.right_wall(width)
    level.wall(0, ceiling - 150, width, ceiling)


def mark(level, x, y, rid):
    """A two-pixel region whose centre is (x, y): where a door stands or is parked."""
    level.region(x - 1, y - 1, x + 1, y + 1, rid)
    return rid


def door(level, x, top, rid, ceiling=CEILING, floor=FLOOR, thickness=40, closes=True):
    """A wall from the ceiling down to top and a door below it that slides up into the wall.
    Returns (door entity, closed mark, open mark); the marks take region ids rid and rid + 1."""
    level.wall(x, ceiling, x + thickness, top)
    eid = level.wall(x, top, x + thickness, floor)
    cx, cy = x + thickness // 2, (top + floor) // 2
    closed = mark(level, cx, cy, rid) if closes else None
    opened = mark(level, cx, cy - (floor - top) - 10, rid + 1)
    return eid, closed, opened


def pad(level, x1, x2, rid, floor=FLOOR, colour="yellow"):
    """A switch on the floor: a coloured region that counts each player standing in it."""
    level.region(x1, floor - 60, x2, floor, rid, colour)
    a = level.count("on%da" % rid, rid, "player")
    b = level.count("on%db" % rid, rid, "player2")
    return a, b


def held_door(level, gate, pads, name):
    """The door stands open exactly while a player stands on one of the pads."""
    eid, closed, opened = gate
    held = [c for a, b in pads for c in ("varvalue(%s,1)" % a, "varvalue(%s,1)" % b)]
    free = [c for a, b in pads for c in ("varvalue(%s,0)" % a, "varvalue(%s,0)" % b)]
    level.on_start("newvar(%s,shut)" % name)
    level.trigger(conditions=held, actions=["setentitypositiontoregion(%d,%d)" % (eid, opened),
                                            "setvar(%s,open)" % name])
    level.trigger(conditions=free, conditiontype="and",
                  actions=["setentitypositiontoregion(%d,%d)" % (eid, closed), "setvar(%s,shut)" % name])


def both_pads(first, second):
    """Condition sets that hold while one player stands on each of two pads."""
    (a1, b1), (a2, b2) = first, second
    return [["varvalue(%s,1)" % a1, "varvalue(%s,1)" % b2], ["varvalue(%s,1)" % b1, "varvalue(%s,1)" % a2]]


def latch_door(level, gate, first, second, name, tip):
    """The door opens for good once one player stands on each pad at the same time."""
    eid, closed, opened = gate
    level.on_start("newvar(%s,shut)" % name)
    for conditions in both_pads(first, second):
        level.trigger(conditions=conditions + ["varvalue(%s,shut)" % name], conditiontype="and",
                      actions=["setvar(%s,open)" % name, "setentitypositiontoregion(%d,%d)" % (eid, opened),
                               "createtip(%s,400,100,255,100)" % tip])


def finish(level, x1, y1, x2, y2, rid, tip, task=(), last=False):
    """The green goal: both players in it (and the task done) show the ending for two and a half
    seconds, then the next level loads (which names the next level in level.ini)."""
    level.region(x1, y1, x2, y2, rid, "green")
    a = level.count("goal1", rid, "player")
    b = level.count("goal2", rid, "player2")
    level.on_start("newvar(done,0)")
    ending = ["setvar(done,1)", "createtip(%s,400,100,255,100)" % tip, "createtimer(99)"]
    level.trigger(conditions=["varvalue(%s,1)" % a, "varvalue(%s,1)" % b, "varvalue(done,0)"] + list(task),
                  conditiontype="and", actions=ending)
    if last:
        level.trigger(events=["timer(99,150)"],
                      actions=["createinfowindow(Tandem)", "setwindowtext(All twelve levels done)",
                               "deletetimer(99)"])
    else:
        level.trigger(events=["timer(99,150)"], actions=["startnextworld()"])


def tips(level, *timed):
    """Tips at the given frames after the start: (frame, text) pairs, the first at once."""
    level.on_start("createtimer(98)")
    for frame, text in timed:
        if frame == 0:
            level.on_start("createtip(%s,500,255,255,0)" % text)
        else:
            level.trigger(events=["timer(98,%d)" % frame], actions=["createtip(%s,500,200,255,200)" % text])


def weather(level, name, *background):
    level.on_start("weather(%s)" % name)
    if background:
        level.on_start("weatherbg(%d,%d,%d)" % background)


def lamp(level, x, y, colour=100, marker=False):
    eid = level.box(x, y, x + 30, y + 30, "latern", m=0.5)
    level.light(colour, 100, 350, eid)
    if marker:
        level.marker(eid)
    return eid


def world_1():
    """Two keys: the gate opens once each player stands on a yellow pad at the same time; the pads
    lie on either side of the start, too far apart for one."""
    level = Level()
    room(level, 2600)
    level.player(1000, 850, "player")
    level.player(1120, 850, "player2")
    first = pad(level, 250, 400, 3)
    second = pad(level, 1650, 1800, 4)
    gate = door(level, 2060, 700, 10, closes=False)
    latch_door(level, gate, first, second, "gate", "The gate is open - both into the green area")
    level.box(620, 850, 670, 900, "box")
    level.box(1350, 850, 1400, 900, "box2")
    lamp(level, 1250, 870)
    flag = level.wall(2400, 640, 2412, 760)
    level.marker(flag)
    finish(level, 2150, 600, 2590, 900, 1, "Well done - together")
    # A small window keeps the state of the gate in view.
    level.on_start("createinfowindow(Tutorial)", "setwindowtext(Gate: shut)", "createtimer(2)")
    level.trigger(events=["timer(2,30)"], actions=["setwindowtext(Gate: var[gate])", "resettimer(2)"])
    tips(level, (0, "Player 1 rolls with the arrow keys - player 2 with A and D"),
         (300, "Up and W jump - Down and S slide"),
         (600, "One on each yellow pad at the same time opens the gate"),
         (1200, "The level ends when both of you stand in the green area"))
    weather(level, "rain")
    level.camera = (-100, 0, 0.0)
    level.write("world_1.lvl")


def world_2():
    """Hold the door: the pad behind the start holds the door open while the other passes; the
    pad beyond it holds the door for the first."""
    level = Level()
    room(level, 2800)
    level.player(700, 850, "player")
    level.player(820, 850, "player2")
    behind = pad(level, 60, 210, 3)
    beyond = pad(level, 1700, 1850, 4)
    gate = door(level, 1300, 700, 10)
    held_door(level, gate, [behind, beyond], "door")
    for k in range(3):
        level.box(950 + 70 * k, 850, 1000 + 70 * k, 900, "box" if k % 2 else "box2")
    finish(level, 2250, 600, 2790, 900, 1, "The door held")
    tips(level, (0, "The door stays open while someone stands on a yellow pad"),
         (500, "One holds the door behind - the other goes through"))
    weather(level, "snow")
    level.camera = (-100, 0, 0.0)
    level.write("world_2.lvl")


def lift(level, cage, arrival, pad_counts, players):
    """Whoever stands in the cage rises to the arrival mark while the other stands on a pad."""
    (c1, c2), (p1, p2) = cage, players
    for a, b in pad_counts:
        level.trigger(conditions=["varvalue(%s,1)" % c1, "varvalue(%s,1)" % b], conditiontype="and",
                      actions=["setentitypositiontoregion(%d,%d)" % (p1, arrival)])
        level.trigger(conditions=["varvalue(%s,1)" % c2, "varvalue(%s,1)" % a], conditiontype="and",
                      actions=["setentitypositiontoregion(%d,%d)" % (p2, arrival)])


def world_3():
    """The lift: two floors split by a slab; the cage lifts one player to the upper floor while the
    other stands on a pad, first below, then above."""
    level = Level()
    room(level, 2400, ceiling=120)
    level.wall(0, 520, 2400, 580)  # the slab between the floors
    p1 = level.player(700, 850, "player")
    p2 = level.player(820, 850, "player2")
    below = pad(level, 60, 210, 3)
    above = pad(level, 60, 210, 4, floor=520)
    level.region(2150, 780, 2350, 900, 5, "blue")
    cage = (level.count("cage1", 5, "player"), level.count("cage2", 5, "player2"))
    arrival = mark(level, 2250, 480, 6)
    lift(level, cage, arrival, [below, above], (p1, p2))
    for k in range(2):
        level.box(1300 + 300 * k, 850, 1350 + 300 * k, 900, "box")
    level.box(1200, 470, 1250, 520, "box2")
    lamp(level, 2240, 860, 102)
    finish(level, 900, 380, 1500, 520, 1, "Both upstairs")
    tips(level, (0, "The blue cage lifts whoever is in it - while the other stands on a yellow pad"),
         (500, "Up there a second pad brings the other up"))
    weather(level, "snowstorm")
    level.camera = (-100, 0, 0.0)
    level.write("world_3.lvl")


def world_4():
    """Portals for two: the portal in the left room has a partner only while a switch is held;
    the far switch keeps it open for the second player."""
    level = Level()
    room(level, 3000)
    level.wall(1400, CEILING, 1500, FLOOR)
    level.player(500, 850, "player")
    level.player(380, 850, "player2")
    level.box(700, 850, 750, 900, "box")
    level.wheel(900, 850, 40, 12)
    # Portal 1 in the left room has no partner until a switch is held; portal 2 faces right.
    level.portal(1150, 690, 1150, 895, 1, 0)
    level.portal(1800, 895, 1800, 690, 2, 0)
    first = pad(level, 40, 190, 3)
    second = pad(level, 2100, 2250, 4)
    held = [c for a, b in (first, second) for c in ("varvalue(%s,1)" % a, "varvalue(%s,1)" % b)]
    free = [c for a, b in (first, second) for c in ("varvalue(%s,0)" % a, "varvalue(%s,0)" % b)]
    level.trigger(conditions=held, actions=["connectportal(1,2)"])
    level.trigger(conditions=free, conditiontype="and", actions=["connectportal(1,0)"])
    finish(level, 2550, 600, 2990, 900, 1, "Both through")
    tips(level, (0, "A portal without a partner leads nowhere"),
         (400, "Stand on a yellow switch to open it for the other"))
    weather(level, "rain")
    level.camera = (-100, 0, 0.0)
    level.write("world_4.lvl")


def world_5():
    """Across the lake: the gate on the far shore is held from a pad on the near shore; the
    swimmer holds the pad beyond the gate for the other."""
    level = Level()
    level.floor(1000, "mudd")
    level.left_wall(0)
    level.right_wall(3400)
    level.wall(0, 150, 3400, 300)
    level.wall(0, 760, 600, 1000)
    level.wall(2200, 760, 3400, 1000)
    level.waterspace(600, 800, 1.0, 0.0, 0.05, 0.0, -0.02)
    level.player(300, 660, "player")
    level.player(420, 660, "player2")
    near = pad(level, 40, 280, 3, floor=760)
    beyond = pad(level, 2750, 2900, 4, floor=760)
    gate = door(level, 2500, 610, 10, floor=760)
    held_door(level, gate, [near, beyond], "gate")
    for k in range(5):
        level.box(700 + 290 * k, 740, 780 + 290 * k, 780, "box" if k % 2 else "box2", m=0.5)
    lamp(level, 1050, 690, 102, marker=True)
    finish(level, 3000, 500, 3390, 760, 1, "Across the lake")
    tips(level, (0, "The gate over there opens while someone stands on the yellow pad here"),
         (500, "Swim across - then hold the pad behind the gate for the other"))
    weather(level, "bubble")
    level.camera = (-100, 0, 0.0)
    level.write("world_5.lvl")


def world_6():
    """Mind the barrel: the door of the quarry is held from a pad on a ledge; a barrel by the way
    blows up when a player rolls into it, and the crates burn."""
    level = Level()
    room(level, 2600, kind="mudd")
    level.player(700, 850, "player")
    level.player(820, 850, "player2")
    level.wall(40, 840, 300, 900)  # the ledge of the pad
    ledge = pad(level, 80, 260, 3, floor=840)
    beyond = pad(level, 1900, 2050, 4)
    gate = door(level, 1500, 700, 10)
    held_door(level, gate, [ledge, beyond], "door")
    barrel = level.box(1150, 840, 1200, 900, "barrel")
    level.region(1100, 780, 1250, 900, 5)
    level.trigger(events=["entityentersregion(player,5)", "entityentersregion(player2,5)"],
                  actions=["explode(%d,100)" % barrel, "addbuff(%d,dust,60)" % barrel,
                           "createtip(Boom - jump over the barrel next time,300,255,150,100)",
                           "deletethistrigger()"])
    crates = [level.box(1000 + 60 * k, 850, 1050 + 60 * k, 900, "box2") for k in range(2)]
    level.on_start(*["addbuff(%d,fire,900)" % crate for crate in crates])
    finish(level, 2150, 600, 2590, 900, 1, "Through the quarry")
    tips(level, (0, "Mind the barrel"),
         (300, "The pad on the ledge holds the door - one holds while the other goes"))
    weather(level, "firerain")
    level.camera = (0, 0, 0.0)
    level.write("world_6.lvl")


def world_7():
    """The flood: the sluice gate opens for good once one player stands on each bank's pad at the
    same time, and the current makes the way back hard."""
    level = Level()
    level.floor(1500, "mudd")
    level.left_wall(0)
    level.right_wall(3800)
    level.wall(0, 150, 3800, 300)
    level.wall(0, 700, 500, 1500)
    level.wall(2900, 700, 3800, 1500)
    level.waterspace(500, 760, 1.0, 0.0, 0.04, 0.003, -0.03, "lightblue")
    level.player(250, 600, "player")
    level.player(370, 600, "player2")
    left = pad(level, 30, 180, 3, floor=700)
    right = pad(level, 2950, 3100, 4, floor=700)
    gate = door(level, 3300, 560, 10, floor=700, closes=False)
    latch_door(level, gate, left, right, "sluice", "The sluice is open")
    # The storm passes once the sluice is open.
    level.trigger(conditions=["varvalue(sluice,open)"], actions=["weather(rain)"])
    for k in range(6):
        x = 560 + 380 * k
        level.box(x, 690, x + 90, 750, "box" if k % 2 else "box2", m=0.5)
    keg = level.box(2650, 670, 2720, 740, "poisonbox", m=0.5)
    level.liquids.append((60, 4.0, keg, "poison"))
    lamp(level, 2000, 640, 102, marker=True)
    finish(level, 3400, 400, 3790, 700, 1, "Ashore")
    tips(level, (0, "One on each bank: both yellow pads at once open the sluice"),
         (500, "The current pulls to the right - the way back is hard"))
    weather(level, "storm")
    level.camera = (-100, 0, 0.0)
    level.write("world_7.lvl")


def world_8():
    """The poison pit: the bridge lies over the pit only while someone stands on a pad; whoever
    falls in the poison starts the level again."""
    level = Level()
    level.floor(1100, "mudd")
    level.left_wall(0)
    level.right_wall(2800)
    level.wall(0, 150, 2800, 300)
    level.wall(0, 820, 1000, 1100)
    level.wall(1300, 820, 2800, 1100)
    level.player(500, 720, "player")
    level.player(620, 720, "player2")
    near = pad(level, 40, 190, 3, floor=820)
    beyond = pad(level, 1700, 1850, 4, floor=820)
    bridge = level.wall(1000, 820, 1300, 845)
    closed = mark(level, 1150, 832, 10)
    opened = mark(level, 1150, 1200, 11)
    level.on_start("setentitypositiontoregion(%d,11)" % bridge)
    held_door(level, (bridge, opened, closed), [near, beyond], "bridge")
    vat = level.box(1080, 1000, 1220, 1090, "poisonbox", m=0.5)
    level.liquids.append((80, 4.0, vat, "poison"))
    level.region(1000, 960, 1300, 1100, 5, "red")
    for who in ("player", "player2"):
        level.trigger(events=["entityentersregion(%s,5)" % who],
                      actions=["createcommandcallback(Into the poison - try again,300,255,0,0)",
                               "restartlevel()"])
    finish(level, 2350, 600, 2790, 820, 1, "Over the poison")
    tips(level, (0, "The bridge lies over the pit while someone stands on a yellow pad"),
         (400, "The poison below starts the level again"))
    weather(level, "none", 20, 50, 30)
    level.camera = (-100, 0, 0.0)
    level.write("world_8.lvl")


def world_9():
    """Two rooms apart: each player starts in a room of its own; a pad in one room holds the
    other room's door, and a pad in the hall between them brings the second in."""
    level = Level()
    room(level, 3000)
    level.player(500, 850, "player")
    level.player(2700, 850, "player2")
    left_door = door(level, 900, 700, 10)
    right_door = door(level, 2060, 700, 12)
    right_room = pad(level, 2400, 2550, 3)
    hall = pad(level, 990, 1140, 4)
    held_door(level, left_door, [right_room], "west")
    held_door(level, right_door, [hall], "east")
    level.box(300, 850, 350, 900, "box")
    level.wheel(2850, 850, 40, 12)
    lamp(level, 1550, 870, 103)
    finish(level, 1350, 600, 1750, 900, 1, "Together in the hall")
    tips(level, (0, "Each of you in a room of your own - meet in the hall"),
         (400, "The pad in one room holds the door of the other"))
    weather(level, "rain")
    level.camera = (-100, 0, 0.0)
    level.write("world_9.lvl")


def world_10():
    """Charged: the door opens while a charged player stands on a coil; a shock let go charges the
    one who gave it for a few seconds."""
    level = Level()
    room(level, 2800)
    p1 = level.player(700, 850, "player")
    p2 = level.player(820, 850, "player2")
    coils = [pad(level, 60, 210, 3, colour="purple"), pad(level, 1750, 1900, 4, colour="purple")]
    eid, closed, opened = door(level, 1350, 700, 10)
    level.on_start("newvar(power,0)")
    level.trigger(actions=["setvar(power,0)"])
    for a, b in coils:
        level.trigger(conditions=["varvalue(%s,1)" % a, "entityhasbuff(%d,shock)" % p1], conditiontype="and",
                      actions=["setvar(power,1)"])
        level.trigger(conditions=["varvalue(%s,1)" % b, "entityhasbuff(%d,shock)" % p2], conditiontype="and",
                      actions=["setvar(power,1)"])
    level.trigger(conditions=["varvalue(power,1)"], actions=["setentitypositiontoregion(%d,%d)" % (eid, opened)])
    level.trigger(conditions=["varvalue(power,0)"], actions=["setentitypositiontoregion(%d,%d)" % (eid, closed)])
    for k in range(3):
        level.box(1000 + 80 * k, 850, 1050 + 80 * k, 900, "box")
    finish(level, 2300, 600, 2790, 900, 1, "Charged and through")
    tips(level, (0, "A purple coil opens the door while a charged player stands on it"),
         (400, "Shock and let go to charge yourself for a few seconds"))
    weather(level, "storm")
    level.camera = (-100, 0, 0.0)
    level.write("world_10.lvl")


def world_11():
    """Slide under: the pad that holds the gate lies in a chamber behind a low gap that only a
    sliding player gets through."""
    level = Level()
    room(level, 2900)
    level.wall(400, CEILING, 500, 862)  # the low gap under it leads to the chamber
    level.player(800, 850, "player")
    level.player(920, 850, "player2")
    chamber = pad(level, 100, 250, 3)
    beyond = pad(level, 2000, 2150, 4)
    gate = door(level, 1650, 700, 10)
    held_door(level, gate, [chamber, beyond], "gate")
    level.box(1200, 850, 1250, 900, "box2")
    lamp(level, 300, 860, 100)
    finish(level, 2450, 600, 2890, 900, 1, "Slid through")
    tips(level, (0, "The pad for the gate lies behind the low gap"),
         (400, "Roll at the gap and hold slide to get under it"))
    weather(level, "snow")
    level.camera = (-100, 0, 0.0)
    level.write("world_11.lvl")


def world_12():
    """Together home: a gate for two pads at once, then the lift to the upper floor and home."""
    level = Level()
    room(level, 3000, ceiling=120)
    p1 = level.player(700, 850, "player")
    p2 = level.player(820, 850, "player2")
    first = pad(level, 60, 210, 3)
    second = pad(level, 1300, 1450, 4)
    gate = door(level, 1600, 700, 10, ceiling=120, closes=False)
    latch_door(level, gate, first, second, "gate", "The gate is open")
    level.wall(1640, 520, 3000, 580)  # the upper floor beyond the gate
    below = pad(level, 1700, 1850, 5)
    above = pad(level, 1700, 1850, 6, floor=520)
    level.region(2750, 780, 2950, 900, 7, "blue")
    cage = (level.count("cage1", 7, "player"), level.count("cage2", 7, "player2"))
    arrival = mark(level, 2850, 480, 8)
    lift(level, cage, arrival, [below, above], (p1, p2))
    level.box(1000, 850, 1050, 900, "box")
    level.wheel(2300, 860, 40, 12)
    lamp(level, 2400, 490, 100, marker=True)
    finish(level, 2000, 380, 2600, 520, 1, "Home together - thank you for playing", last=True)
    tips(level, (0, "Everything at once: two pads - then the lift home"),)
    weather(level, "storm")
    level.camera = (-100, 0, 0.0)
    level.write("world_12.lvl")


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
    world_10()
    world_11()
    world_12()
    test_levels()
    if CHECK_ONLY and DIFFERING:
        for path in DIFFERING:
            print("differs from what tools/make_levels.py writes: " + path)
        sys.exit(1)


if __name__ == "__main__":
    main()
