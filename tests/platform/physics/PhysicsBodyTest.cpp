/*
 * Checks how a rigid body moves and how it stays in step with its transform, in a world advanced
 * by ticks of 0.02 s. A test builds objects through the fixture's helpers, changes a body, runs a
 * number of ticks and compares body, transform or point queries with values worked out by hand.
 * Other tests cover which body a collider belongs to, the text of errors for bad values, and when
 * collision is computed continuously. Bodies sharing a world are placed apart so that they do not
 * touch by accident.
 */
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

struct ForceCase {
  const char* name;
  ForceMode2D mode;
  float mass;
  Vector2 force;
  Vector2 velocityAfterOneTick;
};

}  // namespace

// Force mode acts over exactly one 0.02 s tick (dv = F / m / 50); an impulse acts at once
// (dv = J / m). The mass is the one set, whatever the collider's area.
TEST_F(PhysicsFixture, ForceAndImpulseChangeVelocityByTheirRule) {
  // Worked through for mass 2: a force of 5 gives 5 / 2 / 50 = 0.05 after one tick. For mass 4 an
  // impulse of 3 gives 3 / 4 = 0.75 at once.
  const ForceCase cases[] = {
      {"force on mass 1", ForceMode2D::Force, 1.0f, {5, -10}, {0.1f, -0.2f}},
      {"force on mass 2", ForceMode2D::Force, 2.0f, {5, -10}, {0.05f, -0.1f}},
      {"impulse on mass 1", ForceMode2D::Impulse, 1.0f, {3, 4}, {3, 4}},
      {"impulse on mass 4", ForceMode2D::Impulse, 4.0f, {3, 4}, {0.75f, 1}},
  };
  float x = 0.0f;
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody2D& body = DynamicBox(c.name, {x += 10.0f, 0}, {3, 2});
    // Gravity would add to the y velocity in each tick and spoil the comparison.
    body.SetGravityScale(0.0f);
    body.SetMass(c.mass);
    body.AddForce(c.force, c.mode);
    if (c.mode == ForceMode2D::Impulse) {
      EXPECT_NEAR(body.velocity().x, c.velocityAfterOneTick.x, 1e-5f) << "impulses act at once";
    }
    Ticks(1);
    EXPECT_NEAR(body.velocity().x, c.velocityAfterOneTick.x, 1e-5f);
    EXPECT_NEAR(body.velocity().y, c.velocityAfterOneTick.y, 1e-5f);
    // Three more ticks without a new push: a force that stayed on would have brought x to four
    // times its value.
    Ticks(3);
    EXPECT_NEAR(body.velocity().x, c.velocityAfterOneTick.x, 1e-5f) << "a force lasts one tick";
    scene().Destroy(body.gameObject());
  }
}

TEST_F(PhysicsFixture, FrozenHeightAndRotationHoldUnderGravityImpulsesAndOffCentreForces) {
  Rigidbody2D& frozen = DynamicBox("Frozen", {0, 3}, {1, 1});
  frozen.SetFreezePositionY(true);
  frozen.SetFreezeRotation(true);
  Rigidbody2D& free = DynamicBox("Free", {10, 3}, {1, 1});
  for (Rigidbody2D* body : {&frozen, &free}) {
    // Both bodies get the same two pushes; the free one proves that these would lift and turn a
    // body that is not frozen.
    body->AddForce({2, 6}, ForceMode2D::Impulse);
    // Applied half a unit right of the centre, at the box's edge, so the force also turns the
    // body.
    body->AddForceAtPosition({0, 50}, body->position() + Vector2{0.5f, 0}, ForceMode2D::Force);
  }
  Ticks(25);

  // Compared exactly: a frozen axis must not drift even by rounding. The free x is only near its
  // value: 25 ticks are 0.5 s, at 2 units/s that makes 1 unit.
  EXPECT_EQ(frozen.transform().position().y, 3.0f);
  EXPECT_EQ(frozen.velocity().y, 0.0f);
  EXPECT_NEAR(frozen.transform().position().x, 1.0f, 0.05f) << "x still moves";
  EXPECT_EQ(frozen.transform().rotationZ(), 0.0f);
  EXPECT_EQ(frozen.angularVelocity(), 0.0f);
  EXPECT_NE(free.transform().position().y, 3.0f);
  EXPECT_GT(std::fabs(free.transform().rotationZ()), 1.0f) << "the same push turns a free body";
}

