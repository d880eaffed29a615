// Children in a grid of equal cells, filled row by row from a corner.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

  // Columns and rows for the current children and width (constraintCount checked here).
  std::pair<int, int> CellCounts() const;

 protected:
  std::vector<float> SettingsKey() const override;

 private:
  int CountFitting(Axis axis) const;
  float Extent(Axis axis, int cells) const;
};

}  // namespace engine
