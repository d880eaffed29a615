// Units: one jointed figure drawn from per-kind data (size, colours, headgear, what it holds);
// poses differ in the swing of the legs and the angle of the arm.
#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/art/BattleArt.h"
#include "assets/art/BattleDraw.h"

using draw::Canvas;
using draw::Hex;
using draw::Mix;
using draw::Rgb;
using draw::Scale;
using draw::Sphere;
using engine::Vector2;

namespace {

// Design size. The centre is right of the middle, which leaves 40 pixels in front for weapons and
// 32 behind.
constexpr float kWidth = 72.0f, kHeight = 64.0f, kCentreX = 40.0f;
constexpr float kFigure = 1.15f;  // design pixels to canvas pixels at a kind's scale 1
const Rgb kSteel = Hex(0xb7c0ca);
const Rgb kDark = Hex(0x22222a);
const Rgb kWood = Hex(0x8a5a30);

enum class Hat { Hair, Horns, Helmet, Hood, Mask, Bald };

// Where the figure's joints are in one frame, in design pixels (y down).
struct Body {
  float s;  // design pixels to canvas pixels
  Vector2 hip, shoulder, head, hand;
  float arm;  // 0 hangs down, 90 points forward (negative x), 180 up
  int frame;
  UnitPose pose;
  // Scaling goes through here for points, while radii and widths have to be multiplied by `s`
  // separately.
  Vector2 P(Vector2 v) const { return {v.x * s, v.y * s}; }
};

struct UnitLook;
using GearFn = void (*)(Canvas&, const Body&, const UnitLook&);

// What a unit holds, with the arm angles that suit it. The angles are degrees as in Body::arm, and
// the painter is called after the hand is drawn.
struct Gear {
  GearFn draw;
  float idleArm;
  // One angle per attack frame, indexed by the frame number, so the length must match the 3 that
  // FrameCount gives for an attack.
  float attackArm[3];
};

struct UnitLook {
  int id;
  const char* name;
  float scale;
  float girth;  // torso half width in design pixels
  // Besides the clothes, `legs` gives the belt and the outline in darker tones. `hat` also colours
  // beards and the face of the shield.
  Rgb skin, body, legs, hat;
  Hat head;
  const Gear* gear;
};

// A point `length` beyond the hand in the direction of the arm; a negative length goes back
// towards the shoulder. At 90 degrees a length of 14 is 14 pixels straight ahead. Gear placed with
// it turns with the arm.
Vector2 Along(const Body& b, float length) {
  float rad = b.arm * 3.14159265f / 180.0f;
  return {b.hand.x - std::sin(rad) * length, b.hand.y + std::cos(rad) * length};
}

void Axe(Canvas& c, const Body& b, const UnitLook&) {
  Vector2 end = Along(b, 14);
  c.Line(b.P(Along(b, -3)), b.P(end), 2.5f * b.s, kWood);
  Vector2 low = Along(b, 7);
  // The blade's corners all derive from points on the shaft, so it stays attached at any arm
  // angle.
  Vector2 edgeLow = draw::Turn(low, -70.0f, Along(b, 15));
  Vector2 edgeHigh = draw::Turn(end, -110.0f, Along(b, 23));
  c.Polygon({b.P(low), b.P(edgeLow), b.P(edgeHigh), b.P(end)},
            draw::Vertical(Hex(0xe8eef4), Hex(0x7d8794), 0, static_cast<float>(c.Height())));
}

void Club(Canvas& c, const Body& b, const UnitLook&) {
  c.Line(b.P(Along(b, -2)), b.P(Along(b, 9)), 3.0f * b.s, kWood);
  c.Line(b.P(Along(b, 9)), b.P(Along(b, 18)), 6.5f * b.s, Scale(kWood, 1.15f));
}

// Held upright whatever the arm angle: the staff follows the hand's position alone.
void Staff(Canvas& c, const Body& b, const UnitLook&) {
  Vector2 top{b.hand.x, b.hand.y - 18}, bottom{b.hand.x, b.hand.y + 12};
  c.Line(b.P(bottom), b.P(top), 2.0f * b.s, Hex(0xd9b56a));
  c.Rect((top.x - 4) * b.s, (top.y - 1.5f) * b.s, (top.x + 4) * b.s, (top.y + 1.5f) * b.s,
         Hex(0xe23b3b));
  c.Rect((top.x - 1.5f) * b.s, (top.y - 4) * b.s, (top.x + 1.5f) * b.s, (top.y + 4) * b.s,
         Hex(0xe23b3b));
  // The glint grows over the attack, with sizes 3, 4.5 and 6 for frames 0 to 2.
  if (b.pose == UnitPose::Attack)
    draw::Sparkle(c, top.x * b.s, (top.y - 6) * b.s, (3.0f + b.frame * 1.5f) * b.s, Hex(0x9effa0));
}

// Stays nearly level, so the thrust comes from the hand moving with the arm angles and not from
// turning the lance.
void Lance(Canvas& c, const Body& b, const UnitLook&) {
  Vector2 tip{b.hand.x - 26, b.hand.y - 2};
  c.Line(b.P({b.hand.x + 10, b.hand.y + 1}), b.P(tip), 2.5f * b.s, Hex(0xc9c9c9));
  c.Polygon({b.P({tip.x + 6, tip.y - 3}), b.P({tip.x - 5, tip.y}), b.P({tip.x + 6, tip.y + 3})},
            kSteel);
  c.Polygon({b.P({b.hand.x - 2, b.hand.y - 5}), b.P({b.hand.x - 2, b.hand.y + 5}),
             b.P({b.hand.x + 4, b.hand.y + 1})},
            Hex(0xc0a040));
}

void Shield(Canvas& c, const Body& b, const UnitLook& look) {
  Vector2 centre{b.hand.x - 2, b.hand.y - 4};
  c.Ellipse(centre.x * b.s, centre.y * b.s, 6 * b.s, 15 * b.s, Hex(0x8a8f96));
  c.Ellipse(centre.x * b.s, centre.y * b.s, 4.5f * b.s, 13 * b.s,
            Sphere(look.hat, (centre.x - 2) * b.s, (centre.y - 5) * b.s, 13 * b.s));
  c.Circle(centre.x * b.s, centre.y * b.s, 2 * b.s, Hex(0xe0c050));
}

void Shuriken(Canvas& c, const Body& b, const UnitLook&) {
  if (b.pose == UnitPose::Attack && b.frame == 2)
    return;  // just thrown
  Vector2 at = b.P(Along(b, 2));
  draw::Sparkle(c, at.x, at.y, 4.5f * b.s, kSteel);
}

void Bomb(Canvas& c, const Body& b, const UnitLook&) {
  Vector2 at = Along(b, 6);
  c.Circle(at.x * b.s, at.y * b.s, 7 * b.s,
           Sphere(Hex(0x30303a), (at.x - 1) * b.s, (at.y - 1) * b.s, 7 * b.s));
  c.Line(b.P({at.x + 3, at.y - 6}), b.P({at.x + 6, at.y - 10}), 1.2f * b.s, Hex(0xc9a36a));
  // The remainder makes the fuse flicker between 2.5 and 3.5 in any pose.
  draw::Sparkle(c, (at.x + 6) * b.s, (at.y - 11) * b.s, (2.5f + b.frame % 2) * b.s, Hex(0xffc030));
}

// Rests on the shoulder and ignores the hand, so the arm angles do not aim it.
void Cannon(Canvas& c, const Body& b, const UnitLook&) {
  Vector2 back{b.shoulder.x + 8, b.shoulder.y + 2}, muzzle{b.shoulder.x - 16, b.shoulder.y - 2};
  c.Line(b.P(back), b.P(muzzle), 7 * b.s,
         draw::Vertical(Hex(0x5a5f68), kDark, (muzzle.y - 4) * b.s, (muzzle.y + 4) * b.s));
  c.Circle(muzzle.x * b.s, muzzle.y * b.s, 4 * b.s, Hex(0x2a2d33));
  // The flash belongs to the middle attack frame, so a change in the number or order of frames has
  // to consider it.
  if (b.pose == UnitPose::Attack && b.frame == 1)
    draw::Sparkle(c, (muzzle.x - 5) * b.s, muzzle.y * b.s, 6 * b.s, Hex(0xffb030));
}

void Fists(Canvas& c, const Body& b, const UnitLook& look) {
  c.Circle(b.hand.x * b.s, b.hand.y * b.s, 3.5f * b.s, Scale(look.skin, 0.9f));
}

// An angle above 180 puts the hand behind the shoulder, so 200, 120, 55 is a swing from behind the
// head down to the front.
const Gear kAxe{Axe, 30, {200, 120, 55}};
const Gear kClub{Club, 25, {190, 110, 50}};
const Gear kStaff{Staff, 60, {120, 150, 170}};
const Gear kLance{Lance, 75, {30, 70, 100}};
const Gear kShield{Shield, 80, {80, 95, 100}};
const Gear kShuriken{Shuriken, 35, {170, 120, 80}};
const Gear kBomb{Bomb, 165, {180, 150, 110}};
const Gear kCannon{Cannon, 70, {70, 70, 75}};
const Gear kFists{Fists, 30, {150, 100, 70}};

// UnitIds returns the ids in this order, and UnitFrames builds sprite names from `name`. Columns
// after the name are scale, girth, skin, body, legs and hat colours, headgear and gear; rows can
// share gear, as barbarian and goblin do.
const UnitLook kUnits[] = {
    {1, "barbarian", 1.0f, 8, Hex(0xe8b48a), Hex(0x8b5a2b), Hex(0x5a3a1e), Hex(0xd06a20),
     Hat::Horns, &kAxe},
    {2, "cannon", 1.0f, 8, Hex(0xe8b48a), Hex(0x3d5a8a), Hex(0x2c3446), Hex(0x3b2a1a), Hat::Hair,
     &kCannon},
    {3, "giant", 1.5f, 11, Hex(0xd99a70), Hex(0x6b7a3a), Hex(0x4a3a28), Hex(0x5a3a1e), Hat::Bald,
     &kClub},
    {4, "healer", 1.0f, 8, Hex(0xf0c8a0), Hex(0xf2f2f2), Hex(0xd8d8e0), Hex(0xf8f8ff), Hat::Hood,
     &kStaff},
    {5, "blocker", 1.05f, 9, Hex(0xe8b48a), Hex(0x7a8a9a), Hex(0x3c4450), Hex(0x2e62c8),
     Hat::Helmet, &kShield},
    {6, "knight", 1.1f, 9, Hex(0xe8b48a), Hex(0xb9c3ce), Hex(0x7d8794), Hex(0xc8d0da), Hat::Helmet,
     &kLance},
    {7, "yeti", 1.35f, 12, Hex(0xc8e4f0), Hex(0xeef4f8), Hex(0xd8e4ec), Hex(0xf4f8fc), Hat::Hair,
     &kFists},
    {8, "heracles", 1.2f, 10, Hex(0xd9a070), Hex(0xc8a040), Hex(0x8a5a30), Hex(0xb07a30), Hat::Hair,
     &kClub},
    {9, "ninja", 0.85f, 7, Hex(0xe8b48a), Hex(0x262a3a), Hex(0x1c1f2c), Hex(0x1a1c28), Hat::Mask,
     &kShuriken},
    {10, "goblin", 0.8f, 7, Hex(0x7cbf4a), Hex(0x7a5a3a), Hex(0x4a3a28), Hex(0x3a2a1a), Hat::Bald,
     &kAxe},
    {11, "bomber", 0.95f, 9, Hex(0xe8b48a), Hex(0xd87a20), Hex(0x4a3a28), Hex(0x2a2a30), Hat::Hair,
     &kBomb},
};

void DrawHead(Canvas& c, const Body& b, const UnitLook& look) {
  Vector2 h = b.head;
  float s = b.s;
  c.Circle(h.x * s, h.y * s, 7 * s, Sphere(look.skin, (h.x - 2) * s, (h.y - 2) * s, 8 * s));
  switch (look.head) {
    case Hat::Hair:
      c.Ellipse((h.x + 2) * s, (h.y - 4) * s, 7 * s, 4 * s, look.hat);
      c.Ellipse((h.x + 5) * s, (h.y - 1) * s, 3 * s, 5 * s, look.hat);
      break;
    case Hat::Horns:
      c.Ellipse(h.x * s, (h.y - 3) * s, 7.5f * s, 5 * s,
                Sphere(Hex(0x8a8f96), (h.x - 2) * s, (h.y - 6) * s, 7 * s));
      c.Polygon({b.P({h.x - 6, h.y - 5}), b.P({h.x - 11, h.y - 13}), b.P({h.x - 3, h.y - 7})},
                Hex(0xf0e6c8));
      c.Polygon({b.P({h.x + 6, h.y - 5}), b.P({h.x + 10, h.y - 13}), b.P({h.x + 3, h.y - 7})},
                Hex(0xf0e6c8));
      // With horns, the hat colour is used for the beard, as the helmet has its own grey.
      c.Ellipse((h.x - 1) * s, (h.y + 6) * s, 5 * s, 4 * s, look.hat);
      break;
    case Hat::Helmet:
      c.Circle(h.x * s, h.y * s, 7.5f * s, Sphere(look.hat, (h.x - 2) * s, (h.y - 3) * s, 8 * s));
      c.Rect((h.x - 7) * s, (h.y - 1) * s, (h.x - 1) * s, (h.y + 0.8f) * s, kDark);
      c.Ellipse((h.x + 3) * s, (h.y - 9) * s, 5 * s, 2.5f * s, Hex(0xd8332b));
      break;
    case Hat::Hood:
      c.Ellipse((h.x + 2) * s, (h.y - 1) * s, 8 * s, 8.5f * s, Scale(look.hat, 0.92f));
      // The hood has just covered the head, so the face is painted again, shifted forward.
      c.Ellipse((h.x - 2.5f) * s, (h.y + 0.5f) * s, 5 * s, 5.5f * s,
                Sphere(look.skin, (h.x - 4) * s, (h.y - 1) * s, 6 * s));
      c.Line(b.P({h.x + 3, h.y - 7}), b.P({h.x + 4, h.y + 6}), 1.2f * s, Scale(look.hat, 0.7f));
      break;
    case Hat::Mask:
      c.Circle(h.x * s, h.y * s, 7.2f * s, look.hat);
      c.Rect((h.x - 7) * s, (h.y - 2) * s, (h.x - 1) * s, (h.y + 1) * s, look.skin);
      c.Rect((h.x - 7) * s, (h.y - 5) * s, (h.x + 7) * s, (h.y - 3.5f) * s, Hex(0xd8332b));
      // The band's loose end drops two pixels on odd frames, which makes it flutter.
      c.Line(b.P({h.x + 6, h.y - 4}), b.P({h.x + 13, h.y - 1 + b.frame % 2 * 2}), 1.5f * s,
             Hex(0xd8332b));
      break;
    case Hat::Bald:
      c.Ellipse((h.x + 1) * s, (h.y + 5) * s, 5 * s, 3 * s, look.hat);
      break;
  }
  // The eye comes after the headgear so that nothing covers it, and on the mask it lands inside
  // the strip of bare skin. A helmet already has its dark slit.
  if (look.head != Hat::Helmet)
    c.Rect((h.x - 5) * s, (h.y - 1) * s, (h.x - 3.5f) * s, (h.y + 0.8f) * s, kDark);
}

void DrawLimb(Canvas& c, const Body& b, Vector2 from, Vector2 to, float width, Rgb colour) {
  c.Line(b.P(from), b.P(to), width * b.s, colour);
}

// The leg is 13 design pixels long and `swing` is in degrees, positive towards negative x, the way
// the unit faces. At 0 the foot is straight below the hip.
Vector2 Foot(Vector2 hip, float swing) {
  float rad = swing * 3.14159265f / 180.0f;
  return {hip.x - std::sin(rad) * 13.0f, hip.y + std::cos(rad) * 13.0f};
}

// Computes the joints of one frame before anything is drawn. Hip, shoulder and head share the same
// bob, so the upper body moves as one piece, and y points down, so a bob of 1 lowers it.
Body Pose(const UnitLook& look, UnitPose pose, int frame) {
  float bob = 0.0f, arm = look.gear->idleArm;
  if (pose == UnitPose::Idle)
    bob = static_cast<float>(frame);
  if (pose == UnitPose::Walk) {
    // Frames 0 to 3 give 0, 1, 0, 1: the body sinks when the legs are widest apart.
    bob = std::fabs(std::sin(frame * 3.14159265f / 2.0f));
    arm += 18.0f * std::cos(frame * 3.14159265f / 2.0f);  // arms swing against the legs
  }
  if (pose == UnitPose::Attack)
    arm = look.gear->attackArm[frame];
  // The values follow the order of Body's fields. The hand stays empty here because it is measured
  // from the finished shoulder.
  Body b{look.scale * kFigure,
         {kCentreX, 49 + bob},
         {kCentreX - 1, 34 + bob},
         {kCentreX - 2, 24 + bob},
         {},
         arm,
         frame,
         pose};
  float rad = arm * 3.14159265f / 180.0f;
  // The arm is 11 pixels long. With the shoulder at (39, 34), 90 degrees puts the hand at (28, 34)
  // and 0 degrees at (39, 45).
  b.hand = {b.shoulder.x - std::sin(rad) * 11.0f, b.shoulder.y + std::cos(rad) * 11.0f};
  return b;
}

// Paints from back to front: the far arm and legs, torso, belt, head, near arm, hand, then gear.
// Later parts cover earlier ones, so the order carries the depth.
engine::Sprite DrawUnit(const UnitLook& look, UnitPose pose, int frame, const std::string& name) {
  // Each kind gets a canvas of its own size: 83 x 74 at scale 1 and 124 x 110 for the giant at
  // 1.5.
  Canvas c(static_cast<int>(std::lround(kWidth * look.scale * kFigure)),
           static_cast<int>(std::lround(kHeight * look.scale * kFigure)));
  Body b = Pose(look, pose, frame);
  float swing = pose == UnitPose::Walk ? 28.0f * std::sin(frame * 3.14159265f / 2.0f) : 0.0f;
  // Opens the legs in opposite directions even when standing, and wider for an attack stance.
  float spread = pose == UnitPose::Attack ? 14.0f : 6.0f;
  Vector2 backShoulder{b.shoulder.x + 5, b.shoulder.y};
  // Positive means backwards here, while a larger arm angle brings the near hand forwards, so the
  // two arms move in opposite directions.
  float backSwing = pose == UnitPose::Walk ? 5.0f * std::cos(frame * 3.14159265f / 2.0f) : 0.0f;
  DrawLimb(c, b, backShoulder, {backShoulder.x + 3 + backSwing, backShoulder.y + 11}, 4.0f,
           Scale(look.body, 0.7f));
  // The far leg takes the negated swing and a darker tone, which sets it apart from the near one.
  DrawLimb(c, b, b.hip, Foot(b.hip, -swing - spread), 5.0f, Scale(look.legs, 0.75f));
  DrawLimb(c, b, b.hip, Foot(b.hip, swing + spread), 5.0f, look.legs);
  float g = look.girth;
  c.Ellipse(kCentreX * b.s, (b.hip.y - 8) * b.s, g * b.s, 11 * b.s,
            Sphere(look.body, (kCentreX - 3) * b.s, (b.hip.y - 12) * b.s, 12 * b.s));
  if (look.id == 4) {  // the healer's cross
    c.Rect((kCentreX - 4) * b.s, (b.hip.y - 10) * b.s, (kCentreX + 2) * b.s, (b.hip.y - 8) * b.s,
           Hex(0xe23b3b));
    c.Rect((kCentreX - 2) * b.s, (b.hip.y - 12) * b.s, kCentreX * b.s, (b.hip.y - 6) * b.s,
           Hex(0xe23b3b));
  }
  c.Rect((kCentreX - g) * b.s, (b.hip.y - 2) * b.s, (kCentreX + g) * b.s, (b.hip.y + 0.5f) * b.s,
         Scale(look.legs, 0.6f));
  DrawHead(c, b, look);
  DrawLimb(c, b, b.shoulder, b.hand, 4.0f, look.body);
  c.Circle(b.hand.x * b.s, b.hand.y * b.s, 2.2f * b.s, look.skin);
  look.gear->draw(c, b, look);
  // Last, so that the line runs around figure and gear together.
  c.Outline(Scale(look.legs, 0.3f));
  // A fraction of the design width, so it holds at any scale and the unit turns and stands about
  // its body, not the middle of the canvas.
  return c.ToSprite(name, BattleArt::PIXELS_PER_UNIT, {kCentreX / kWidth, 0.0f});
}

// The attack count is tied to Gear::attackArm, which Pose indexes by frame. Walk's 4 frames make
// one full cycle, as its sines advance a quarter turn per frame.
int FrameCount(UnitPose pose) {
  return pose == UnitPose::Walk ? 4 : pose == UnitPose::Attack ? 3 : 2;
}

const char* PoseName(UnitPose pose) {
  return pose == UnitPose::Walk ? "walk" : pose == UnitPose::Attack ? "attack" : "idle";
}

}  // namespace

// The search comes before any drawing, and an id that matches no row falls out of the loop to the
// throw.
std::vector<engine::Sprite> BattleArt::UnitFrames(int unitId, UnitPose pose) {
  for (const UnitLook& look : kUnits) {
    if (look.id != unitId)
      continue;
    std::vector<engine::Sprite> frames;
    for (int i = 0; i < FrameCount(pose); ++i)
      frames.push_back(DrawUnit(
          look, pose, i,
          std::string("unit_") + look.name + "_" + PoseName(pose) + "_" + std::to_string(i)));
    return frames;
  }
  throw std::invalid_argument("unit id " + std::to_string(unitId));
}

std::vector<int> BattleArt::UnitIds() {
  return draw::IdsOf(kUnits);
}