TEST_F(PhysicsFixture, KinematicBodyIgnoresGravityAndMovePositionArrivesInOneTick) {
  Rigidbody2D& carrier = DynamicBox("Carrier", {0, 5}, {1, 1});
  carrier.SetBodyType(RigidbodyType2D::Kinematic);
  carrier.SetVelocity({1, 0});
  // 50 ticks are one second, so 1 unit/s moves the body by 1 unit.
  Ticks(50);
  EXPECT_NEAR(carrier.transform().position().x, 1.0f, 1e-4f);
  EXPECT_EQ(carrier.transform().position().y, 5.0f);

  // The target is about 4 units away, far more than the velocity covers in a tick; the body still
  // lands exactly on it.
  carrier.MovePosition({4, 2});
  Ticks(1);
  EXPECT_EQ(carrier.position(), (Vector2{4, 2}));
  EXPECT_EQ(Vector2(carrier.transform().position()), (Vector2{4, 2}));
  EXPECT_EQ(carrier.velocity(), (Vector2{1, 0})) << "MovePosition leaves the velocity alone";
}

TEST_F(PhysicsFixture, BoxFallingOntoStaticFloorComesToRestOnIt) {
  Floor();
  Rigidbody2D& box = DynamicBox("Crate", {0.3f, 4}, {1, 1});
  // Three seconds, enough to fall the 3.5 units and settle. The floor's top is at y = 0, so a box
  // of height 1 rests with its centre at 0.5.
  Ticks(150);
  // Box2D keeps polygons a skin of about 0.01 apart.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box.transform().position().x, 0.3f, 1e-3f);
  EXPECT_LT(box.velocity().Magnitude(), 0.01f);
  EXPECT_EQ(Vector2(box.transform().position()), box.position());
}

TEST_F(PhysicsFixture, TransformMovedByGameCodeTeleportsItsBodyAndBodyTurnsItsTransform) {
  Rigidbody2D& body = DynamicBox("Spinner", {0, 0}, {1, 1});
  body.SetGravityScale(0.0f);
  // With drag the spin would slow down and 50 ticks would give less than 90 degrees.
  body.SetAngularDrag(0.0f);
  body.SetAngularVelocity(90.0f);
  body.SetVelocity({1, 0});
  Ticks(50);
  EXPECT_NEAR(body.transform().rotationZ(), 90.0f, 0.01f) << "degrees, counter-clockwise";

  body.transform().SetPosition(Vector3{-7, 3, 2});
  Ticks(1);
  // The tick after the teleport still moves the body: 1 unit/s for 0.02 s adds 0.02 to -7.
  EXPECT_NEAR(body.position().x, -7.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(body.position().y, 3.0f, 1e-4f);
  EXPECT_EQ(body.transform().position().z, 2.0f) << "z is the transform's own";
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f) << "a teleport keeps the velocity";

  StaticBox("Wall", {0, 0}, {1, 1}).transform().SetPosition(Vector3{20, 0, 0});
  Ticks(1);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr) << "static colliders follow their transform";
  EXPECT_NE(physics.OverlapPoint({20, 0}), nullptr);

  GameObject& holder = Object("Holder", {0, 0});
  Rigidbody2D& held = DynamicBox("Held", {0, -5}, {1, 1});
  held.SetGravityScale(0.0f);
  Ticks(2);
  // The body keeps its world position under the new parent: local y is -5 while the holder stands
  // at 0. Moving the holder to 10 therefore puts it at 5.
  held.gameObject().SetParent(&holder);
  holder.transform().SetPosition(Vector3{0, 10, 0});
  Ticks(1);
  EXPECT_NEAR(held.position().y, 5.0f, 1e-4f) << "a body follows its moved parent";
  // The local offset of -5 doubles to -10, and 10 - 10 = 0.
  holder.transform().SetLocalScale({2, 2, 1});
  Ticks(1);
  EXPECT_NEAR(held.position().y, 0.0f, 1e-4f) << "and its scaled parent";
}

