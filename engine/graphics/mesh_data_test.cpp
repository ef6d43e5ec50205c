/*
 * Checks generated meshes by their geometry rather than against stored vertex lists. Three
 * helpers, for closed edges, signed volume and normals, work on any indexed triangle mesh and are
 * run over a table of shapes. Further tests measure tooth count, the angles pieces occupy, the
 * clamping of bad numbers and the hashing of shapes.
 */
#include "engine/graphics/mesh_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <tuple>
#include <unordered_set>

namespace engine {
namespace {

using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.00001 and ignores normals, so the separate vertices along a sharp edge
// count as one point.
Key Quantise(glm::vec3 p) { return {std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5)}; }

/// Every edge must be met once in each direction: the surface is closed and consistently wound.
void ExpectClosed(const MeshData& m) {
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const Key a = Quantise(m.vertices[m.indices[t + e]].position);
      const Key b = Quantise(m.vertices[m.indices[t + (e + 1) % 3]].position);
      // Edges are directed: neighbours wound alike walk their shared edge in opposite directions,
      // so {a, b} and {b, a} both end at 1. A flipped triangle would make one of them 2.
      ++edges[{a, b}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
  }
  EXPECT_EQ(open, 0) << "edges without a matching opposite edge";
}

/// Signed volume: positive when the triangles face outwards.
float Volume(const MeshData& m) {
  float v = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                    c = m.vertices[m.indices[t + 2]].position;
    // Each triangle spans a tetrahedron with the origin, with signed volume a · (b × c) / 6. The
    // parts outside the mesh cancel, so the origin may lie anywhere, but only if the mesh is
    // closed.
    v += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return v;
}

void ExpectNormalsAgreeWithWinding(const MeshData& m) {
  int bad = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const glm::vec3 face = glm::cross(m.vertices[m.indices[t + 1]].position - a.position,
                                      m.vertices[m.indices[t + 2]].position - a.position);
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 n = m.vertices[m.indices[t + i]].normal;
      // On smooth walls a corner normal differs from the face's, so it only has to be of unit
      // length and on the same side.
      if (std::abs(glm::length(n) - 1) > 1e-3f || glm::dot(face, n) <= 0) ++bad;
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST(MeshData, EveryShapeIsClosedFacesOutAndHasMatchingNormals) {
  struct Case {
    const char* what;
    MeshShape shape;
    float minVolume, maxVolume;
  };
  const float pi = glm::pi<float>();
  GearPieceMesh piece;
  piece.index = 2;
  // One sixth of a ring from 0.45 to the tooth root at 0.82, about 0.0738. The factor 0.9 used
  // with it below leaves room for the gap, 3 of 60 degrees, and for arcs drawn as straight edges.
  const float pieceRing = pi * (0.82f * 0.82f - 0.45f * 0.45f) * 0.3f / 6;
  // A gear's volume must lie between the cylinder at its tooth roots and the one at its tips.
  // Round shapes fall just short of the ideal: 64 sides cover about 0.998 of a circle.
  const Case cases[] = {
      {"solid gear", GearMesh{}, pi * 0.82f * 0.82f * 0.3f, pi * 0.3f},
      {"gear with a hole", GearMesh{16, 2.0f, 0.3f, 0.5f, 0.6f}, pi * (1.7f * 1.7f - 0.36f) * 0.5f,
       pi * (4.0f - 0.36f) * 0.5f},
      {"gear piece", piece, pieceRing * 0.9f, pi * (1 - 0.45f * 0.45f) * 0.3f / 6},
      {"toothless piece", GearPieceMesh{0, 6, 0}, pieceRing * 0.9f, pieceRing},
      {"disc", DiscMesh{}, pi * 0.25f * 0.1f * 0.99f, pi * 0.25f * 0.1f},
      {"ring", DiscMesh{1, 0.2f, 64, 0.8f}, pi * 0.36f * 0.2f * 0.99f, pi * 0.36f * 0.2f * 1.01f},
      {"box", BoxMesh{{1, 2, 3}}, 5.999f, 6.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MeshData m = BuildMesh(c.shape);
    ASSERT_FALSE(m.indices.empty());
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    ExpectClosed(m);
    ExpectNormalsAgreeWithWinding(m);
    const float v = Volume(m);
    EXPECT_GT(v, c.minVolume);
    EXPECT_LT(v, c.maxVolume);
  }
}

TEST(MeshData, AGearHasItsTeethAndSizeOnTheXzPlane) {
  const MeshData m = BuildMesh(GearMesh{10, 1.5f, 0.2f, 0.4f, 0});
  EXPECT_NEAR(m.boundsMin.y, -0.2f, 1e-5f);
  EXPECT_NEAR(m.boundsMax.y, 0.2f, 1e-5f);
  float reach = 0;
  for (const MeshVertex& v : m.vertices) reach = std::max(reach, glm::length(glm::vec2(v.position.x, v.position.z)));
  EXPECT_NEAR(reach, 1.5f, 1e-5f);
  // Count runs of tip vertices round the rim.
  std::vector<float> tipAngles;
  for (const MeshVertex& v : m.vertices) {
    if (std::abs(glm::length(glm::vec2(v.position.x, v.position.z)) - 1.5f) < 1e-4f) {
      tipAngles.push_back(std::atan2(v.position.z, v.position.x));
    }
  }
  std::sort(tipAngles.begin(), tipAngles.end());
  int teeth = tipAngles.empty() ? 0 : 1;
  for (std::size_t i = 1; i < tipAngles.size(); ++i) {
    // Ten teeth give a period of 0.628 radians. A tip covers 0.3 of it, with points less than 0.1
    // apart, while the next tip starts 0.44 further on, so 0.2 separates the two cases.
    if (tipAngles[i] - tipAngles[i - 1] > 0.2f) ++teeth;  // the gap between two tips
  }
  // atan2 jumps from pi to -pi, so a tip lying across that seam would be counted at both ends of
  // the sorted list.
  if (!tipAngles.empty() && tipAngles.front() + glm::two_pi<float>() - tipAngles.back() < 0.2f) --teeth;
  EXPECT_EQ(teeth, 10);
}

TEST(MeshData, SixPiecesFillTheRingBetweenTheirGaps) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    GearPieceMesh piece;
    piece.index = index;
    const MeshData m = BuildMesh(piece);
    // Half of the 3 degree gap at each end: piece 0 runs from 1.5 to 58.5 degrees.
    const float from = glm::radians(60.0f * index + 1.5f), to = glm::radians(60.0f * (index + 1) - 1.5f);
    for (const MeshVertex& v : m.vertices) {
      float a = std::atan2(v.position.z, v.position.x);
      // atan2 returns negative angles past 180 degrees: in piece 4 a point at 250 comes back as
      // -110 and is lifted by a full turn.
      if (a < from - 1e-3f) a += glm::two_pi<float>();
      ASSERT_GE(a, from - 1e-3f);
      ASSERT_LE(a, to + 1e-3f);
      const float r = glm::length(glm::vec2(v.position.x, v.position.z));
      ASSERT_GE(r, 0.45f - 1e-4f);
      ASSERT_LE(r, 1.0f + 1e-4f);
    }
  }
}

TEST(MeshData, BadNumbersAreClampedIntoAUsableMesh) {
  // The first gear ends up with 3 teeth, root 0.2, hole 0.18 and thickness 0.001; the second with
  // 256 teeth of no depth and no hole.
  for (const MeshShape& shape :
       {MeshShape(GearMesh{1, 1.0f, 5.0f, 0, 9}), MeshShape(GearMesh{300, 0.5f, -1, -1, -1}),
        MeshShape(GearPieceMesh{9, 0, 99, 5, 1, 9, 0.1f, 500}), MeshShape(DiscMesh{1, 1, 1, 2})}) {
    const MeshData m = BuildMesh(shape);
    ASSERT_FALSE(m.indices.empty());
    ExpectClosed(m);
    EXPECT_GT(Volume(m), 0);
  }
  // Zero pieces becomes one, which leaves 0 as the only index, so both describe the same piece.
  EXPECT_EQ(BuildMesh(GearPieceMesh{40, 0}).vertices.size(), BuildMesh(GearPieceMesh{0, 0}).vertices.size());
}

TEST(MeshShapeHash, EqualShapesHashEquallyAndKindsDiffer) {
  const MeshShapeHash hash;
  EXPECT_EQ(hash(GearMesh{}), hash(GearMesh{}));
  EXPECT_NE(hash(GearMesh{}), hash(GearMesh{13}));
  GearPieceMesh a, b;
  b.index = 1;
  EXPECT_NE(hash(a), hash(b));
  EXPECT_FALSE(MeshShape(a) == MeshShape(b));
  std::unordered_set<MeshShape, MeshShapeHash> set{GearMesh{}, DiscMesh{}, BoxMesh{}, GearMesh{}};
  // GearMesh{} is listed twice, and the set keeps one of them.
  EXPECT_EQ(set.size(), 3u);
}

}  // namespace
}  // namespace engine
