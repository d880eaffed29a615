/*
 * Checks what happens when colliders meet: which objects are told, what a collision reports, and
 * which pairs are filtered out by triggers, layers, exclude masks or bodies taken out of the
 * simulation. Logging components are attached before the ticks run, and their lists are compared
 * afterwards with the expected partners. Filters are also changed under bodies already touching or
 * overlapping, because existing contacts have to follow the change. The remaining tests destroy
 * objects from inside callbacks and repeat a whole pile simulation to compare the poses.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// Counts callbacks that reach an object already destroyed (there must be none).
struct DestroyedGuard : Component {
  // Points to a counter in the test, shared by several guards, so it can still be read after the
  // guards are gone.
  int* late;
  explicit DestroyedGuard(int* counter) : late(counter) {}
  void Check() {
    if (gameObject().isDestroyed())
      ++*late;
  }
  void OnCollisionEnter2D(const Collision2D&) override { Check(); }
  void OnTriggerEnter2D(Collider2D&) override { Check(); }
};

// Destroys whatever it collides with.
struct Crusher : Component {
  void OnCollisionEnter2D(const Collision2D& collision) override {
    // `gameObject()` is the crusher itself, while `collision.gameObject` is the other side. The
    // destruction is asked for in the middle of handing out callbacks, which is the case under
    // test.
    gameObject().scene().Destroy(*collision.gameObject);
  }
};

// Builds a complete world of its own, so that a second run shares no state with the first. A frame
// lasts as long as one physics step, which ties the 120 frames to the ticks.
std::vector<Vector3> SimulatePile() {
  HeadlessPlatform platform(PhysicsWorld::kStepSeconds);
  Engine engine(platform);
  engine.AddSystem<PhysicsWorld>();
  Scene& scene = engine.scenes().activeScene();
  scene.CreateObject("Floor").AddComponent<BoxCollider2D>().SetSize({40, 1});
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 30; ++i) {
    GameObject& box = scene.CreateObject("Box" + std::to_string(i));
    // Five columns, with each box 0.6 higher than the one before: box 7 starts at x = 2 * 0.9 - 2
    // = -0.2 and y = 1 + 4.2 = 5.2, turned by 49 degrees. The tilt makes the boxes tumble against
    // each other.
    box.transform().SetPosition(Vector3{(i % 5) * 0.9f - 2.0f, 1.0f + i * 0.6f, 0});
    box.transform().SetRotationZ(i * 7.0f);
    box.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.5f});
    box.AddComponent<Rigidbody2D>();
    boxes.push_back(&box);
  }
  for (int frame = 0; frame < 120; ++frame)
    engine.RunFrame();
  // Copied out before the engine and its boxes go away. The third value is the rotation, not a z
  // position.
  std::vector<Vector3> poses;
  for (GameObject* box : boxes)
    poses.push_back({box->transform().position().x, box->transform().position().y,
                     box->transform().rotationZ()});
  return poses;
}

}  // namespace

TEST_F(PhysicsFixture, SolidCollisionReachesBothSidesWithTheContactOnTheTouchingFaces) {
  auto& floorLog = Floor().gameObject().AddComponent<ContactLog>();
  Rigidbody2D& crate = DynamicBox("Crate", {0, 2}, {1, 1});
  auto& crateLog = crate.gameObject().AddComponent<ContactLog>();
  Ticks(60);

  // One entry although the crate goes on lying on the floor: the callback marks the beginning of a
  // contact. The assertion also protects the element reads below.
  ASSERT_EQ(crateLog.collisions.size(), 1u);
  ASSERT_EQ(floorLog.collisions.size(), 1u);
  EXPECT_TRUE(crateLog.triggers.empty());
  const Collision2D& onCrate = crateLog.collisions[0];
  // Seen from the crate, `gameObject` and `rigidbody` describe the other side and `otherRigidbody`
  // its own. The floor has no body, hence the null.
  EXPECT_EQ(onCrate.gameObject, &scene().Get("Floor"));
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  EXPECT_EQ(onCrate.otherRigidbody, &crate);
  ASSERT_EQ(onCrate.contactCount, 2);
  for (int i = 0; i < onCrate.contactCount; ++i) {
    EXPECT_NEAR(onCrate.GetContact(i).point.y, 0.0f, 0.03f) << "on the floor's top face";
    EXPECT_NEAR(std::fabs(onCrate.GetContact(i).point.x), 0.5f, 0.03f) << "at the crate's corners";
    EXPECT_NEAR(onCrate.GetContact(i).normal.y, 1.0f, 1e-4f) << "from the floor into the crate";
  }
  const Collision2D& onFloor = floorLog.collisions[0];
  EXPECT_EQ(onFloor.rigidbody, &crate);
  // The same contact told to the floor has its normal and relative velocity turned round.
  EXPECT_NEAR(onFloor.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_LT(onFloor.relativeVelocity.y, -4.0f) << "the crate comes down at about 5.6 units/s";
  EXPECT_NEAR(onCrate.relativeVelocity.y, -onFloor.relativeVelocity.y, 1e-5f);
}

// Whichever side is the trigger, both get OnTriggerEnter2D once, nothing gets
// OnCollisionEnter2D and the ball falls on through.
TEST_F(PhysicsFixture, TriggerEntersBothSidesWithoutCollisionResponse) {
  for (bool ballIsTrigger : {false, true}) {
    SCOPED_TRACE(ballIsTrigger ? "the ball is the trigger" : "the gate is the trigger");
    BoxCollider2D& gate = StaticBox("Gate", {0, 0}, {4, 1});
    // Exactly one of the two is a trigger in each round.
    gate.SetIsTrigger(!ballIsTrigger);
    Rigidbody2D& ball = DynamicBall("Ball", {0, 2}, 0.25f);
    ball.GetComponent<Collider2D>()->SetIsTrigger(ballIsTrigger);
    auto& gateLog = gate.gameObject().AddComponent<ContactLog>();
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    Ticks(60);

    // Comparing whole lists checks the partner and also that it was reported just once.
    EXPECT_EQ(gateLog.triggers, std::vector<Collider2D*>{ball.GetComponent<Collider2D>()});
    EXPECT_EQ(ballLog.triggers, std::vector<Collider2D*>{&gate});
    EXPECT_TRUE(gateLog.collisions.empty());
    EXPECT_TRUE(ballLog.collisions.empty());
    EXPECT_LT(ball.transform().position().y, -5.0f) << "a trigger does not stop the ball";
    scene().Destroy(gate.gameObject());
    scene().Destroy(ball.gameObject());
    // Lets the destruction take effect, so that the second round does not meet the first gate and
    // ball.
    Ticks(1);
  }
}

// A pair of layers switched off in the matrix lets bodies pass; switching it off under a body
// resting on the floor, or moving the body to such a layer, drops it through at once.
TEST_F(PhysicsFixture, LayerMatrixFiltersPairsAndRefiltersRestingContacts) {
  const int kFloor = 9, kGhost = 8, kCrate = 0;
  physics.SetLayerCollision(kGhost, kFloor, false);
  // Asked with the layers in the other order than they were set.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(kFloor, kGhost)) << "the matrix is symmetric";
  EXPECT_TRUE(physics.GetLayerCollision(kGhost, kGhost));

  auto& floorLog = Floor(kFloor).gameObject().AddComponent<ContactLog>();
  Rigidbody2D& ghost = DynamicBox("Ghost", {-5, 2}, {1, 1}, kGhost);
  Rigidbody2D& byLayer = DynamicBox("ByLayer", {0, 1}, {1, 1}, kCrate);
  // This crate gets a layer of its own, so the matrix change further down affects it and not the
  // crate moved by layer.
  Rigidbody2D& byMatrix = DynamicBox("ByMatrix", {5, 1}, {1, 1}, kCrate + 1);
  Ticks(60);
  EXPECT_LT(ghost.transform().position().y, -5.0f);
  EXPECT_EQ(floorLog.collisions.size(), 2u) << "only the two crates touched the floor";
  EXPECT_NEAR(byLayer.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(byMatrix.transform().position().y, 0.5f, 0.02f);

  // The crate is at rest and its contact already exists; changing the layer has to undo that
  // contact as well as prevent new ones.
  byLayer.gameObject().SetLayer(kGhost);
  Ticks(30);
  EXPECT_LT(byLayer.transform().position().y, -1.0f);
  EXPECT_NEAR(byMatrix.transform().position().y, 0.5f, 0.02f);
  physics.IgnoreLayerCollision(kCrate + 1, kFloor);
  Ticks(30);
  EXPECT_LT(byMatrix.transform().position().y, -1.0f);
}

// A collider's own exclude mask leaves out layers the matrix lets through, for that collider only;
// clearing it under a body already overlapping makes the pair touch again.
TEST_F(PhysicsFixture, AnExcludeMaskLeavesOutLayersForOneColliderOnly) {
  const int kFloor = 9, kCrate = 0;
  Floor(kFloor);
  Rigidbody2D& excluding = DynamicBox("Excluding", {-3, 1}, {1, 1}, kCrate);
  Rigidbody2D& plain = DynamicBox("Plain", {3, 1}, {1, 1}, kCrate);
  auto& box = *excluding.GetComponent<BoxCollider2D>();
  // The mask has one bit per layer: 1 << 9 leaves out layer 9, the floor's. The plain crate has
  // the same layer, so only the mask can make the difference.
  box.SetExcludeLayers(1 << kFloor);
  // Kept short on purpose: after 0.4 s the crate has sunk into the floor but not yet left it, and
  // clearing the mask needs that overlap.
  Ticks(20);
  EXPECT_NEAR(plain.transform().position().y, 0.5f, 0.02f);
  const float sunk = excluding.transform().position().y;
  EXPECT_LT(sunk, 0.3f) << "it fell into the floor";
  box.SetExcludeLayers(0);
  Ticks(60);
  EXPECT_GT(excluding.transform().position().y, sunk) << "pushed back out once it feels the floor";
}

TEST_F(PhysicsFixture, NonSimulatedBodyNeitherFallsNorStopsOthers) {
  Rigidbody2D& shelf = DynamicBox("Shelf", {0, 0}, {4, 1});
  // Switched off before the first tick, so the shelf never takes part while the crate falls
  // through its place.
  shelf.SetSimulated(false);
  auto& shelfLog = shelf.gameObject().AddComponent<ContactLog>();
  Rigidbody2D& crate = DynamicBox("Crate", {0, 2}, {1, 1});
  Ticks(60);
  EXPECT_EQ(shelf.transform().position().y, 0.0f);
  EXPECT_LT(crate.transform().position().y, -5.0f);
  EXPECT_TRUE(shelfLog.collisions.empty());

  shelf.SetSimulated(true);
  // Found by a query at once, with no tick after switching it on again.
  EXPECT_EQ(physics.OverlapPoint({0, 0}), shelf.GetComponent<Collider2D>());
}

TEST_F(PhysicsFixture, DestroyedObjectsLoseTheirBodiesAndGetNoFurtherCallbacks) {
  int late = 0;
  Floor().gameObject().AddComponent<Crusher>();
  // The crates start 0.2 above their resting height and touch the floor within the 30 ticks.
  for (float x : {-3.0f, 0.0f, 3.0f})
    DynamicBox("Crate", {x, 0.7f}, {1, 1}).gameObject().AddComponent<DestroyedGuard>(&late);
  Rigidbody2D& gone = DynamicBox("Gone", {10, 0.7f}, {1, 1});
  gone.gameObject().AddComponent<DestroyedGuard>(&late);
  // Counted while the four boxes still exist. Three are destroyed by the floor and one by the
  // test, which gives the difference of 4 below.
  const std::size_t bodiesBefore = physics.bodyCount();
  // Destroyed before any tick has run, so this box must go without ever reporting a contact.
  scene().Destroy(gone.gameObject());
  Ticks(30);

  EXPECT_EQ(late, 0) << "the floor destroys what it touches; those objects hear nothing after";
  // The floor is the one object left.
  EXPECT_EQ(scene().objectCount(), 1u);
  EXPECT_EQ(physics.bodyCount(), bodiesBefore - 4);
  EXPECT_EQ(physics.OverlapPoint({10, 0.5f}), nullptr);
}

// Colliders on a child report to the child and to the rigidbody's object, as in Unity.
TEST_F(PhysicsFixture, ChildColliderReportsToItsObjectAndToItsRigidbodysObject) {
  Floor();
  GameObject& cart = Object("Cart", {0, 2});
  // The cart has a body but no collider; its wheel supplies the shape.
  cart.AddComponent<Rigidbody2D>();
  auto& cartLog = cart.AddComponent<ContactLog>();
  GameObject& wheel = scene().CreateObject("Wheel", &cart);
  // The wheel's centre is 0.5 below the cart and its radius is 0.25, so the cart comes to rest at
  // 0.75.
  wheel.transform().SetLocalPosition({0, -0.5f, 0});
  wheel.AddComponent<CircleCollider2D>().SetRadius(0.25f);
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  Ticks(60);
  ASSERT_EQ(cartLog.collisions.size(), 1u);
  ASSERT_EQ(wheelLog.collisions.size(), 1u);
  // The cart's report names the wheel's collider as its own side, which tells the parts of a
  // compound body apart.
  EXPECT_EQ(cartLog.collisions[0].otherCollider, wheel.GetComponent<Collider2D>());
  EXPECT_NEAR(cart.transform().position().y, 0.75f, 0.02f) << "resting on its wheel";
}

TEST(PhysicsDeterminism, SamePileGivesTheSamePosesEveryRun) {
  std::vector<Vector3> first = SimulatePile();
  // Exact equality, without a tolerance: the slightest difference between the runs counts.
  EXPECT_EQ(first, SimulatePile());
  // This is the start pose of box 0. Without the check, two piles that never moved would pass as
  // equal.
  EXPECT_NE(first.front(), (Vector3{-2.0f, 1.0f, 0.0f})) << "the pile did move";
}
