#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace engine {

// The Bullet side of one collider in the world. Bullet's object comes first, so the pair it hands
// back is the body itself and what the collision pass reads of every pair shares its cache line.
struct ColliderBody : btCollisionObject {
  // What the collision pass reads of every pair, kept together.
  const SceneObject* owner = nullptr;
  // What the broad phase's filter saw when it paired this body; after a sync, its trigger flag
  // and layer as they are.
  bool filteredTrigger = false;
  // Its shape or place changed since the last step's collision pass (a ray cast's sync included).
  bool changed = true;
  bool held = false;  // trueMin/trueMax and heldMin/heldMax are worked out
  int filteredLayer = 0;
  btVector3 trueMin{0, 0, 0}, trueMax{0, 0, 0};

  Collider* collider = nullptr;
  AnyHandle handle;
  std::uint64_t serial = 0;  // registration order; orders pairs and events
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape built;
  // What the Bullet transform was made from: unchanged, the body keeps its transform and bounds.
  std::uint64_t syncedVersion = 0;
  glm::vec3 syncedCenter{0};
  bool synced = false;
  ColliderShape dimensions;
  // The bounds the broad phase holds: its true bounds grown by a margin, given again only when
  // the true bounds leave them, so a body turning or drifting in place seldom touches the tree.
  btVector3 heldMin{0, 0, 0}, heldMax{0, 0, 0};
};

namespace {

constexpr float kMinExtent = 1e-4f;  // Bullet needs a positive size; zero scale shrinks to this
// How large, against its largest side, a body's held bounds may grow: a gear's part going round
// the hub sweeps a square about three and a half times its own size.
constexpr btScalar kHeldGrowth = 4;

struct Bounds {
  const btVector3& lo;
  const btVector3& hi;
};

// The body's own bounds with the contact threshold: the ones Hold worked out, else (a body added or
// paired again since its last move) the ones Bullet gave its proxy.
Bounds TrueBounds(const ColliderBody& body) {
  if (body.held) return {body.trueMin, body.trueMax};
  const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
  return {proxy.m_aabbMin, proxy.m_aabbMax};
}

bool Overlap(const Bounds& a, const Bounds& b) {
  return a.lo.x() <= b.hi.x() && b.lo.x() <= a.hi.x() && a.lo.y() <= b.hi.y() && b.lo.y() <= a.hi.y() &&
         a.lo.z() <= b.hi.z() && b.lo.z() <= a.hi.z();
}

// Every object in the world is a body.
ColliderBody& BodyOf(const btCollisionObject* object) {
  return static_cast<ColliderBody&>(const_cast<btCollisionObject&>(*object));
}
ColliderBody& BodyOf(const btBroadphaseProxy* proxy) {
  return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
  const btVector3 half = ToBullet(shape.halfExtents);
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(shape.halfExtents.x);
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(half);
    case ColliderShape::Kind::Cylinder:
      if (shape.axis == 0) return std::make_unique<btCylinderShapeX>(half);
      if (shape.axis == 2) return std::make_unique<btCylinderShapeZ>(half);
      return std::make_unique<btCylinderShape>(half);
  }
  return std::make_unique<btSphereShape>(shape.halfExtents.x);
}

