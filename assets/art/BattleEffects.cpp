// Carriers, the catapult, projectiles, effect frames and the poison gas.
#include <cmath>
#include <string>

#include "assets/art/BattleArt.h"
#include "assets/art/BattleDraw.h"

using draw::Canvas;
using draw::Hex;
using draw::Mix;
using draw::Noise;
using draw::Rgb;
using draw::Scale;
using draw::Sphere;
using engine::Sprite;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
const Rgb kWhite{1.0f, 1.0f, 1.0f};
const Rgb kDark = Hex(0x22222a);
const Rgb kWood = Hex(0x9a6a3a);
const Rgb kSteel = Hex(0xb7c0ca);

// The outline goes on last so that it surrounds the finished shape. Pivots are fractions with y
// counted up from the bottom edge, whereas canvas y runs down from the top. Effect frames and the
// gas skip this helper and stay without an outline.
Sprite Finish(Canvas& c, const std::string& name, Vector2 pivot, bool outline = true) {
  if (outline)
    c.Outline(kDark);
  return c.ToSprite(name, BattleArt::PIXELS_PER_UNIT, pivot);
}

// Canvas y points down, so growing angles turn clockwise on the picture.
Vector2 Polar(Vector2 centre, float radius, float angle) {
  return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
}

// Spikes around a circle: `count` triangles from radius `inner` to `outer`.
void Spikes(Canvas& c, Vector2 centre, float inner, float outer, int count, float width,
            Rgb colour) {
  for (int i = 0; i < count; ++i) {
    // `width` is half a spike's base, in radians. With 14 spikes the step is about 0.45, so a
    // width of 0.16 leaves gaps between them.
    float a = 2 * kPi * i / count;
    c.Polygon(
        {Polar(centre, inner, a - width), Polar(centre, outer, a), Polar(centre, inner, a + width)},
        colour);
  }
}

}  // namespace

Sprite BattleArt::Carrier(CarrierKind kind) {
  if (kind == CarrierKind::Cloud) {
    Canvas c(104, 56);
    for (int i = 0; i < 3; ++i)  // the curling tail behind the cloud
      c.Circle(80.0f + i * 8, 34.0f - i * 4, 7.0f - i * 1.5f, Hex(0xf2d27a));
    // Drawn after the tail so that the cloud covers the place where the tail begins.
    draw::Puffs(c, 44, 30, 38, 20, 9, Hex(0xfff6d8), Hex(0xe2b44a), 1.0f, 17);
    c.Ellipse(44, 42, 30, 6, Hex(0xe2b44a), 0.8f);
    // 0.42 of 104 pixels is about 44, the centre of the puffs, so the tail does not shift the
    // carrier's position.
    return Finish(c, "carrier_cloud", {0.42f, 0.5f});
  }
  Canvas c(80, 80);
  Vector2 centre{40, 40};
  Spikes(c, centre, 22, 38, 14, 0.16f, Hex(0x7a5a2a));
  // Shorter and narrower than the first set, so a dark rim and dark tips remain around each light
  // spike.
  Spikes(c, centre, 20, 31, 14, 0.12f, Hex(0xc8b070));
  // Radius 25 reaches past both inner radii, 22 and 20, and hides the bases of the spikes.
  c.Circle(40, 40, 25, Sphere(Hex(0x4a7a2a), 34, 33, 26));
  for (int i = 0; i < 10; ++i)
    c.Circle(22 + 36 * Noise(i, 0, 5), 22 + 36 * Noise(i, 1, 5), 2.0f, Hex(0x6aa03a));
  return Finish(c, "carrier_thorn", {0.5f, 0.5f});
}