// Colliders join the nearest enabled rigidbody in their object or its parents, whichever
// component came first; without one they stand still, and they fall back when it goes.
TEST_F(PhysicsFixture, CollidersAttachToTheNearestRigidbodyAndFallBackWhenItIsDisabled) {
  GameObject& colliderFirst = Object("ColliderFirst", {0, 0});
  // The collider exists before there is a body to join, so adding the body must attach it
  // afterwards.
  BoxCollider2D& first = Box(colliderFirst, {1, 1});
  Rigidbody2D& firstBody = colliderFirst.AddComponent<Rigidbody2D>();

  GameObject& parent = Object("Parent", {5, 0});
  Rigidbody2D& parentBody = parent.AddComponent<Rigidbody2D>();
  // The arm has no body of its own and finds the one on its parent, 2 units to the side.
  GameObject& child = scene().CreateObject("Arm", &parent);
  child.transform().SetLocalPosition({2, 0, 0});
  BoxCollider2D& arm = Box(child, {1, 1});

  // The instance made from the template must point to its own body, with the collider again added
  // first.
  GameObject& built = scene().Instantiate(
      [&](GameObject& root) {
        Box(root, {1, 1});
        root.AddComponent<Rigidbody2D>();
      },
      "Template");

  EXPECT_EQ(first.attachedRigidbody(), &firstBody);
  EXPECT_EQ(built.GetComponent<Collider2D>()->attachedRigidbody(),
            built.GetComponent<Rigidbody2D>());
  EXPECT_EQ(arm.attachedRigidbody(), &parentBody);
  Ticks(10);
  EXPECT_NEAR(arm.bounds().center().y, parent.transform().position().y, 1e-4f)
      << "the arm falls with its parent";
  EXPECT_LT(parent.transform().position().y, -0.1f);

  // Disabling the body turns the arm into a static collider at once, without a tick in between;
  // enabling it attaches the arm again just as directly.
  parentBody.SetEnabled(false);
  EXPECT_EQ(arm.attachedRigidbody(), nullptr);
  EXPECT_TRUE(arm.isSimulated());
  // Taken after the body was disabled, so that the exact comparison below covers the still phase
  // alone.
  float height = child.transform().position().y;
  Ticks(10);
  EXPECT_EQ(child.transform().position().y, height) << "a static collider does not fall";
  parentBody.SetEnabled(true);
  EXPECT_EQ(arm.attachedRigidbody(), &parentBody);
}

TEST_F(PhysicsFixture, BadValuesThrowNamingTheValue) {
  Rigidbody2D& body = DynamicBox("Body", {0, 0}, {1, 1});
  auto& box = *body.GetComponent<BoxCollider2D>();
  auto& ball = body.gameObject().AddComponent<CircleCollider2D>();
  // `mentioned` is text the error message must contain, so that a failure in the game can be
  // traced to the value that caused it.
  struct BadCase {
    const char* name;
    std::function<void()> call;
    const char* mentioned;
  };
  const BadCase cases[] = {
      {"zero mass", [&] { body.SetMass(0.0f); }, "0"},
      {"negative mass", [&] { body.SetMass(-2.5f); }, "-2.5"},
      {"negative drag", [&] { body.SetDrag(-1.5f); }, "-1.5"},
      {"negative box size",
       [&] {
         // The width is valid and the height is not; the message has to name the bad one of the
         // two.
         box.SetSize({1, -3.25f});
       },
       "-3.25"},
      {"not a number radius", [&] { ball.SetRadius(std::nanf("")); }, "nan"},
      {"layer out of range", [&] { body.gameObject().SetLayer(40); }, "40"},
      {"matrix layer out of range", [&] { physics.SetLayerCollision(3, 32, false); }, "32"},
      {"negative query radius",
       [&] {
         physics.OverlapCircle({0, 0}, -0.75f);
       },
       "-0.75"},
      {"contact index", [] { Collision2D().GetContact(2); }, "2"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Catches the common base class, as the cases check the message and leave the exception type
    // open.
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << e.what();
    }
  }
}

namespace {

// `passesThrough` is the outcome expected after three ticks: the ball beyond the wall or still in
// front of it.
struct ContinuityCase {
  const char* name;
  bool gated;  // continuous beyond the ball's radius, else always discrete
  bool passesThrough;
};

}  // namespace