btDefaultCollisionConstructionInfo SmallPools() {
  // Bullet's defaults reserve thousands of manifolds per world; the pools grow when needed.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    // Every body is marked asleep so Bullet keeps its bounds; their pairs still count, so the
    // default's "both asleep, no collision" is left out.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
  };

  // Only pairs that can report a contact enter Bullet's pair cache: a board's solid bodies touch
  // each other everywhere, and Bullet walks every pair it keeps in each step.
  struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(Impl* owner) : impl(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      // A body not synced yet this step whose flag or layer changed is paired again by its sync.
      return impl->Wants(BodyOf(a), BodyOf(b));
    }
    Impl* impl;
  };

  struct Contact {
    std::uint64_t lo, hi;  // serials, lo < hi
    ColliderBody* a;       // the body with serial lo
    ColliderBody* b;
    bool begun = false;  // its begin was delivered, so its end is owed
    bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool SamePair(const Contact& o) const { return lo == o.lo && hi == o.hi; }
  };

  enum class Phase { Begin, Stay, End };
  struct Event {
    Phase phase;
    std::uint64_t lo, hi;
    Collider* a;  // memory stays valid until the end of the frame even if destroyed meanwhile
    Collider* b;
    AnyHandle aHandle, bHandle;
    bool toA, toB;
  };

  Impl() : config(SmallPools()), dispatcher(&config), world(&dispatcher, &broadphase, &config) {
    // Bullet's default configuration leaves its sphere-box algorithm out and falls back to GJK
    // with EPA, five times slower for a board of parts; the direct test is exact for overlaps.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  }

  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
  PairFilter pairFilter{this};

  std::vector<std::unique_ptr<ColliderBody>> bodies;  // in registration order
  std::vector<Contact> contacts;                      // sorted; the pairs overlapping now
  std::vector<Contact> found;                         // filled by the collision pass
  std::vector<Event> events;
  btManifoldArray manifolds;  // scratch, kept to avoid an allocation per pair
  std::uint32_t layerMatrix[32];
  std::uint64_t nextSerial = 1;
  bool delivering = false;

  // Whether a pair can report a contact, from what the bodies' syncs saw: only a pair with a trigger,
  // of two objects, on layers that collide.
  bool Wants(const ColliderBody& a, const ColliderBody& b) const {
    if (!a.filteredTrigger && !b.filteredTrigger) return false;
    if (a.owner == b.owner) return false;
    return (layerMatrix[a.filteredLayer] >> b.filteredLayer) & 1u;
  }

  static void ClearManifolds(btBroadphasePair& pair, Impl& impl) {
    if (!pair.m_algorithm) return;
    impl.manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(impl.manifolds);
    for (int i = 0; i < impl.manifolds.size(); ++i) impl.manifolds[i]->clearManifold();
  }

  // The last answer for a pair, kept in the pair's own spare field (Bullet zeroes it in new pairs).
  enum PairResult : int { kUnknown = 0, kApart = 1, kTouching = 2 };

  static bool Touching(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info, Impl& impl) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    if (!pair.m_algorithm) return false;
    impl.manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(impl.manifolds);
    for (int i = 0; i < impl.manifolds.size(); ++i) {
      const btPersistentManifold& m = *impl.manifolds[i];
      for (int p = 0; p < m.getNumContacts(); ++p) {
        if (m.getContactPoint(p).getDistance() <= 0) return true;
      }
    }
    return false;
  }

  // One pair of the broad phase: whether its bodies touch now, from the narrow phase when either
  // changed. Touching pairs go to `found`.
  void Visit(btBroadphasePair& pair, const btDispatcherInfo& info) {
    ColliderBody& a = BodyOf(pair.m_pProxy0);
    ColliderBody& b = BodyOf(pair.m_pProxy1);
    if (!Wants(a, b)) {
      ClearManifolds(pair, *this);
      pair.m_internalTmpValue = kUnknown;
      return;
    }
    // Two bodies that kept their shapes and places meet as they did: the narrow phase is skipped.
    if (a.changed || b.changed || pair.m_internalTmpValue == kUnknown) {
      // The held bounds are roomy, so most pairs the broad phase keeps are apart: their true
      // bounds say so without the narrow phase (whose kept points nothing reads until it runs).
      if (!Overlap(TrueBounds(a), TrueBounds(b))) {
        pair.m_internalTmpValue = kApart;
      } else {
        // Points kept from earlier steps would report overlaps that have ended: only this step's count.
        ClearManifolds(pair, *this);
        pair.m_internalTmpValue = Touching(pair, dispatcher, info, *this) ? kTouching : kApart;
      }
    }
    if (pair.m_internalTmpValue != kTouching) return;
    ColliderBody* first = a.serial < b.serial ? &a : &b;
    ColliderBody* second = first == &a ? &b : &a;
    found.push_back({first->serial, second->serial, first, second});
  }

  void Sync(ColliderBody& body) {
    const Collider& c = *body.collider;
    const SceneObject& o = c.Object();
    bool moved = !body.synced;
    if (c.isTrigger != body.filteredTrigger || o.Layer() != body.filteredLayer) {
      Refilter(body);
      moved = true;
    }
    const ColliderShape dimensions = c.Dimensions();
    if (!moved && o.WorldVersion() == body.syncedVersion && dimensions == body.dimensions &&
        !std::memcmp(&c.center, &body.syncedCenter, sizeof c.center)) {
      return;
    }
    body.dimensions = dimensions;
    ColliderShape shape = c.WorldShape();
    for (int i = 0; i < 3; ++i) {
      float& h = shape.halfExtents[i];
      h = std::isfinite(h) ? std::max(h, kMinExtent) : kMinExtent;
    }
    if (body.shape && shape.kind == ColliderShape::Kind::Sphere && body.built.kind == ColliderShape::Kind::Sphere &&
        !(shape == body.built)) {
      // A sphere that only changed size keeps its Bullet shape (the same state a new one would
      // have) and its pairs: cleaning them walks every pair in the world.
      static_cast<btSphereShape&>(*body.shape).setUnscaledRadius(shape.halfExtents.x);
      body.built = shape;
      moved = true;
    }
    if (!body.shape || !(shape == body.built)) {
      std::unique_ptr<btCollisionShape> made = MakeShape(shape);
      body.setCollisionShape(made.get());
      // The pair algorithms were made for the old shape; they are made again on the next pass.
      if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
      }
      body.shape = std::move(made);
      body.built = shape;
      moved = true;
    }
    if (moved || o.WorldVersion() != body.syncedVersion ||
        std::memcmp(&c.center, &body.syncedCenter, sizeof c.center)) {
      const glm::quat r = glm::normalize(o.Rotation());
      btTransform t;
      t.setOrigin(ToBullet(c.WorldCenter()));
      t.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
      body.setWorldTransform(t);
      body.syncedVersion = o.WorldVersion();
      body.syncedCenter = c.center;
      body.synced = true;
      moved = true;
    }
    if (moved) Hold(body);
    body.changed = body.changed || moved;
  }

  // Gives the broad phase bounds that hold the body's true ones (as Bullet would work them out,
  // contact threshold included), unless the bounds it holds still do. The narrow phase decides
  // every contact, so larger bounds only let more pairs reach it.
  void Hold(ColliderBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy) return;  // not in the world yet: adding it works its bounds out
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    body.trueMin = lo;
    body.trueMax = hi;
    if (body.held && body.heldMin.x() <= lo.x() && body.heldMin.y() <= lo.y() && body.heldMin.z() <= lo.z() &&
        hi.x() <= body.heldMax.x() && hi.y() <= body.heldMax.y() && hi.z() <= body.heldMax.z())
      return;
    // A quarter of its size on every side: smaller margins give new bounds more often.
    const btVector3 size = hi - lo;
    btVector3 heldMin = lo - size * btScalar(0.25), heldMax = hi + size * btScalar(0.25);
    if (body.held) {
      // A body that keeps leaving its bounds close to where they were (a part going round its
      // gear's hub) gets bounds that take in both: after one round they hold its whole path and
      // the tree is never touched again. Bounds grown past a few times its size start afresh.
      btVector3 grownMin = heldMin, grownMax = heldMax;
      grownMin.setMin(body.heldMin);
      grownMax.setMax(body.heldMax);
      const btVector3 grown = grownMax - grownMin;
      const btScalar cap = kHeldGrowth * std::max({size.x(), size.y(), size.z()});
      if (grown.x() <= cap && grown.y() <= cap && grown.z() <= cap) {
        heldMin = grownMin;
        heldMax = grownMax;
      }
    }
    body.heldMin = heldMin;
    body.heldMax = heldMax;
    body.held = true;
    broadphase.setAabb(proxy, body.heldMin, body.heldMax, &dispatcher);
  }

  // The filter is asked only when a pair is made: a body whose answer may have changed is paired
  // again from scratch (its pairs dropped, its overlaps found anew).
  void Refilter(ColliderBody& body) {
    body.filteredTrigger = body.collider->isTrigger;
    body.filteredLayer = body.collider->Object().Layer();
    if (!body.getBroadphaseHandle()) return;
    world.refreshBroadphaseProxy(&body);
    // The new proxy has Bullet's own bounds, not the held ones: the next move gives them again.
    body.held = false;
  }

  void SyncAll() {
    for (auto& body : bodies) Sync(*body);
  }

  Contact* Current(std::uint64_t lo, std::uint64_t hi) {
    const Contact key{lo, hi, nullptr, nullptr};
    auto it = std::lower_bound(contacts.begin(), contacts.end(), key);
    return it != contacts.end() && it->SamePair(key) ? &*it : nullptr;
  }

  void Queue(Phase phase, const Contact& c, bool toA, bool toB) {
    events.push_back({phase, c.lo, c.hi, c.a->collider, c.b->collider, c.a->handle, c.b->handle, toA, toB});
  }

  static void Notify(Collider& self, AnyHandle selfHandle, Collider& other, Phase phase) {
    // A receiver that left the world meanwhile hears nothing more about its pairs.
    if (!selfHandle.IsAlive()) return;
    SceneObject& object = self.Object();
    // Indexed walk: callbacks may add components (they join the end) or destroy some (dead
    // entries stay until the end of the frame).
    const std::size_t n = object.Components().size();
    for (std::size_t i = 0; i < n && i < object.Components().size(); ++i) {
      Component& c = *object.Components()[i];
      if (!c.IsActiveAndEnabled()) continue;
      switch (phase) {
        case Phase::Begin:
          c.OnContactBegin(other);
          break;
        case Phase::Stay:
          c.OnContactStay(other);
          break;
        case Phase::End:
          c.OnContactEnd(other);
          break;
      }
    }
  }

  void Deliver() {
    if (delivering) return;  // the running delivery picks up what callbacks queue
    delivering = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Event e = events[i];  // copy: callbacks may queue more and move the vector
      if (e.phase != Phase::End) {
        Contact* c = Current(e.lo, e.hi);
        if (!c) continue;  // ended by an earlier callback
        if (e.phase == Phase::Begin) c->begun = true;
      }
      if (e.toA) Notify(*e.a, e.aHandle, *e.b, e.phase);
      if (e.toB) Notify(*e.b, e.bHandle, *e.a, e.phase);
    }
    events.clear();
    delivering = false;
  }

  void Detach(ColliderBody& body) {
    world.removeCollisionObject(&body);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.get() == &body; });
    if (it != bodies.end()) bodies.erase(it);
  }
};