// Body and arm must agree on the axle. It lies at (70, 22) on the body, which is 10 pixels left of
// and 90 above that sprite's pivot, or about 0.16 and 1.41 world units. The arm's pivot is its own
// pixel (136, 16), so moving either point means moving the attachment as well.
CatapultArt BattleArt::Catapult() {
  Canvas body(160, 112);
  Rgb wood = kWood, dark = Scale(kWood, 0.65f);
  body.Line({70, 22}, {34, 92}, 8, dark);
  body.Line({70, 22}, {110, 92}, 8, wood);
  body.Rect(16, 84, 144, 96, draw::Vertical(Scale(wood, 1.15f), dark, 84, 96));
  for (float x : {36.0f, 124.0f}) {
    body.Circle(x, 98, 13, Hex(0x5b3716));
    body.Circle(x, 98, 9, Hex(0x8a5a30));
    // Each line is a full diameter, so four of them at 45 degree steps make eight spokes.
    for (int i = 0; i < 4; ++i)
      body.Line(Polar({x, 98}, 9, i * kPi / 4), Polar({x, 98}, 9, i * kPi / 4 + kPi), 2,
                Hex(0x5b3716));
    body.Circle(x, 98, 3, kSteel);
  }
  body.Circle(70, 22, 6, Sphere(kSteel, 68, 20, 6));
  // Uses the dark wood tone, like the far leg.
  body.Polygon({{120, 84}, {138, 60}, {146, 60}, {132, 84}}, dark);  // the arm's stop
  Canvas arm(144, 32);
  arm.Line({10, 18}, {136, 16}, 7, draw::Vertical(Scale(wood, 1.2f), dark, 12, 22));
  arm.Ellipse(14, 14, 13, 9, Hex(0x5b3716));
  arm.Ellipse(14, 11, 10, 5, Hex(0x3a2614));
  arm.Circle(136, 16, 5, Sphere(kSteel, 134, 14, 5));
  // The body's pivot is at the bottom centre: the wheels end at row 111 of 112, so it stands on
  // the ground.
  return {Finish(body, "catapult_body", {0.5f, 0.0f}),
          Finish(arm, "catapult_arm", {136.0f / 144.0f, 0.5f})};
}

Sprite BattleArt::Projectile(ProjectileKind kind) {
  switch (kind) {
    case ProjectileKind::CannonBall: {
      Canvas c(24, 24);
      c.Circle(12, 12, 10, Sphere(Hex(0x3a3d44), 12, 12, 10));
      return Finish(c, "projectile_cannon_ball", {0.5f, 0.5f});
    }
    case ProjectileKind::Arrow: {
      Canvas c(40, 12);
      c.Line({4, 6}, {32, 6}, 2, kWood);
      c.Polygon({{30, 2}, {38, 6}, {30, 10}}, kSteel);
      c.Polygon({{2, 2}, {10, 5}, {10, 7}, {2, 10}, {5, 6}}, Hex(0xd8332b));
      return Finish(c, "projectile_arrow", {0.5f, 0.5f});
    }
    case ProjectileKind::Rocket: {
      Canvas c(48, 18);
      // The flame goes first, and the hull, starting at x 10, covers its front end.
      c.Ellipse(6, 9, 6, 3, Hex(0xffb030));
      c.Rect(10, 5, 36, 13, draw::Vertical(Hex(0xe8e8e8), Hex(0x8a8f96), 5, 13));
      c.Polygon({{36, 5}, {46, 9}, {36, 13}}, Hex(0xd8332b));
      c.Polygon({{10, 5}, {16, 5}, {10, 1}}, Hex(0xd8332b));
      c.Polygon({{10, 13}, {16, 13}, {10, 17}}, Hex(0xd8332b));
      return Finish(c, "projectile_rocket", {0.5f, 0.5f});
    }
    case ProjectileKind::Shuriken: {
      Canvas c(24, 24);
      draw::Sparkle(c, 12, 12, 11, kSteel);
      // The glint's white core has a radius of about 2.4, so this dark hole leaves a thin bright
      // rim.
      c.Circle(12, 12, 2, kDark);
      return Finish(c, "projectile_shuriken", {0.5f, 0.5f});
    }
    case ProjectileKind::MudBall: {
      Canvas c(24, 24);
      // The five lumps share one shading centre and radius, so they read as a single uneven ball.
      for (int i = 0; i < 5; ++i)
        c.Circle(12 + 6 * (Noise(i, 0, 7) - 0.5f), 12 + 6 * (Noise(i, 1, 7) - 0.5f), 6,
                 Sphere(Hex(0x6a4a2b), 10, 10, 10));
      return Finish(c, "projectile_mud_ball", {0.5f, 0.5f});
    }
    // Leaves the switch for the drawing below it, which therefore also serves as the result for a
    // value without a case.
    case ProjectileKind::IronBall:
      break;
  }
  Canvas c(48, 48);
  c.Circle(24, 24, 22, Sphere(Hex(0x5c636d), 24, 24, 22));
  c.Rect(2, 22, 46, 26, Scale(Hex(0x5c636d), 0.7f), 0.8f);
  for (int i = 0; i < 5; ++i)
    c.Circle(8.0f + i * 8, 24, 1.5f, kSteel);
  return Finish(c, "projectile_iron_ball", {0.5f, 0.5f});
}

