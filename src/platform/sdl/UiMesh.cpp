/*
 * Turns one UI quad into a triangle list with positions and texture coordinates. BuildQuadMesh
 * empties the mesh, AddShape picks one shape for it, and Rotate turns the finished vertices last,
 * so the shape builders can work on an upright rect. The builders append to the same mesh, and
 * triangles refer to vertices by their index in it. IsPlainRect asks the same questions as
 * AddShape, so the two agree on which quads need more than a single rect.
 */
#include "platform/sdl/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr float kTwoPi = 2.0f * mathf::kPi;
// At 3 pixels a segment this limit takes hold above a radius of about 15; larger corners get
// longer segments, not more.
constexpr int kMaxCornerSegments = 8;
constexpr float kCornerSegmentPixels = 3.0f;  // rim length per segment, about

// Texture coordinates of a point of the rect: u left to right, v top to bottom.
Vector2 UvOf(const Rect& rect, Vector2 p) {
  // Divides by the rect's size, so the rect must not be empty; BuildQuadMesh returns early for
  // those. Positions have y up and v runs down, hence the 1 - ...: the top edge gives v = 0.
  return {(p.x - rect.x) / rect.width, 1.0f - (p.y - rect.y) / rect.height};
}

// Returns the index of the new vertex, ready for AddTriangle.
int AddVertex(UiMesh& mesh, Vector2 position, Vector2 uv) {
  mesh.vertices.push_back({position, uv});
  return static_cast<int>(mesh.vertices.size()) - 1;
}

