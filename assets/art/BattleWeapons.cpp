// Weapon blocks (a housing with the kind's device; turrets with a separate turning nose) and
// the crystals.
#include <algorithm>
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

// Positions written with N follow the block size, but bare numbers such as a radius of 10 or a
// margin of 12 are fixed pixels, so a new BLOCK_PIXELS would shift the parts without resizing
// them.
constexpr float N = BattleArt::BLOCK_PIXELS;
const Rgb kIron = Hex(0x3d434b);
const Rgb kSteel = Hex(0xaab4bf);
const Rgb kBlack = Hex(0x1b1b20);
const Rgb kWhite{1.0f, 1.0f, 1.0f};

void Mount(Canvas& c) {
  c.Ellipse(N / 2, N * 0.42f, 15.0f, 13.0f, Sphere(kIron, N / 2, N * 0.38f, 15.0f));
}

void CannonBase(Canvas& c) {
  Mount(c);
  c.Circle(N / 2, N * 0.7f, 10.0f, Hex(0x6b4a2a));
  // Six spokes, 60 degrees apart, each made by turning the point 9 pixels right of the hub. The
  // round line end adds 1 pixel, so a spoke just reaches the rim at radius 10.
  for (int i = 0; i < 6; ++i)
    c.Line({N / 2, N * 0.7f}, draw::Turn({N / 2, N * 0.7f}, i * 60.0f, {N / 2 + 9, N * 0.7f}), 2,
           Hex(0x3a2614));
  // Drawn last to hide the crossing of the spokes.
  c.Circle(N / 2, N * 0.7f, 3.0f, kIron);
}

void BowgunBase(Canvas& c) {
  const Rgb post = Hex(0x5b3716);
  c.Rect(N / 2 - 4, N * 0.4f, N / 2 + 4, N - 12, post);
  c.Line({N / 2, N * 0.45f}, {N / 2 - 12, N * 0.22f}, 5, post);
  c.Line({N / 2, N * 0.45f}, {N / 2 + 12, N * 0.22f}, 5, post);
  c.Circle(N / 2, N * 0.42f, 4, Sphere(kSteel, N / 2 - 1, N * 0.4f, 4));
  c.Line({14, N - 12}, {N - 14, N - 12}, 4, Hex(0x5b3716));
}

void HedgehogBase(Canvas& c) {
  const Vector2 centre{N / 2, N / 2};
  // d is 0 at the block's centre and 1 at its edge, measured along the larger axis so that all
  // four sides shade alike. The spikes start to whiten at d = 0.55 and are fully white at 0.95,
  // since 0.4 * 2.5 = 1.
  const draw::Fill spike(draw::Shader([](float x, float y) {
    float d = std::max(std::fabs(x - N / 2), std::fabs(y - N / 2)) / (N / 2);
    return Mix(Hex(0x5a6068), kWhite, std::clamp((d - 0.55f) * 2.5f, 0.0f, 1.0f));
  }));
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < 3; ++i) {
      // Each side has spikes at x = 14, 32 and 50, described along the top edge and then turned
      // about the centre in steps of 90 degrees.
      float x = 14.0f + i * 18.0f;
      float turn = side * 90.0f;
      c.Polygon({draw::Turn(centre, turn, {x - 7, 16}), draw::Turn(centre, turn, {x, 1}),
                 draw::Turn(centre, turn, {x + 7, 16})},
                spike);
    }
  // Painted after the spikes: their feet reach 16 pixels in and the plate starts at 10, so it
  // covers the joins.
  c.Rect(10, 10, N - 10, N - 10, draw::Grainy(Hex(0x4a3b2c), 0.15f, 7));
  draw::Bevel(c, 1, 0.25f);
  // The second argument of Noise separates x from y, and the fixed seed 9 puts the studs in the
  // same places on every run. x stays in 17..47 and y in 19..47.
  for (int i = 0; i < 9; ++i) {
    float x = 17 + 30 * draw::Noise(i, 0, 9), y = 19 + 28 * draw::Noise(i, 1, 9);
    c.Polygon({{x - 3, y + 3}, {x, y - 6}, {x + 3, y + 3}}, kSteel);
  }
  // WeaponBlock gives this kind no housing, so the outline is made here, once spikes and plate
  // form the whole silhouette.
  c.Outline(kBlack);
}