namespace {

// The painters below place things by literal pixel positions and by kMid, half of this size, so
// changing it means changing them too.
constexpr int kEffectPixels = 64;
const Vector2 kMid{32, 32};

void Spark(Canvas& c, float t) {
  for (int i = 0; i < 8; ++i) {
    // The 0.3 offset keeps the eight rays off the four tips of the glint drawn in the middle.
    float a = 2 * kPi * i / 8 + 0.3f;
    // Rays run from radius 4 to 10 at the start and 24 to 32 at the end, so they just reach the
    // canvas edge.
    c.Line(Polar(kMid, 4 + 20 * t, a), Polar(kMid, 10 + 22 * t, a), 3 - 2 * t, Hex(0xfff0a0),
           1 - t * 0.7f);
  }
  draw::Sparkle(c, 32, 32, 14 * (1 - t) + 2, kWhite, 1 - t);
}

// Fixed brown and grey; the debris of a particular material comes from BlockDebris, which uses the
// same rubble.
void Debris(Canvas& c, float t) {
  draw::Rubble(c, t, Hex(0x9a7a5a), Hex(0x6a6a6a));
}

void Explosion(Canvas& c, float t) {
  Rgb hot = Mix(Hex(0xfff2a0), Hex(0xff7a20), std::min(1.0f, t * 2));
  Rgb smoke = Mix(Hex(0xc04010), Hex(0x4a4448), t);
  // Squaring t delays the smoke: at t 0.4 the light side is just 16 percent smoke.
  draw::Puffs(c, 32, 32, 12 + 18 * t, 12 + 18 * t, 8, Mix(hot, smoke, t * t), smoke, 1 - t * 0.6f,
              41);
  // The flash's alpha falls to 0 at t 0.5, and the test keeps it from going negative. Of the six
  // frames, the first three show it.
  if (t < 0.5f)
    c.Circle(32, 32, 10 * (1 - t), kWhite, 1 - t * 2);
}

void Heal(Canvas& c, float t) {
  for (int i = 0; i < 4; ++i) {
    float x = 14 + 36 * Noise(i, 0, 51), y = 52 - 36 * t - 10 * Noise(i, 1, 51);
    float r = 3 + 2 * Noise(i, 2, 51);
    c.Rect(x - r, y - 1.2f, x + r, y + 1.2f, Hex(0x7cf07a), 1 - t * 0.6f);
    c.Rect(x - 1.2f, y - r, x + 1.2f, y + r, Hex(0x7cf07a), 1 - t * 0.6f);
  }
  // The sine makes the glint swell and shrink: about 5, 7.6, 7.6 and 5 pixels over the four
  // frames.
  draw::Sparkle(c, 32, 40 - 20 * t, 5 + 3 * std::sin(t * kPi), Hex(0xd8ffd0), 1 - t * 0.5f);
}

void Soul(Canvas& c, float t) {
  // The sway is 0 in the first and last frames and about 3.5 pixels right, then left, in the two
  // between.
  float y = 44 - 24 * t, alpha = 0.9f - 0.6f * t, sway = 4 * std::sin(t * 2 * kPi);
  c.Polygon({{22, y}, {42, y}, {34 + sway, y + 18}, {30 + sway, y + 14}, {26 + sway, y + 18}},
            kWhite, alpha);
  c.Circle(32, y, 10, kWhite, alpha);
  c.Circle(28, y - 1, 1.6f, kDark, alpha);
  c.Circle(35, y - 1, 1.6f, kDark, alpha);
}

void LockOn(Canvas& c, float t) {
  float r = 18 + 6 * t;
  const Rgb red = Hex(0xff3030);
  // Dots stand 7.5 degrees apart, and leaving out every fourth gives twelve groups of three. At t
  // 1 the ring's radius is 24 and the cross lines end at 30, still inside the canvas.
  for (int i = 0; i < 48; ++i)  // a ring of dots
    if (i % 4 != 0)
      c.Circle(32 + std::cos(i * kPi / 24) * r, 32 + std::sin(i * kPi / 24) * r, 1.5f, red);
  c.Line({32, 32 - r - 6}, {32, 32 - r + 8}, 2, red);
  c.Line({32, 32 + r - 8}, {32, 32 + r + 6}, 2, red);
  c.Line({32 - r - 6, 32}, {32 - r + 8, 32}, 2, red);
  c.Line({32 + r - 8, 32}, {32 + r + 6, 32}, 2, red);
}

struct EffectLook {
  EffectKind kind;
  const char* name;
  // Must be at least 2, because Effect divides by one less than this to get t.
  int frames;
  void (*draw)(Canvas&, float t);  // t from 0 at the first frame to 1 at the last
};

const EffectLook kEffects[] = {
    {EffectKind::HitSpark, "hit_spark", 4, Spark},
    {EffectKind::Debris, "debris", 5, Debris},
    {EffectKind::Explosion, "explosion", 6, Explosion},
    {EffectKind::HealSparkle, "heal", 4, Heal},
    {EffectKind::Soul, "soul", 4, Soul},
    {EffectKind::LockOn, "lock_on", 2, LockOn},
};

}  // namespace

