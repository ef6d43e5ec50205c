/*
 * Builds triangle meshes for gears, gear pieces, discs and boxes. BuildMesh picks the Build
 * overload for the shape held in the variant, and that overload clamps its numbers and feeds a
 * Builder. The round shapes first make a rim profile of angles and radii, which BuildRing turns
 * into caps, walls and, for an open piece, end faces. Builder gives each triangle three vertices
 * of its own and fixes its winding; Finish then merges equal vertices, measures the bounds and
 * moves the mesh out, so a Builder serves for one mesh.
 */
#include "engine/graphics/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <unordered_map>

namespace engine {
namespace {

// Lower limit for radii, thicknesses and box sides, so that a zero or negative size still encloses
// a volume.
constexpr float kMinLength = 0.001f;
// Longest stretch of arc drawn as one straight edge; a full circle at this step takes 60 edges.
constexpr float kMaxArcStep = glm::radians(6.0f);

struct ProfilePoint {
  float angle;
  float radius;
};

// The ring's axis is y; angles run from +x towards +z.
glm::vec3 At(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

class Builder {
 public:
  /// One flat triangle, turned so that it faces along n.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) { Triangle(a, b, c, n, n, n, n); }
  /// Corners in order round the quad.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    Triangle(a, b, c, n);
    Triangle(a, c, d, n);
  }
  /// A quad with a normal per corner (smooth walls); `facing` decides the winding.
  void Quad(const glm::vec3 (&p)[4], const glm::vec3 (&n)[4], glm::vec3 facing) {
    Triangle(p[0], p[1], p[2], n[0], n[1], n[2], facing);
    Triangle(p[0], p[2], p[3], n[0], n[2], n[3], facing);
  }

  MeshData Finish() {
    Weld();
    if (!mesh_.vertices.empty()) {
      // Starts from a real vertex: starting from zero would pull the origin into the bounds of a
      // piece that lies beside it.
      mesh_.boundsMin = mesh_.boundsMax = mesh_.vertices[0].position;
      for (const MeshVertex& v : mesh_.vertices) {
        mesh_.boundsMin = glm::min(mesh_.boundsMin, v.position);
        mesh_.boundsMax = glm::max(mesh_.boundsMax, v.position);
      }
    }
    return std::move(mesh_);
  }

 private:
  /// Corners with the same position and normal become one vertex: flat faces share theirs, so
  /// a mesh needs a fraction of the vertices (the cost that counts on software GL).
  void Weld() {
    struct Key {
      glm::vec3 p, n;
      // Exact comparison: corners on a sharp edge share a position but differ in normal, so they
      // stay apart and the edge stays sharp.
      bool operator==(const Key& o) const { return p == o.p && n == o.n; }
    };
    struct Hash {
      std::size_t operator()(const Key& k) const {
        std::size_t h = 0;
        for (int i = 0; i < 3; ++i) {
          h = h * 31 + std::hash<float>{}(k.p[i]);
          h = h * 31 + std::hash<float>{}(k.n[i]);
        }
        return h;
      }
    };
    std::unordered_map<Key, std::uint32_t, Hash> seen;
    std::vector<MeshVertex> welded;
    for (std::uint32_t& index : mesh_.indices) {
      const MeshVertex& v = mesh_.vertices[index];
      // The size is taken before the push, so a new key's number is the slot its vertex is about
      // to get; a known key keeps its first number.
      auto [it, added] = seen.try_emplace(Key{v.position, v.normal}, static_cast<std::uint32_t>(welded.size()));
      if (added) welded.push_back(v);
      index = it->second;
    }
    mesh_.vertices = std::move(welded);
  }

  // The cross product gives the side the corners face. When that is against `facing`, two corners
  // swap together with their normals, so callers may list corners in either direction.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc, glm::vec3 facing) {
    const glm::vec3 cross = glm::cross(b - a, c - a);
    if (glm::dot(cross, cross) < 1e-30f) return;  // degenerate: drawing it would only cost
    if (glm::dot(cross, facing) < 0) {
      std::swap(b, c);
      std::swap(nb, nc);
    }
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    mesh_.vertices.push_back({a, na});
    mesh_.vertices.push_back({b, nb});
    mesh_.vertices.push_back({c, nc});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
  }