void IronTrapBase(Canvas& c) {
  // Stripes are 6 pixels wide and advance by 6, so neighbours touch and the colours alternate
  // without gaps. Each slants 8 pixels to the left on its way down.
  for (int i = 0; i < 8; ++i)
    c.Polygon({{8.0f + i * 6.0f, N - 14},
               {14.0f + i * 6.0f, N - 14},
               {6.0f + i * 6.0f, N - 7},
               {0.0f + i * 6.0f, N - 7}},
              i % 2 ? kBlack : Hex(0xf2c230));
  c.Ellipse(N / 2, N * 0.42f, 22.0f, 16.0f, kSteel);
  c.Ellipse(N / 2, N * 0.42f, 17.0f, 11.0f, Hex(0x4a3b2c));
  // Seven pairs of teeth, 5 pixels apart. The tips stop 2 pixels short of the centre line on both
  // sides, which leaves the jaws open by 4 pixels.
  for (int i = 0; i < 7; ++i) {
    float x = N / 2 - 15 + i * 5.0f;
    c.Polygon({{x - 2, N * 0.42f - 10}, {x + 2, N * 0.42f - 10}, {x, N * 0.42f - 2}}, kWhite);
    c.Polygon({{x - 2, N * 0.42f + 10}, {x + 2, N * 0.42f + 10}, {x, N * 0.42f + 2}}, kWhite);
  }
}

void RocketBase(Canvas& c) {
  c.Rect(12, 16, N - 12, N * 0.62f, Hex(0x3f4a22));
  for (int i = 0; i < 3; ++i)
    c.Circle(22.0f + i * 10, 29, 4, Hex(0x1b1b20));
  c.Circle(N - 18, N * 0.4f, 5, Sphere(kSteel, N - 19, N * 0.38f, 5));
  // Here the step is 10 for a stripe 6 wide, so 4 pixels of whatever lies below show between the
  // stripes.
  for (int i = 0; i < 5; ++i)
    c.Polygon({{10.0f + i * 10, N - 16},
               {16.0f + i * 10, N - 16},
               {12.0f + i * 10, N - 9},
               {6.0f + i * 10, N - 9}},
              Hex(0xf2c230));
}

void MudBase(Canvas& c) {
  const Rgb mud = Hex(0x6a4a2b);
  c.Polygon({{12, 14}, {N - 12, 14}, {N - 18, N - 12}, {18, N - 12}}, Hex(0x8a8f96));
  c.Rect(12, 14, N - 12, 18, kSteel);
  c.Ellipse(N / 2, 15, 19, 6, Sphere(mud, N / 2 - 5, 12, 19));
  // Drips are 8 to 18 pixels long, and a circle wider than the line makes the hanging drop at each
  // end.
  for (int i = 0; i < 4; ++i) {
    float x = 18 + i * 9.0f, length = 8 + 10 * draw::Noise(i, 0, 3);
    c.Line({x, 16}, {x, 16 + length}, 4, mud);
    c.Circle(x, 17 + length, 3, mud);
  }
}

void PoisonBase(Canvas& c) {
  const Rgb glass = Hex(0xcfe6ee), brew = Hex(0x8cf03c);
  c.Rect(N / 2 - 6, 8, N / 2 + 6, 26, glass, 0.9f);
  c.Circle(N / 2, N * 0.6f, 18, glass, 0.9f);
  // The brew is 3 pixels smaller in radius than the glass and sits a little lower, so a glass rim
  // stays visible, thickest at the top.
  c.Circle(N / 2, N * 0.64f, 15, Sphere(brew, N / 2, N * 0.6f, 15));
  c.Rect(N / 2 - 7, 5, N / 2 + 7, 10, Hex(0x7a5230));
  // Scaling the brew by 1.4 lifts its green to about 1.32; the canvas keeps that value and Pack
  // limits it to 1 on export.
  for (int i = 0; i < 5; ++i)
    c.Circle(N / 2 - 8 + 16 * draw::Noise(i, 0, 4), 34 + 14 * draw::Noise(i, 1, 4),
             1.5f + 1.5f * draw::Noise(i, 2, 4), Scale(brew, 1.4f));
  c.Ellipse(N / 2 - 8, N * 0.52f, 3, 6, kWhite, 0.6f);
}