void AddTriangle(UiMesh& mesh, int a, int b, int c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A rect with its own texture rectangle (u0, v0 at the top-left, u1, v1 at the bottom-right).
void AddRect(UiMesh& mesh, const Rect& r, float u0, float v0, float u1, float v1) {
  int topLeft = AddVertex(mesh, {r.x, r.yMax()}, {u0, v0});
  int topRight = AddVertex(mesh, {r.xMax(), r.yMax()}, {u1, v0});
  int bottomRight = AddVertex(mesh, {r.xMax(), r.y}, {u1, v1});
  int bottomLeft = AddVertex(mesh, {r.x, r.y}, {u0, v1});
  AddTriangle(mesh, topLeft, topRight, bottomRight);
  AddTriangle(mesh, topLeft, bottomRight, bottomLeft);
}

// Cuts the picture along with the rect instead of squeezing it: the left quarter of `whole` shows
// u from 0 to 0.25.
void AddPart(UiMesh& mesh, const Rect& whole, const Rect& part) {
  Vector2 topLeft = UvOf(whole, {part.x, part.yMax()});
  Vector2 bottomRight = UvOf(whole, {part.xMax(), part.y});
  AddRect(mesh, part, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

// A fan around the rect's centre through `rim`.
void AddFan(UiMesh& mesh, const Rect& rect, const std::vector<Vector2>& rim) {
  int centre = AddVertex(mesh, rect.center(), UvOf(rect, rect.center()));
  // Read after the centre is added, so rim point i has index first + i.
  int first = static_cast<int>(mesh.vertices.size());
  for (Vector2 p : rim)
    AddVertex(mesh, p, UvOf(rect, p));
  int count = static_cast<int>(rim.size());
  // The fan stays open: nothing joins the last rim point to the first, so a full turn has to
  // repeat its starting point.
  for (int i = 0; i + 1 < count; ++i)
    AddTriangle(mesh, centre, first + i, first + i + 1);
}

// Corners keep the border's size while the edges and the middle stretch. With border 12, a texture
// 48 wide and a rect 200 wide at x = 0, the columns lie at 0, 12, 188, 200 and u at 0, 0.25, 0.75,
// 1.
void AddSliced(UiMesh& mesh, const Rect& r, float border, Vector2 textureSize) {
  // At most half the rect, so that opposite borders meet but never cross: a width of 16 with
  // border 12 gives 8 on each side and an empty middle.
  float bx = std::min(border, r.width / 2.0f);
  float by = std::min(border, r.height / 2.0f);
  float bu = textureSize.x > 0.0f ? std::min(border / textureSize.x, 0.5f) : 0.0f;
  float bv = textureSize.y > 0.0f ? std::min(border / textureSize.y, 0.5f) : 0.0f;
  const float xs[] = {r.x, r.x + bx, r.xMax() - bx, r.xMax()};
  const float us[] = {0.0f, bu, 1.0f - bu, 1.0f};
  const float ys[] = {r.yMax(), r.yMax() - by, r.y + by, r.y};  // top to bottom
  const float vs[] = {0.0f, bv, 1.0f - bv, 1.0f};
  // ys falls from row to row, so ys[row + 1] is the lower edge of the cell.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      AddRect(mesh, {xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]}, us[col],
              vs[row], us[col + 1], vs[row + 1]);
}

// A rect at x = 10, 200 wide and filled to 0.25, becomes 50 wide at x = 10, or at x = 160 when
// filled from the end. Any method but Horizontal that gets here fills vertically, from the bottom
// unless fillFromEnd is set.
void AddLinearFill(UiMesh& mesh, const UiQuad& quad, float amount) {
  Rect part = quad.rect;
  if (quad.fill == FillMethod::Horizontal) {
    part.width *= amount;
    if (quad.fillFromEnd)
      part.x = quad.rect.xMax() - part.width;
  } else {
    part.height *= amount;
    if (quad.fillFromEnd)
      part.y = quad.rect.yMax() - part.height;
  }
  AddPart(mesh, quad.rect, part);
}

// Where the ray from the centre at `angle` leaves the rect.
Vector2 RimPoint(const Rect& r, float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  // The nearer of the side edge and the top or bottom edge ends the ray. A ray parallel to an edge
  // pair gets a huge distance, so the other pair decides; sine and cosine can't both be near zero.
  float half = std::min(std::fabs(c) > 1e-6f ? r.width / 2.0f / std::fabs(c) : 1e30f,
                        std::fabs(s) > 1e-6f ? r.height / 2.0f / std::fabs(s) : 1e30f);
  return r.center() + Vector2{c, s} * half;
}

float StartAngle(int origin) {
  switch (origin) {
    case 1:
      return 0.0f;  // right
    case 2:
      return mathf::kPi / 2.0f;  // top
    case 3:
      return mathf::kPi;  // left
    default:
      return -mathf::kPi / 2.0f;  // bottom
  }
}

// Counter-clockwise from the origin, clockwise when filled from the end; the rim passes
// through the corners the sweep reaches.
void AddRadialFill(UiMesh& mesh, const UiQuad& quad, float amount) {
  const Rect& r = quad.rect;
  float start = StartAngle(quad.fillOrigin);
  float direction = quad.fillFromEnd ? -1.0f : 1.0f;
  float sweep = amount * kTwoPi;
  // Angle of the top-right corner seen from the centre; the other three follow by symmetry.
  float corner = std::atan2(r.height, r.width);
  std::vector<float> offsets = {0.0f, sweep};
  for (float c : {corner, mathf::kPi - corner, mathf::kPi + corner, kTwoPi - corner}) {
    // How far along the sweep the corner lies. fmod keeps the sign, so negative results get a full
    // turn added. In a square filled to 0.5 from the bottom, the bottom-right corner is at a
    // quarter of pi and the top-right at three quarters, both inside the sweep of pi.
    float offset = std::fmod(direction * (c - start), kTwoPi);
    if (offset < 0.0f)
      offset += kTwoPi;
    // Strict on both ends, because 0 and the sweep itself are already in the list.
    if (offset > 0.0f && offset < sweep)
      offsets.push_back(offset);
  }
  // The corners were appended after the sweep's end, and AddFan joins neighbours in the order
  // given.
  std::sort(offsets.begin(), offsets.end());
  std::vector<Vector2> rim;
  for (float offset : offsets)
    rim.push_back(RimPoint(r, start + direction * offset));
  AddFan(mesh, r, rim);
}

// A quarter disc of `radius` about `centre`, from `startAngle` a quarter turn counter-clockwise.
void AddCorner(UiMesh& mesh, const Rect& whole, Vector2 centre, float radius, float startAngle) {
  // A radius of 6 has a rim of about 9.4 pixels and gets 4 segments. The lower bound of 1 keeps
  // the division by `segments` valid for tiny radii.
  int segments =
      std::clamp(static_cast<int>(std::ceil(radius * mathf::kPi / 2.0f / kCornerSegmentPixels)), 1,
                 kMaxCornerSegments);
  int hub = AddVertex(mesh, centre, UvOf(whole, centre));
  for (int step = 0; step <= segments; ++step) {
    float angle =
        startAngle + static_cast<float>(step) / static_cast<float>(segments) * mathf::kPi / 2.0f;
    Vector2 p = centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
    AddVertex(mesh, p, UvOf(whole, p));
    if (step > 0)
      AddTriangle(mesh, hub, hub + step, hub + step + 1);
  }
}

// A cross of three rects and four quarter discs, so no triangle is much larger than it must be
// (the software renderer pays for each triangle's bounding box).
void AddRounded(UiMesh& mesh, const Rect& r, float radius) {
  // Half the shorter side at most: a 100 by 30 rect with radius 20 uses 15, and the two side
  // strips shrink to height 0.
  radius = std::min({radius, r.width / 2.0f, r.height / 2.0f});
  AddPart(mesh, r, {r.x + radius, r.y, r.width - 2.0f * radius, r.height});
  AddPart(mesh, r, {r.x, r.y + radius, radius, r.height - 2.0f * radius});
  AddPart(mesh, r, {r.xMax() - radius, r.y + radius, radius, r.height - 2.0f * radius});
  AddCorner(mesh, r, {r.xMax() - radius, r.yMax() - radius}, radius, 0.0f);
  AddCorner(mesh, r, {r.x + radius, r.yMax() - radius}, radius, mathf::kPi / 2.0f);
  AddCorner(mesh, r, {r.x + radius, r.y + radius}, radius, mathf::kPi);
  AddCorner(mesh, r, {r.xMax() - radius, r.y + radius}, radius, 1.5f * mathf::kPi);
}

// Positive degrees turn counter-clockwise with y up. Texture coordinates stay, so the picture
// turns with the shape.
void Rotate(UiMesh& mesh, Vector2 centre, float degrees) {
  float c = std::cos(degrees * mathf::kDeg2Rad);
  float s = std::sin(degrees * mathf::kDeg2Rad);
  for (UiVertex& v : mesh.vertices) {
    Vector2 d = v.position - centre;
    v.position = centre + Vector2{c * d.x - s * d.y, s * d.x + c * d.y};
  }
}

// A fill of 1 or more counts as whole, so a full bar can still be sliced or rounded.
bool IsPartlyFilled(const UiQuad& quad) {
  return quad.fill != FillMethod::None && quad.fillAmount < 1.0f;
}
bool IsSliced(const UiQuad& quad) {
  return quad.sprite && quad.sliced && quad.border > 0.0f;
}
bool IsRounded(const UiQuad& quad) {
  return !quad.sprite && quad.cornerRadius > 0.0f;
}

void AddShape(const UiQuad& quad, Vector2 textureSize, UiMesh& mesh) {
  float amount = mathf::Clamp01(quad.fillAmount);
  // The first match wins: a partly filled quad ignores its border and corner radius.
  if (IsPartlyFilled(quad)) {
    if (amount <= 0.0f)
      return;
    if (quad.fill == FillMethod::Radial360)
      AddRadialFill(mesh, quad, amount);
    else
      AddLinearFill(mesh, quad, amount);
  } else if (IsSliced(quad)) {
    AddSliced(mesh, quad.rect, quad.border, textureSize);
  } else if (IsRounded(quad)) {
    AddRounded(mesh, quad.rect, quad.cornerRadius);
  } else {
    AddRect(mesh, quad.rect, 0.0f, 0.0f, 1.0f, 1.0f);
  }
}

}  // namespace

bool IsPlainRect(const UiQuad& quad) {
  return quad.rotationDegrees == 0.0f && !IsPartlyFilled(quad) && !IsSliced(quad) &&
         !IsRounded(quad);
}

void BuildQuadMesh(const UiQuad& quad, Vector2 textureSize, UiMesh& mesh) {
  mesh.Clear();
  if (quad.rect.width <= 0.0f || quad.rect.height <= 0.0f)
    return;
  AddShape(quad, textureSize, mesh);
  // Turns about the centre of the whole rect, even when only a part of it is filled.
  if (quad.rotationDegrees != 0.0f)
    Rotate(mesh, quad.rect.center(), quad.rotationDegrees);
}

}  // namespace engine::sdl