// A ball at 100 units/s covers 2 units a tick, ten times the wall's thickness: discrete contacts
// miss the wall, continuous collision in the fast ticks stops the ball in front of it.
TEST_F(PhysicsFixture, BodyContinuousBeyondADistanceDoesNotPassThroughAThinMovingWall) {
  physics.SetGravity({0, 0});
  const ContinuityCase cases[] = {
      {"continuous while fast", true, false},
      {"discrete", false, true},
  };
  float y = 0.0f;
  for (const ContinuityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The wall covers x from 3.0 to 3.2. A discrete ball stands at 2, then at 4, and never
    // overlaps it.
    Rigidbody2D& wall = DynamicBox(std::string("wall ") + c.name, {3.1f, y}, {0.2f, 4.0f});
    // Heavy enough that the ball hardly moves it, since the check compares the ball with the
    // wall's present position.
    wall.SetMass(1000.0f);
    Rigidbody2D& ball = DynamicBall(std::string("ball ") + c.name, {0, y}, 0.1f);
    if (c.gated)
      ball.SetContinuousCollisionBeyond(0.1f);
    ball.SetVelocity({100, 0});
    Ticks(3);
    EXPECT_EQ(ball.position().x > wall.position().x, c.passesThrough);
    // The next case runs 10 units higher, clear of this wall, which is 4 units high.
    y += 10.0f;
  }
}

// The choice is made for each tick from the travel that tick will bring: the velocity, this
// tick's forces and gravity.
TEST_F(PhysicsFixture, ContinuousCollisionFollowsEachTicksTravel) {
  Rigidbody2D& ball = DynamicBall("ball", {0, 10}, 0.1f);
  ball.SetGravityScale(0.0f);
  ball.SetContinuousCollisionBeyond(0.5f);
  EXPECT_FALSE(ball.isContinuousNow()) << "at rest";

  // 1500 / 50 = 30 units/s on mass 1, and 30 * 0.02 = 0.6, which is beyond the limit of 0.5.
  ball.AddForce({1500, 0});  // 30 units/s, 0.6 units in its first tick
  Ticks(1);
  EXPECT_TRUE(ball.isContinuousNow()) << "the launching tick already counts the force";

  ball.SetVelocity({20, 0});  // 0.4 units a tick
  Ticks(1);
  EXPECT_FALSE(ball.isContinuousNow()) << "slowed down";

  ball.SetGravityScale(1.0f);
  // 30 units/s downwards is again 0.6 units a tick, and gravity adds to it.
  ball.SetVelocity({0, -30});
  Ticks(1);
  EXPECT_TRUE(ball.isContinuousNow()) << "falling fast";

  // A distance of 0 switches the rule off; the plain flag then decides straight away, without
  // waiting for a tick.
  ball.SetContinuousCollisionBeyond(0.0f);
  EXPECT_FALSE(ball.isContinuousNow()) << "back to the plain flag, which is off";
  ball.SetContinuousCollision(true);
  EXPECT_TRUE(ball.isContinuousNow());
  EXPECT_THROW(ball.SetContinuousCollisionBeyond(-1.0f), std::invalid_argument);
}

// Box2D's continuous pass runs only in ticks where some body could pass through something: a
// resting box does not need it, a fast ball still meets a thin static wall.
TEST_F(PhysicsFixture, TheContinuousPassRunsOnlyInTicksWhereABodyCouldPassThroughSomething) {
  Floor();
  Rigidbody2D& box = DynamicBox("box", {0, 0.5f}, {1, 1});
  // The box starts at its resting height, so 30 ticks are enough for it to settle.
  Ticks(30);
  EXPECT_FALSE(physics.steppedContinuously()) << "the box rests";

  StaticBox("thin wall", {4, 5}, {0.1f, 4});
  // No continuous setting is made on this ball: against a static wall it has to be stopped without
  // one. Unhindered it would be at x = 6 after three ticks.
  Rigidbody2D& ball = DynamicBall("ball", {0, 5}, 0.1f);
  ball.SetGravityScale(0.0f);
  ball.SetVelocity({100, 0});
  Ticks(1);
  EXPECT_TRUE(physics.steppedContinuously());
  Ticks(2);
  EXPECT_LT(ball.position().x, 4.0f) << "stopped at the wall";
  // The continuous pass made for the ball must not disturb the resting box.
  EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
}
