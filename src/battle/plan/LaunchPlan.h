// A scripted battle: when to launch which kind, where the pointer is released and how long it is
// held. Read from a JSON list of {"t", "unit", "x", "y", "hold"} objects.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

// One launch: `t` seconds after the battle became ready, press for `hold` seconds and release at
// `point` (world units) with `unitId` selected.
struct LaunchStep {
  double t = 0.0;
  int unitId = 0;
  engine::Vector2 point;
  double hold = 0.0;
};

// A plan that cannot be used; what() is one line naming the source and the step.
class PlanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LaunchPlan {
 public:
  // Whether the game offers a unit kind with this id.
  using UnitIdCheck = std::function<bool(int unitId)>;

  LaunchPlan() = default;
  // Steps are played in order of `t`; equal times keep their order.
  explicit LaunchPlan(std::vector<LaunchStep> steps);

  // Parses the JSON text; `source` names it in errors. Throws PlanError for malformed text, a
  // step without t, unit, x or y, an unknown field, a negative or non-finite time or hold, and
  // a unit id that `knownUnit` refuses. "hold" may be left out (a tap).
  static LaunchPlan Parse(std::string_view text, const std::string& source,
                          const UnitIdCheck& knownUnit);
  // Parse on the file's text; a file that cannot be read is a PlanError naming it.
  static LaunchPlan Load(const std::string& path, const UnitIdCheck& knownUnit);
  // The ally side's registry: the kinds a player can produce.
  static bool IsAllyUnit(int unitId);

  const std::vector<LaunchStep>& Steps() const { return steps_; }
  bool Empty() const { return steps_.empty(); }

 private:
  std::vector<LaunchStep> steps_;
};