// Unlike Block and UnitFrames, this does not throw: a kind without a row in the table gives an
// empty list.
std::vector<Sprite> BattleArt::Effect(EffectKind kind) {
  std::vector<Sprite> frames;
  for (const EffectLook& look : kEffects) {
    if (look.kind != kind)
      continue;
    for (int i = 0; i < look.frames; ++i) {
      Canvas c(kEffectPixels, kEffectPixels);
      look.draw(c, static_cast<float>(i) / (look.frames - 1));
      frames.push_back(c.ToSprite(std::string("effect_") + look.name + "_" + std::to_string(i),
                                  PIXELS_PER_UNIT, {0.5f, 0.5f}));
    }
  }
  return frames;
}

Sprite BattleArt::Gas() {
  Canvas c(64, 136);
  // Clusters are centred at rows 118, 88, 58 and 28. They are 30 apart with a vertical radius of
  // 18, so they overlap into one column, and a separate seed for each keeps it from looking
  // repeated.
  for (int i = 0; i < 4; ++i)
    draw::Puffs(c, 32, 118.0f - i * 30, 28, 18, 6, Hex(0xb07ad8), Hex(0x5aa040), 0.5f, 61 + i);
  return c.ToSprite("gas_poison", PIXELS_PER_UNIT, {0.5f, 0.0f});
}

Sprite BattleArt::TrackDot() {
  Canvas c(14, 14);
  c.Circle(7, 7, 5, kWhite);
  return Finish(c, "track_dot", {0.5f, 0.5f});
}