  MeshData mesh_;
};

/// Adds points between a and b (exclusive of both) along an arc of constant radius.
void AddArc(std::vector<ProfilePoint>& out, ProfilePoint a, ProfilePoint b) {
  const float span = b.angle - a.angle;
  // A span of 15 degrees gives ceil(2.5) = 3 steps and adds two points; one of 5 degrees gives 1
  // step and adds none.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(span) / kMaxArcStep)));
  for (int i = 1; i < steps; ++i) {
    out.push_back({a.angle + span * static_cast<float>(i) / static_cast<float>(steps), a.radius});
  }
}

/// The rim from a0 to a1 with `teeth` trapezoid teeth; both ends sit at the root.
std::vector<ProfilePoint> ToothedProfile(float a0, float a1, int teeth, float tip, float root) {
  std::vector<ProfilePoint> keys;
  // Without teeth the whole rim lies at `tip`, so the caller chooses that radius.
  if (teeth <= 0) {
    keys = {{a0, tip}, {a1, tip}};
  } else {
    // Fractions of one tooth's period: root from 0 to 0.2, rising flank to 0.35, tip to 0.65,
    // falling flank to 0.8, then root up to the next tooth. With a period of 36 degrees the tip
    // runs from 12.6 to 23.4.
    static constexpr float kShape[] = {0.0f, 0.2f, 0.35f, 0.65f, 0.8f};
    static constexpr bool kTip[] = {false, false, true, true, false};
    const float period = (a1 - a0) / static_cast<float>(teeth);
    for (int k = 0; k < teeth; ++k) {
      for (int s = 0; s < 5; ++s) {
        keys.push_back({a0 + (static_cast<float>(k) + kShape[s]) * period, kTip[s] ? tip : root});
      }
    }
    keys.push_back({a1, root});
  }
  std::vector<ProfilePoint> out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    out.push_back(keys[i]);
    // Only stretches of constant radius become arcs; a flank stays one straight edge. Exact
    // equality works here because each radius is a copy of tip or root.
    if (i + 1 < keys.size() && keys[i].radius == keys[i + 1].radius) AddArc(out, keys[i], keys[i + 1]);
  }
  return out;
}

/// Caps, rim and inner wall of a ring whose rim follows `rim`. A closed ring joins the last
/// point to the first; an open one (a piece) gets two flat end walls instead.
void BuildRing(Builder& b, std::vector<ProfilePoint> rim, float innerRadius, float thickness, bool closed,
               bool smoothRim) {
  const float h = thickness * 0.5f;
  const glm::vec3 up(0, 1, 0), down(0, -1, 0);
  if (closed && rim.size() > 1) rim.pop_back();  // the last point repeats the first
  const std::size_t n = rim.size();
  // A closed ring has an edge from its last point back to the first, hence the modulo below. The
  // rim must not be empty, or n - 1 would wrap round.
  const std::size_t edges = closed ? n : n - 1;
  for (std::size_t i = 0; i < edges; ++i) {
    const ProfilePoint p = rim[i], q = rim[(i + 1) % n];
    // Caps: a quad strip between the rim and the inner circle at the same angles.
    for (float y : {h, -h}) {
      const glm::vec3 n0 = y > 0 ? up : down;
      // With a hole the cap is a strip of quads; without one it is a fan of triangles meeting at
      // the centre.
      if (innerRadius > 0) {
        b.Quad(At(p.angle, p.radius, y), At(q.angle, q.radius, y), At(q.angle, innerRadius, y),
               At(p.angle, innerRadius, y), n0);
      } else {
        b.Triangle(At(p.angle, p.radius, y), At(q.angle, q.radius, y), glm::vec3(0, y, 0), n0);
      }
    }
    // Rim wall.
    const glm::vec3 pt = At(p.angle, p.radius, h), pb = At(p.angle, p.radius, -h);
    const glm::vec3 qt = At(q.angle, q.radius, h), qb = At(q.angle, q.radius, -h);
    const glm::vec3 edge = qt - pt;
    // Turning the edge a quarter turn in the xz plane gives a normal to the wall; the next line
    // flips it if it points towards the axis. The two points must differ, since a zero edge has no
    // direction.
    glm::vec3 outward = glm::normalize(glm::vec3(edge.z, 0, -edge.x));
    if (glm::dot(outward, pt + qt) < 0) outward = -outward;
    if (smoothRim) {
      // Radius 1 at height 0 makes a unit normal pointing straight out from the axis. Neighbouring
      // quads get the same normal at a shared corner, so shading runs smoothly and Weld can merge
      // the corners.
      const glm::vec3 np = At(p.angle, 1, 0), nq = At(q.angle, 1, 0);
      b.Quad({pt, qt, qb, pb}, {np, nq, nq, np}, outward);
    } else {
      b.Quad(pt, qt, qb, pb, outward);
    }
    // Inner wall, facing the centre.
    if (innerRadius > 0) {
      const glm::vec3 it = At(p.angle, innerRadius, h), ib = At(p.angle, innerRadius, -h);
      const glm::vec3 jt = At(q.angle, innerRadius, h), jb = At(q.angle, innerRadius, -h);
      const glm::vec3 np = -At(p.angle, 1, 0), nq = -At(q.angle, 1, 0);
      // np + nq is not of unit length, which is fine: `facing` only decides the winding by its
      // sign.
      b.Quad({it, jt, jb, ib}, {np, nq, nq, np}, np + nq);
    }
  }
  if (!closed && n >= 2) {
    const ProfilePoint first = rim.front(), last = rim.back();
    // t0 and t1 point along increasing angle, so the start wall faces -t0 and the end wall t1,
    // both away from the piece.
    const glm::vec3 t0(-std::sin(first.angle), 0, std::cos(first.angle));
    const glm::vec3 t1(-std::sin(last.angle), 0, std::cos(last.angle));
    b.Quad(At(first.angle, first.radius, h), At(first.angle, first.radius, -h), At(first.angle, innerRadius, -h),
           At(first.angle, innerRadius, h), -t0);
    b.Quad(At(last.angle, last.radius, h), At(last.angle, last.radius, -h), At(last.angle, innerRadius, -h),
           At(last.angle, innerRadius, h), t1);
  }
}

