// Navmesh bake of a 40 m arena and crowd updates at the zombie counts a wave reaches.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

namespace {

using namespace engine::nav;

// Builds a triangle mesh of a floor with box obstacles, then times baking a navmesh from it and
// moving a crowd across the result. Geometry collects boxes into one shared vertex and index list,
// which is the form the bake takes. The crowd benchmark bakes once before its loop, so only crowd
// work is timed there.
struct Geometry {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles;

  // Axis-aligned box; every face wound counter-clockwise seen from outside.
  void Box(glm::vec3 lo, glm::vec3 hi) {
    // Taken before the corners are added, so the face indices point at this box's own eight
    // vertices.
    const uint32_t b = uint32_t(vertices.size());
    // The bits of i choose the high side: 1 for x, 2 for y, 4 for z. Corner 5 is thus high x, low
    // y, high z.
    for (int i = 0; i < 8; ++i) vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    const uint32_t f[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : f)
      triangles.insert(triangles.end(), {b + q[0], b + q[1], b + q[2], b + q[0], b + q[2], b + q[3]});
  }
};

Geometry Arena() {
  Geometry g;
  g.Box({-20, -0.5f, -20}, {20, 0, 20});
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const float x = -14.0f + 7.0f * float(i), z = -14.0f + 7.0f * float(j);
      // Obstacles fill 13 of the 25 grid cells in a checkerboard, standing on the floor's top at y
      // = 0.
      if ((i + j) % 2 == 0) g.Box({x - 1.5f, 0, z - 1.0f}, {x + 1.5f, 2, z + 1.0f});
    }
  }
  return g;
}

void BM_BakeArena(benchmark::State& state) {
  const Geometry g = Arena();
  for (auto _ : state) {
    NavMesh mesh;
    benchmark::DoNotOptimize(mesh.Build(g.vertices, g.triangles, NavBuildSettings{}));
  }
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
  const Geometry g = Arena();
  NavMesh mesh;
  mesh.Build(g.vertices, g.triangles, NavBuildSettings{});
  Crowd crowd(mesh, 256);
  std::vector<AgentId> agents;
  for (int i = 0; i < state.range(0); ++i) {
    // Rows of 20 agents: 200 of them fill 10 rows, with z from -18.5 to -10.4.
    const float x = -18.0f + float(i % 20) * 1.8f, z = -18.5f + float(i / 20) * 0.9f;
    agents.push_back(crowd.AddAgent({x, 0, z}, AgentParams{}));
  }
  // Everyone chases a player that circles the arena, as a wave does.
  int frame = 0;
  const glm::vec3 targets[] = {{15, 0, 15}, {-15, 0, 15}, {15, 0, -15}, {0, 0, 17}};
  for (auto _ : state) {
    // The first pass already sets a target: frame is 1 by then, and 1 / 60 picks index 0. Pass 61
    // picks index 1.
    if (frame++ % 60 == 0) {
      for (AgentId a : agents) crowd.SetDestination(a, targets[(frame / 60) % 4]);
    }
    crowd.Update(1.0f / 60.0f);
  }
}
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