void MagnetBase(Canvas& c) {
  const Rgb red = Hex(0xd8332b);
  Vector2 centre{N / 2, N * 0.56f};
  c.Circle(centre.x, centre.y, 21, red);
  c.Circle(centre.x, centre.y, 10, Hex(0x8a8f96));
  c.Rect(centre.x - 21, 8, centre.x - 10, centre.y, red);
  c.Rect(centre.x + 10, 8, centre.x + 21, centre.y, red);
  // Clears the gap between the legs. Without it the upper half of the red disc would still close
  // the horseshoe around the inner circle.
  c.Rect(centre.x - 10, 8, centre.x + 10, centre.y, Hex(0x8a8f96));
  c.Rect(centre.x - 21, 8, centre.x - 10, 16, kSteel);
  c.Rect(centre.x + 10, 8, centre.x + 21, 16, kSteel);
  c.Line({centre.x - 17, 22}, {centre.x - 17, centre.y}, 2, Scale(red, 1.3f));
}

// Turning parts: drawn along positive x from the pivot at (pivotX, h / 2).
void CannonNose(Canvas& c) {
  float h = c.Height() / 2.0f;
  c.Polygon({{6, h - 8}, {c.Width() - 6.0f, h - 6}, {c.Width() - 6.0f, h + 6}, {6, h + 8}},
            draw::Vertical(Hex(0x5a5f68), kBlack, h - 8, h + 8));
  c.Rect(c.Width() - 9.0f, h - 8, c.Width() - 2.0f, h + 8, Hex(0x2a2d33));
  // The ball is centred at x = 10, the same point WeaponBlock uses as the nose's pivot, so it
  // stays in place while the barrel turns.
  c.Circle(10, h, 8, Sphere(kIron, 10, h, 8));
}

void BowgunNose(Canvas& c) {
  float h = c.Height() / 2.0f, w = static_cast<float>(c.Width());
  c.Line({6, h}, {w - 10, h}, 6, Hex(0x7a5230));
  c.Line({w - 22, 3}, {w - 14, h}, 3, Hex(0x5b3716));
  c.Line({w - 14, h}, {w - 22, c.Height() - 3.0f}, 3, Hex(0x5b3716));
  // The string runs from both limb tips back to x = 12, as if drawn; the bolt follows so that it
  // lies over string and stock.
  c.Line({w - 22, 3}, {12, h}, 1, kWhite);
  c.Line({12, h}, {w - 22, c.Height() - 3.0f}, 1, kWhite);
  c.Line({12, h}, {w - 6, h}, 2, kSteel);
  c.Polygon({{w - 8, h - 4}, {w - 1, h}, {w - 8, h + 4}}, kSteel);
}

void RocketNose(Canvas& c) {
  float h = c.Height() / 2.0f, w = static_cast<float>(c.Width());
  c.Polygon({{w - 12, h - 5}, {w - 2, h}, {w - 12, h + 5}}, Hex(0xe23b2e));
  c.Rect(4, h - 9, w - 12, h + 9, draw::Vertical(Hex(0x8a9a52), Hex(0x3f4a22), h - 9, h + 9));
  // The collar covers the last 4 pixels of the tube, where it meets the red tip.
  c.Rect(w - 16, h - 10, w - 12, h + 10, Hex(0x2f3818));
  c.Rect(14, h - 9, 20, h + 9, Hex(0xf2c230));
}

// One row per kind. `base` paints over a canvas that may already hold the housing, and `nose` gets
// a separate, empty canvas.
struct WeaponLook {
  int id;
  const char* name;
  Rgb body;
  void (*base)(Canvas&);
  void (*nose)(Canvas&);  // null for the kinds that do not aim
};

// WeaponBlock takes the first row whose id matches, so ids must be unique. WeaponBlockIds reads
// the same table, so a new kind needs only a row here and its drawing functions.
const WeaponLook kWeapons[] = {
    {1001, "cannon", Hex(0x6b4a2a), CannonBase, CannonNose},
    {1002, "bowgun", Hex(0xa8743f), BowgunBase, BowgunNose},
    {1003, "hedgehog", Hex(0x4a3b2c), HedgehogBase, nullptr},
    {1004, "iron_trap", Hex(0x5c636d), IronTrapBase, nullptr},
    {1005, "rocket_launcher", Hex(0x5d6b33), RocketBase, RocketNose},
    {1006, "mud", Hex(0x8a6a45), MudBase, nullptr},
    {1007, "poison", Hex(0x6b3a8c), PoisonBase, nullptr},
    {1008, "magnet", Hex(0x9aa3ad), MagnetBase, nullptr},
};

}  // namespace

