/*
 * Places a small field of differently shaped colliders and checks what overlap, point and
 * closest-point queries report about it. A table of query cases holds a shape, a layer mask and
 * the expected names. One test runs the table on the bare field and another repeats it among
 * hundreds of far boxes. The remaining tests change layers, trigger handling or colliders on a
 * freshly built field and check the answers or the query epoch.
 */
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// Sets one bit per layer number, so {2, 3} gives 4 | 8 = 12. An empty list gives 0, a mask that
// matches no layer.
constexpr std::int32_t Layers(std::initializer_list<int> layers) {
  std::int32_t mask = 0;
  for (int layer : layers)
    mask |= 1 << layer;
  return mask;
}

// The order of hits matters twice: the list is compared element by element, and its front is what
// the single-result query must return.
struct QueryCase {
  const char* name;
  ColliderShape shape;
  std::int32_t mask;
  std::vector<std::string> hits;  // in creation order
};

// A field of colliders: a unit box, a ball, a trigger, a box turned by 45 degrees, a box whose
// body is not simulated and a box on a scaled, mirrored object.
struct PhysicsQueryField : PhysicsFixture {
  // The order of creation here is the order in which the expected names are listed, so moving a
  // line changes the expected results.
  PhysicsQueryField() {
    StaticBox("Box", {0, 0}, {1, 1}, 1);
    Object("Ball", {3, 0}, 2).AddComponent<CircleCollider2D>().SetRadius(0.5f);
    StaticBox("Trigger", {0, 3}, {1, 1}, 3).SetIsTrigger(true);
    StaticBox("Turned", {6, 0}, {2, 0.2f}, 1).transform().SetRotationZ(45.0f);
    DynamicBox("Asleep", {0, -3}, {1, 1}, 1).SetSimulated(false);
    // The mirrored x scale also flips the offset: the centre lands at -4 + (-2 * 0.25) = -4.5, and
    // the box covers x from -5.5 to -3.5 and y from -1.5 to 1.5.
    GameObject& scaled = Object("Scaled", {-4, 0}, 4);
    scaled.transform().SetLocalScale({-2, 3, 1});
    Box(scaled, {1, 1}).SetOffset({0.25f, 0});
    Ticks(1);  // the turned box's body follows its transform
  }

  std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (Collider2D* c : colliders)
      names.push_back(c->gameObject().name());
    return names;
  }
  std::vector<Collider2D*> QueryAll(const ColliderShape& s, std::int32_t mask) {
    if (s.kind == ColliderShape::Kind::Circle)
      return physics.OverlapCircleAll(s.center, s.radius, mask);
    // The shape keeps half extents while the query takes a full size, hence the doubling.
    return physics.OverlapBoxAll(s.center, s.halfExtents * 2.0f, s.angleDegrees, mask);
  }
  // Branches like QueryAll, so one case table can drive both the list queries and the
  // single-result queries.
  Collider2D* QueryFirst(const ColliderShape& s, std::int32_t mask) {
    if (s.kind == ColliderShape::Kind::Circle)
      return physics.OverlapCircle(s.center, s.radius, mask);
    return physics.OverlapBox(s.center, s.halfExtents * 2.0f, s.angleDegrees, mask);
  }
};