MeshData Build(const GearMesh& g) {
  const int teeth = std::clamp(g.teeth, 3, 256);
  const float radius = std::max(g.radius, kMinLength);
  // The order matters: the root depends on the clamped radius and the hole on the root. Radius 1
  // with depth 5 gives root 0.2, and a hole of 9 then shrinks to 0.18.
  const float root = radius - std::clamp(g.toothDepth, 0.0f, radius * 0.8f);
  const float hole = std::clamp(g.holeRadius, 0.0f, root * 0.9f);
  Builder b;
  BuildRing(b, ToothedProfile(0, glm::two_pi<float>(), teeth, radius, root), hole, std::max(g.thickness, kMinLength),
            true, false);
  return b.Finish();
}

MeshData Build(const GearPieceMesh& g) {
  const int pieces = std::clamp(g.pieces, 1, 64);
  const int index = std::clamp(g.index, 0, pieces - 1);
  const int teeth = std::clamp(g.teeth, 0, 64);
  const float radius = std::max(g.radius, kMinLength);
  const float root = radius - std::clamp(g.toothDepth, 0.0f, radius * 0.8f);
  const float inner = std::clamp(g.innerRadius, 0.0f, root * 0.9f);
  const float span = glm::two_pi<float>() / static_cast<float>(pieces);
  // A gap takes at most half of a piece's share: 30 of 60 degrees when there are 6 pieces.
  const float gap = std::clamp(glm::radians(g.gapDegrees), 0.0f, span * 0.5f);
  // Each end gives up half the gap: with 6 pieces and a gap of 3 degrees, piece 2 runs from 121.5
  // to 178.5.
  const float a0 = span * static_cast<float>(index) + gap * 0.5f;
  const float a1 = span * static_cast<float>(index + 1) - gap * 0.5f;
  Builder b;
  // A single piece without a gap is a full ring; end walls would only lie on top of each other
  // inside it.
  const bool whole = pieces == 1 && gap == 0;
  // A toothless piece passes root as its tip, so its rim lines up with the valleys of toothed
  // pieces.
  BuildRing(b, ToothedProfile(a0, a1, teeth, teeth > 0 ? radius : root, root), inner, std::max(g.thickness, kMinLength),
            whole, false);
  return b.Finish();
}

MeshData Build(const DiscMesh& d) {
  const int segments = std::clamp(d.segments, 3, 512);
  const float radius = std::max(d.radius, kMinLength);
  const float hole = std::clamp(d.holeRadius, 0.0f, radius * 0.99f);
  std::vector<ProfilePoint> rim;
  // Runs up to and including the full turn, because BuildRing drops the last point of a closed
  // rim.
  for (int i = 0; i <= segments; ++i) {
    rim.push_back({glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments), radius});
  }
  Builder b;
  BuildRing(b, std::move(rim), hole, std::max(d.thickness, kMinLength), true, true);
  return b.Finish();
}

MeshData Build(const BoxMesh& box) {
  const glm::vec3 h = glm::max(box.size, glm::vec3(kMinLength)) * 0.5f;
  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n(0);
      n[axis] = sign;
      // The two axes that span the face: for axis 1 (y), u is 2 (z) and v is 0 (x).
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      glm::vec3 c[4];
      // These signs walk round the face without crossing it; the direction is left to Quad, which
      // turns the triangles along n.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        c[i][axis] = sign * h[axis];
        c[i][u] = su[i] * h[u];
        c[i][v] = sv[i] * h[v];
      }
      b.Quad(c[0], c[1], c[2], c[3], n);
    }
  }
  return b.Finish();
}

}  // namespace

MeshData BuildMesh(const MeshShape& shape) {
  // The call is resolved for each type in the variant, so adding a shape without a Build overload
  // fails to compile.
  return std::visit([](const auto& s) { return Build(s); }, shape);
}

}  // namespace engine