WeaponBlockArt BattleArt::WeaponBlock(int blockId) {
  for (const WeaponLook& w : kWeapons) {
    if (w.id != blockId)
      continue;
    Canvas base(BLOCK_PIXELS, BLOCK_PIXELS);
    // The housing must come before the device, which is painted on top of it. The hedgehog goes
    // without, because a housing would show between its spikes.
    if (w.id != 1003)
      draw::Housing(base, w.body, kIron, 6);
    w.base(base);
    WeaponBlockArt art{
        base.ToSprite(std::string("weapon_") + w.name, PIXELS_PER_UNIT, {0.5f, 0.5f}),
        std::nullopt};
    if (w.nose) {
      Canvas nose(56, 24);
      w.nose(nose);
      nose.Outline(kBlack);
      // The pivot is a fraction of the 56 by 24 canvas: 10 / 56 is pixel 10 along the barrel, and
      // 0.5 is its middle line. Change it together with the canvas size.
      art.nose = nose.ToSprite(std::string("weapon_") + w.name + "_nose", PIXELS_PER_UNIT,
                               {10.0f / 56.0f, 0.5f});
    }
    return art;
  }
  throw std::invalid_argument("weapon block id " + std::to_string(blockId));
}

std::vector<int> BattleArt::WeaponBlockIds() {
  return draw::IdsOf(kWeapons);
}

namespace {

// A crystal point: a six-sided prism seen from the side, lit on its left face.
void Shard(Canvas& c, float x, float bottom, float width, float height, float lean, Rgb colour) {
  // y grows downwards, so the tip lies at bottom - height. For the middle shard of the 96 by 128
  // crystal that is 115.2 - 110.08 = 5.12, with its shoulders about 26 pixels lower.
  float half = width / 2, tipY = bottom - height;
  Vector2 tip{x + lean, tipY};
  Vector2 leftTop{x - half + lean * 0.7f, tipY + width * 0.8f},
      rightTop{x + half + lean * 0.7f, tipY + width * 0.8f};
  Vector2 leftBottom{x - half, bottom}, rightBottom{x + half, bottom};
  // The ridge sits slightly right of the middle, which makes the lit left face the wider one.
  Vector2 midTop{x + lean * 0.7f + half * 0.15f, tipY + width * 0.9f},
      midBottom{x + half * 0.15f, bottom};
  c.Polygon({tip, leftTop, leftBottom, midBottom, midTop},
            Scale(Mix(colour, {1, 1, 1}, 0.35f), 1.0f));
  c.Polygon({tip, midTop, midBottom, rightBottom, rightTop}, Scale(colour, 0.7f));
  // The ridge lines also strengthen the seam: where each face covers half a pixel, blending the
  // two gives an opacity of 0.75, not 1.
  c.Line(tip, midTop, 1, Mix(colour, {1, 1, 1}, 0.7f));
  c.Line(midTop, midBottom, 1, Mix(colour, {1, 1, 1}, 0.5f));
}

struct CrystalLook {
  const char* name;
  int width, height;
  Rgb colour;
};

engine::Sprite DrawCrystal(const CrystalLook& look) {
  Canvas c(look.width, look.height);
  float w = static_cast<float>(look.width), h = static_cast<float>(look.height);
  float bottom = h - h * 0.1f;
  // The side shards lean outwards and are drawn first, so the taller middle one overlaps them.
  Shard(c, w * 0.28f, bottom, w * 0.26f, h * 0.5f, -w * 0.08f, look.colour);
  Shard(c, w * 0.73f, bottom, w * 0.24f, h * 0.45f, w * 0.08f, look.colour);
  Shard(c, w * 0.5f, bottom, w * 0.34f, h * 0.86f, 0.0f, look.colour);
  // The rock hides the flat shard bottoms. It reaches 1.01 * h, just past the canvas, where
  // Ellipse clips it.
  c.Ellipse(w / 2, bottom + h * 0.03f, w * 0.46f, h * 0.08f,
            Sphere(Hex(0x6d6a66), w / 2, bottom, w * 0.46f));
  c.Outline(Scale(look.colour, 0.3f));
  // Added after the outline, so that the sparkle gets no dark ring of its own.
  draw::Sparkle(c, w * 0.42f, h * 0.3f, w * 0.09f, {1, 1, 1});
  return c.ToSprite(look.name, BattleArt::PIXELS_PER_UNIT, {0.5f, 0.0f});
}

}  // namespace

engine::Sprite BattleArt::Crystal() {
  return DrawCrystal({"crystal", 96, 128, Hex(0xe0409a)});
}

// Half of Crystal in both directions, so the proportions match, but the one-pixel ridges and
// outline do not shrink and look heavier.
engine::Sprite BattleArt::MiniCrystal() {
  return DrawCrystal({"mini_crystal", 48, 64, Hex(0x3cc8e6)});
}
