/*
 * Works out how many columns and rows the children need, reports the resulting size and puts each
 * child in its cell. CalculateLayoutInput gathers the child list that CellCounts and SetLayout
 * read, so it has to run first. The horizontal pass belongs before the vertical one, because a
 * flexible grid derives its row count from the width the node has by then. SetLayout sets only
 * widths in the horizontal pass and places the children on both axes in the vertical one.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}
float On(Vector2 v, Axis axis) {
  return axis == Axis::Horizontal ? v.x : v.y;
}
}  // namespace

// Each cell brings one spacing and the one after the last cell is taken off again: three cells of
// 100 with spacing 10 and no padding give 110 * 3 - 10 = 320.
float GridLayoutGroup::Extent(Axis axis, int cells) const {
  float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  return pad + (On(cellSize, axis) + On(spacing, axis)) * static_cast<float>(cells) -
         On(spacing, axis);
}

int GridLayoutGroup::CountFitting(Axis axis) const {
  float step = On(cellSize, axis) + On(spacing, axis);
  if (step <= 0.0f)
    return INT_MAX;
  float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  // The extra spacing makes up for the last cell having none after it, and 0.001 keeps rounding
  // from losing a cell that fits exactly: 320 wide with cells of 100 and spacing 10 gives 330.001
  // / 110, so 3.
  float room = size(axis) - pad + On(spacing, axis) + 0.001f;
  return std::max(1, static_cast<int>(std::floor(room / step)));
}

std::pair<int, int> GridLayoutGroup::CellCounts() const {
  // Has to come before the divisions by constraintCount, both here and in CalculateLayoutInput,
  // which calls this method first.
  if (constraint != Constraint::Flexible && constraintCount < 1)
    throw std::invalid_argument("GridLayoutGroup: constraintCount must be at least 1, got " +
                                std::to_string(constraintCount));
  int n = static_cast<int>(children().size());
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return {constraintCount, n > constraintCount ? CeilDiv(n, constraintCount) : 1};
    case Constraint::FixedRowCount:
      return {n > constraintCount ? CeilDiv(n, constraintCount) : 1, constraintCount};
    case Constraint::Flexible:
      break;
  }
  return {CountFitting(Axis::Horizontal), CountFitting(Axis::Vertical)};
}

void GridLayoutGroup::CalculateLayoutInput(Axis axis) {
  int n = static_cast<int>(CollectChildren().size());
  int minCells = 1;
  int preferredCells = 1;
  bool horizontal = axis == Axis::Horizontal;
  if (constraint == Constraint::Flexible) {
    minCells = horizontal ? 1 : CeilDiv(std::max(n, 1), CountFitting(Axis::Horizontal));
    // A flexible grid prefers to be about square: 7 children ask for ceil(2.65) = 3 columns.
    preferredCells = horizontal ? static_cast<int>(std::ceil(std::sqrt(n))) : minCells;
  } else {
    auto [columns, rows] = CellCounts();
    // True for the width under a fixed column count and for the height under a fixed row count;
    // the other axis grows with the number of children.
    bool fixedHere = (constraint == Constraint::FixedColumnCount) == horizontal;
    minCells = fixedHere ? (horizontal ? columns : rows) : CeilDiv(n, constraintCount);
    preferredCells = minCells;
  }
  float minSize = Extent(axis, minCells);
  SetLayoutInput({minSize, std::max(minSize, Extent(axis, preferredCells)), 0.0f}, axis);
}

void GridLayoutGroup::SetLayout(Axis axis) {
  const auto& kids = children();
  int n = static_cast<int>(kids.size());
  if (n == 0)
    return;
  if (axis == Axis::Horizontal) {
    for (RectTransform* child : kids)
      SetChildAlongAxis(*child, axis, 0.0f, cellSize.x);
    return;
  }
  auto [columns, rows] = CellCounts();
  bool alongRows = startAxis == StartAxis::Horizontal;
  int perMain = alongRows ? columns : rows;
  // Limited to the columns in use, so that alignment works on the children and not on empty cells:
  // two children in three fixed columns count as 2.
  int usedColumns =
      alongRows ? std::clamp(columns, 1, n) : std::clamp(columns, 1, CeilDiv(n, perMain));
  int usedRows = alongRows ? std::clamp(rows, 1, CeilDiv(n, perMain)) : std::clamp(rows, 1, n);
  Vector2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                   usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Vector2 start{StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y)};
  int corner = static_cast<int>(startCorner);
  for (int i = 0; i < n; ++i) {
    int column = alongRows ? i % perMain : i / perMain;
    int row = alongRows ? i / perMain : i % perMain;
    // Corner values are odd on the right and 2 or more at the bottom, so the index is mirrored
    // there: with 3 used columns, column 0 becomes 2.
    if (corner % 2 == 1)
      column = usedColumns - 1 - column;
    if (corner / 2 == 1)
      row = usedRows - 1 - row;
    RectTransform& child = *kids[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, Axis::Horizontal, start.x + (cellSize.x + spacing.x) * column,
                      cellSize.x);
    SetChildAlongAxis(child, Axis::Vertical, start.y + (cellSize.y + spacing.y) * row, cellSize.y);
  }
}

std::vector<float> GridLayoutGroup::SettingsKey() const {
  std::vector<float> key = LayoutGroup::SettingsKey();
  key.insert(key.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y,
                         static_cast<float>(startCorner), static_cast<float>(startAxis),
                         static_cast<float>(constraint), static_cast<float>(constraintCount)});
  return key;
}

}  // namespace engine