// Several cases sit just beside a limit. The circle in the ball's corner is 0.636 from the ball's
// centre, more than 0.5 + 0.1, yet inside its bounding square. The gap probe starts at x = 0.505,
// 0.005 from the box's face, and must still miss. The mirror side case would hit if the offset of
// the scaled box were not mirrored, since the box would then reach x = -2.5.
std::vector<QueryCase> FieldCases() {
  const std::int32_t all = Physics2D::kAllLayers;
  return {
      {"whole field",
       ColliderShape::Box({0, 0}, {30, 30}, 0),
       all,
       {"Box", "Ball", "Trigger", "Turned", "Scaled"}},
      {"layer 1 only", ColliderShape::Box({0, 0}, {30, 30}, 0), Layers({1}), {"Box", "Turned"}},
      {"trigger layers",
       ColliderShape::Box({0, 0}, {30, 30}, 0),
       Layers({2, 3}),
       {"Ball", "Trigger"}},
      {"no layer", ColliderShape::Box({0, 0}, {30, 30}, 0), 0, {}},
      {"inside the box", ColliderShape::Box({0.1f, 0.1f}, {0.2f, 0.2f}, 0), all, {"Box"}},
      {"thin probe on the face", ColliderShape::Box({0.5f, 0}, {0.001f, 0.5f}, 0), all, {"Box"}},
      {"gap narrower than Box2D's skin", ColliderShape::Box({0.51f, 0}, {0.01f, 0.5f}, 0), all, {}},
      {"upright query box", ColliderShape::Box({0, 1.2f}, {3, 0.2f}, 90), all, {"Box", "Trigger"}},
      {"flat query box", ColliderShape::Box({0, 1.2f}, {3, 0.2f}, 0), all, {}},
      {"along the turned box", ColliderShape::Box({6.6f, 0.6f}, {0.1f, 0.1f}, 0), all, {"Turned"}},
      {"beside the turned box", ColliderShape::Box({6.6f, -0.6f}, {0.1f, 0.1f}, 0), all, {}},
      {"circle reaching the ball", ColliderShape::Circle({3.9f, 0}, 0.45f), all, {"Ball"}},
      {"circle in the ball's corner", ColliderShape::Circle({3.45f, 0.45f}, 0.1f), all, {}},
      {"circle over box and ball",
       ColliderShape::Circle({1.5f, 0}, 1.1f),
       Layers({1, 2}),
       {"Box", "Ball"}},
      {"not simulated", ColliderShape::Circle({0, -3}, 0.4f), all, {}},
      {"scaled and mirrored", ColliderShape::Circle({-5.4f, 1.4f}, 0.05f), all, {"Scaled"}},
      {"mirror side", ColliderShape::Circle({-2.6f, 0}, 0.05f), all, {}},
  };
}

}  // namespace

TEST_F(PhysicsQueryField, OverlapQueriesTestExactShapesOnMaskedLayers) {
  for (const QueryCase& c : FieldCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(QueryAll(c.shape, c.mask)), c.hits);
    Collider2D* first = QueryFirst(c.shape, c.mask);
    // A null result is turned into an empty name, which matches a case that expects no hits.
    EXPECT_EQ(first ? first->gameObject().name() : "", c.hits.empty() ? "" : c.hits.front());
  }
}

// Sparse layers are searched collider by collider, crowded ones through the broad phase: the
// same field among a hundred far colliders on each layer answers alike.
TEST_F(PhysicsQueryField, QueriesAnswerAlikeOnSparseAndCrowdedLayers) {
  // The far boxes start at x = 100, well outside the widest query, which ends at x = 15. They
  // share layers 1 to 4 with the field, so they crowd the masks without adding hits.
  for (int layer = 1; layer <= 4; ++layer)
    for (int i = 0; i < 100; ++i)
      StaticBox("Far", {100.0f + 2.0f * i, 10.0f * layer}, {1, 1}, layer);
  Ticks(1);
  for (const QueryCase& c : FieldCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(QueryAll(c.shape, c.mask)), c.hits);
  }
}

TEST_F(PhysicsQueryField, AColliderMovedToAnotherLayerIsFoundOnItsNewLayerOnly) {
  GameObject& ball = *scene().Find("Ball");
  ball.SetLayer(1);
  const ColliderShape around = ColliderShape::Circle({3, 0}, 0.2f);
  // No tick runs between the layer change and the queries, so the change has to count at once.
  EXPECT_EQ(Names(QueryAll(around, Layers({1}))), std::vector<std::string>{"Ball"});
  EXPECT_TRUE(QueryAll(around, Layers({2})).empty());
}

TEST_F(PhysicsQueryField, PointQueriesAndTriggerSwitch) {
  EXPECT_EQ(physics.OverlapPoint({0.2f, -0.4f})->gameObject().name(), "Box");
  EXPECT_EQ(physics.OverlapPoint({0.6f, 0}), nullptr);
  // The point is inside the trigger, but the trigger is on layer 3 and the mask admits layer 1.
  EXPECT_EQ(physics.OverlapPoint({0, 3}, Layers({1})), nullptr);

  physics.SetQueriesHitTriggers(false);
  EXPECT_EQ(physics.OverlapPoint({0, 3}), nullptr);
  // The circle spans y from -0.1 to 3.1 and touches both the box and the trigger, so the missing
  // trigger is due to the switch and not to distance.
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 1.5f}, 1.6f)), std::vector<std::string>{"Box"});
}

