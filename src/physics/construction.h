#pragma once

#include <string>

#include "physics/world.h"

namespace tandem {

// Appending records to the World. Every operation refuses a record past a capacity (tables, 1000
// references per entity, 500 liquid particles per box, 102 liquid boxes, 256 half-spaces, water
// spaces and portals) and never writes past it;
// operations with a result return none (nullptr) or false for a refused record.

Particle* CreateParticle(World& world, Entity* entity, float x, float y);
Constraint* CreateConstraint(World& world, Entity* entity, Particle* p1, Particle* p2, float e);
// The new entity is slot entityCount after the call; nullptr when the table is full.
Entity* CreateEntity(World& world, float m, float f);
HalfSpace* CreateHalfSpace(World& world, int32_t px, int32_t py, float vx, float vy);
WaterSpace* CreateWaterSpace(World& world, int32_t px, int32_t py, float vx, float vy, float xf);
LiquidBox* CreateLiquidBox(World& world, Entity* container, int32_t radius, const std::string& type,
                           int32_t count);
bool AddLiquidParticle(World& world, LiquidBox& box, const std::string& type);
Portal* CreatePortal(World& world, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
Spin* AddSpin(World& world, Entity* entity, float speed);
// A rippling surface point; links the given neighbours to it. Appended to the surface list.
SurfaceNode* CreateSurfaceNode(World& world, double x, double y, double dirX, double dirY,
                               const std::string& name, SurfaceNode* prev, SurfaceNode* next);

// Ready-made shapes; each returns its entity or nullptr when refused.
Entity* CreateBox(World& world, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t m, double f,
                  double e, int32_t bracing);
Entity* CreateWheel(World& world, int32_t cx, int32_t cy, int32_t radius, int32_t points, double f,
                    double e);
Entity* CreatePoisonBox(World& world, int32_t x, int32_t y);

}  // namespace tandem
