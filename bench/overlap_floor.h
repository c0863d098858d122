#pragma once
// The floor of the benchmarks that run physics steps: one step of overlap work
// on plain structs, as little as a program can do for the same answer (world
// corners of each box, a uniform grid for candidate pairs, the separating-axis
// test), with no engine around it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace bench {

struct FloorBox {
  tc::Vec2 centre;
  tc::Vec2 right, up;  // half the box's sides as world vectors (turned and scaled as its object)
  int body = -1;       // -1: on no body
};

// The pairs of boxes that overlap, where at least one is on a body; cell is
// the grid's cell side in world units (about the largest box's side).
inline size_t overlapStep(const std::vector<FloorBox>& boxes, float cell) {
  struct Live {
    tc::Vec2 c[4], lo, hi;
    int body;
  };
  std::vector<Live> live;
  live.reserve(boxes.size());
  for (const FloorBox& b : boxes) {
    Live x;
    x.c[0] = b.centre - b.right - b.up, x.c[1] = b.centre + b.right - b.up, x.c[2] = b.centre + b.right + b.up,
    x.c[3] = b.centre - b.right + b.up;
    x.lo = x.hi = x.c[0];
    for (const tc::Vec2& p : x.c) {
      x.lo = {std::min(x.lo.x, p.x), std::min(x.lo.y, p.y)};
      x.hi = {std::max(x.hi.x, p.x), std::max(x.hi.y, p.y)};
    }
    x.body = b.body;
    live.push_back(x);
  }
  std::vector<std::pair<uint64_t, uint32_t>> cells;
  cells.reserve(live.size() * 4);
  auto key = [](long x, long y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); };
  auto at = [cell](float v) { return long(std::floor(v / cell)); };
  for (uint32_t i = 0; i < live.size(); ++i)
    for (long x = at(live[i].lo.x); x <= at(live[i].hi.x); ++x)
      for (long y = at(live[i].lo.y); y <= at(live[i].hi.y); ++y) cells.push_back({key(x, y), i});
  std::sort(cells.begin(), cells.end());
  auto separated = [](const tc::Vec2* a, const tc::Vec2* b) {
    for (int i = 0; i < 4; ++i) {
      tc::Vec2 e = a[(i + 1) % 4] - a[i], n{-e.y, e.x};
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (int k = 0; k < 4; ++k) {
        float pa = a[k].x * n.x + a[k].y * n.y, pb = b[k].x * n.x + b[k].y * n.y;
        amin = std::min(amin, pa), amax = std::max(amax, pa), bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
      }
      if (amax < bmin || bmax < amin) return true;
    }
    return false;
  };
  size_t hits = 0;
  for (size_t g = 0; g < cells.size();) {
    size_t end = g;
    while (end < cells.size() && cells[end].first == cells[g].first) ++end;
    for (size_t a = g; a < end; ++a)
      for (size_t b = a + 1; b < end; ++b) {
        const Live& A = live[cells[a].second];
        const Live& B = live[cells[b].second];
        // A pair is counted in the cell of the larger of their lower corners only.
        if (key(at(std::max(A.lo.x, B.lo.x)), at(std::max(A.lo.y, B.lo.y))) != cells[g].first) continue;
        if (A.body < 0 && B.body < 0) continue;
        if (A.hi.x < B.lo.x || B.hi.x < A.lo.x || A.hi.y < B.lo.y || B.hi.y < A.lo.y) continue;
        if (!separated(A.c, B.c) && !separated(B.c, A.c)) ++hits;
      }
    g = end;
  }
  return hits;
}

}  // namespace bench