TEST_F(PhysicsQueryField, ClosestPointAndBoundsFollowTheWorldShape) {
  auto collider = [&](const char* name) { return scene().Get(name).GetComponent<Collider2D>(); };
  struct ClosestCase {
    const char* collider;
    Vector2 from;
    Vector2 closest;
  };
  // For the turned box, the point lies 1.414 along both of its axes and is clamped to the half
  // extents 1 and 0.1. Turned back by 45 degrees that is x = 6 + 0.9 / 1.414 = 6.6364 and y = 1.1
  // / 1.414 = 0.7778.
  const ClosestCase cases[] = {
      {"Box", {2, 0.2f}, {0.5f, 0.2f}},
      {"Box", {0.1f, -0.3f}, {0.1f, -0.3f}},  // inside
      {"Box", {-3, -3}, {-0.5f, -0.5f}},
      {"Ball", {3, 2}, {3, 0.5f}},
      {"Turned", {6, 2}, {6.6364f, 0.7778f}},
      {"Scaled", {-8, 0}, {-5.5f, 0}},  // offset mirrored: centre at x = -4.5, width 2
  };
  for (const ClosestCase& c : cases) {
    SCOPED_TRACE(std::string(c.collider) + " from " + std::to_string(c.from.x));
    Vector2 p = collider(c.collider)->ClosestPoint(c.from);
    EXPECT_NEAR(p.x, c.closest.x, 1e-4f);
    EXPECT_NEAR(p.y, c.closest.y, 1e-4f);
  }
  EXPECT_EQ(collider("Scaled")->bounds(), (Rect{-5.5f, -1.5f, 2, 3}));
  Rect turned = collider("Turned")->bounds();
  // The bounds of a 2 by 0.2 box at 45 degrees are (2 + 0.2) / sqrt(2) wide, which equals 1.1 *
  // sqrt(2), about 1.556.
  EXPECT_NEAR(turned.width, 1.1f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(turned.center().x, 6.0f, 1e-5f);
  // Switching off simulation leaves the collider attached to its body.
  EXPECT_EQ(collider("Asleep")->attachedRigidbody(),
            scene().Get("Asleep").GetComponent<Rigidbody2D>());
  EXPECT_EQ(collider("Box")->attachedRigidbody(), nullptr);
}

// The query epoch moves with everything that can change an answer, and with nothing else: a
// transform moved between ticks is seen only from the next tick on.
TEST_F(PhysicsQueryField, TheQueryEpochMovesWheneverAnAnswerCould) {
  Rigidbody2D& crate = DynamicBox("Crate", {20, 0}, {1, 1}, 5);
  Ticks(1);
  struct Case {
    const char* change;
    std::function<void()> make;
    bool moves;
  };
  // Filled in by the case that adds a collider and used by the later ones. The lambdas capture it
  // by reference, so they see the new value.
  GameObject* added = nullptr;
  // The cases run in order on the same world and build on each other: the tick follows the moved
  // transform, and the layer and disabling cases need the added collider.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a transform moved between ticks",
       [&] {
         crate.transform().SetPosition({21, 0, 0});
       },
       false},
      {"a tick", [&] { Ticks(1); }, true},
      {"a collider added",
       [&] {
         added = &StaticBox("Added", {30, 0}, {1, 1}, 5).gameObject();
       },
       true},
      {"a collider's shape",
       [&] {
         added->GetComponent<BoxCollider2D>()->SetSize({2, 2});
       },
       true},
      {"a layer", [&] { added->SetLayer(6); }, true},
      {"a body no longer simulated", [&] { crate.SetSimulated(false); }, true},
      {"a collider disabled", [&] { added->GetComponent<BoxCollider2D>()->SetEnabled(false); },
       true},
      {"triggers left out", [&] { physics.SetQueriesHitTriggers(false); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = physics.queryEpoch();
    c.make();
    EXPECT_EQ(physics.queryEpoch() != before, c.moves) << c.change;
  }
}