PhysicsWorld::PhysicsWorld(Scene& /*scene*/) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& body : impl_->bodies) {
    impl_->world.removeCollisionObject(body.get());
    body->collider->world_ = nullptr;
    body->collider->body_ = nullptr;
  }
  impl_->bodies.clear();
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.world_) return;
  auto body = std::make_unique<ColliderBody>();
  body->collider = &collider;
  body->owner = &collider.Object();
  body->handle = collider.RawHandle();
  body->serial = impl_->nextSerial++;
  // Bullet never works out bounds itself (the world's own pass that would is never run, and it
  // skips sleeping bodies): Hold gives them.
  body->setActivationState(ISLAND_SLEEPING);
  impl_->Sync(*body);
  impl_->world.addCollisionObject(body.get());
  collider.world_ = this;
  collider.body_ = body.get();
  impl_->bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderBody* body = collider.body_;
  if (!body) return;
  auto& contacts = impl_->contacts;
  for (const Impl::Contact& c : contacts) {
    if (!c.begun) continue;  // found this step, its begin not yet delivered: it never started
    if (c.a == body) impl_->Queue(Impl::Phase::End, c, false, true);
    if (c.b == body) impl_->Queue(Impl::Phase::End, c, true, false);
  }
  std::erase_if(contacts, [&](const Impl::Contact& c) { return c.a == body || c.b == body; });
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  impl_->Detach(*body);
  impl_->Deliver();
}

void PhysicsWorld::Forget(Collider& collider) {
  ColliderBody* body = collider.body_;
  if (!body) return;
  std::erase_if(impl_->contacts, [&](const Impl::Contact& c) { return c.a == body || c.b == body; });
  std::erase_if(impl_->events, [&](const Impl::Event& e) { return e.a == &collider || e.b == &collider; });
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  impl_->Detach(*body);
}

void PhysicsWorld::Step() {
  Impl& m = *impl_;
  m.SyncAll();
  m.found.clear();
  // Bullet's own collision pass, less its bounds update (Hold gives them) and its callbacks per pair.
  m.world.computeOverlappingPairs();
  btBroadphasePairArray& pairs = m.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  const btDispatcherInfo& info = m.world.getDispatchInfo();
  for (int i = 0; i < pairs.size(); ++i) m.Visit(pairs[i], info);
  for (auto& body : m.bodies) body->changed = false;
  std::sort(m.found.begin(), m.found.end());
  m.found.erase(std::unique(m.found.begin(), m.found.end(), [](const auto& x, const auto& y) { return x.SamePair(y); }),
                m.found.end());

  // Ends, then begins, then a stay for every pair overlapping now.
  std::size_t i = 0, j = 0;
  while (i < m.contacts.size() || j < m.found.size()) {
    if (j == m.found.size() || (i < m.contacts.size() && m.contacts[i] < m.found[j])) {
      const Impl::Contact& gone = m.contacts[i++];
      if (gone.begun) m.Queue(Impl::Phase::End, gone, true, true);
    } else if (i == m.contacts.size() || m.found[j] < m.contacts[i]) {
      ++j;
    } else {
      m.found[j++].begun = m.contacts[i++].begun;
    }
  }
  for (const Impl::Contact& c : m.found) {
    if (!c.begun) m.Queue(Impl::Phase::Begin, c, true, true);
  }
  for (const Impl::Contact& c : m.found) m.Queue(Impl::Phase::Stay, c, true, true);
  m.contacts.swap(m.found);
  m.Deliver();
}

namespace {

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {
    // Bullet's default ray test against convex shapes misses curved surfaces by up to 1/100 of a unit.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Collider& c = *BodyOf(proxy).collider;
    if (c.isTrigger && !hitTriggers) return false;
    return (layerMask >> c.Object().Layer()) & 1u;
  }
  std::uint32_t layerMask;
  bool hitTriggers;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
  Impl& m = *impl_;
  const float length = glm::length(ray.direction);
  if (!(maxDistance > 0) || !(length > 1e-6f) || !std::isfinite(length) || m.bodies.empty()) return std::nullopt;
  const glm::vec3 direction = ray.direction / length;
  m.SyncAll();

  // Past the farthest collider nothing can be hit; a shorter ray keeps Bullet's fractions precise
  // when the caller asks for "infinitely" far.
  float reach = 0;
  for (const auto& body : m.bodies) {
    const Bounds box = TrueBounds(*body);
    const glm::vec3 nearCorner = glm::abs(ToGlm(box.lo) - ray.origin);
    const glm::vec3 farCorner = glm::abs(ToGlm(box.hi) - ray.origin);
    reach = std::max(reach, glm::length(glm::max(nearCorner, farCorner)));
  }
  const float limit = std::min(maxDistance, reach + 1.0f);

  const btVector3 from = ToBullet(ray.origin);
  const btVector3 to = ToBullet(ray.origin + direction * limit);
  RayFilter filter(from, to, layerMask, hitTriggers);
  m.world.rayTest(from, to, filter);
  if (!filter.hasHit()) return std::nullopt;

  RaycastHit hit;
  hit.collider = BodyOf(filter.m_collisionObject).collider;
  hit.distance = filter.m_closestHitFraction * limit;
  hit.point = ray.origin + direction * hit.distance;
  const glm::vec3 normal = ToGlm(filter.m_hitNormalWorld);
  hit.normal = glm::length(normal) > 0 ? glm::normalize(normal) : -direction;
  return hit;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  const int a = layerA & 31, b = layerB & 31;
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    impl_->layerMatrix[a] |= 1u << b;
    impl_->layerMatrix[b] |= 1u << a;
  } else {
    impl_->layerMatrix[a] &= ~(1u << b);
    impl_->layerMatrix[b] &= ~(1u << a);
  }
  for (auto& body : impl_->bodies) impl_->Refilter(*body);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  return (impl_->layerMatrix[layerA & 31] >> (layerB & 31)) & 1u;
}

std::size_t PhysicsWorld::ColliderCount() const { return impl_->bodies.size(); }

std::size_t PhysicsWorld::ContactCount() const { return impl_->contacts.size(); }

}  // namespace engine
