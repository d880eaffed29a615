/*
 * Turns JSON text into a time-ordered list of launches, refusing the whole input at the first
 * entry it cannot accept. Load reads the file and passes its text to Parse, which gives each array
 * element to its own StepReader and hands the collected steps to the constructor for sorting.
 * Refusals go through Fail as a PlanError whose message starts with the source.
 */
#include "battle/plan/LaunchPlan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "gamedata/MetaDto.h"
#include "platform/core/Files.h"

namespace {

using Json = nlohmann::json;

const std::set<std::string, std::less<>> FIELDS = {"t", "unit", "x", "y", "hold"};

[[noreturn]] void Fail(const std::string& source, const std::string& reason) {
  throw PlanError("plan " + source + ": " + reason);
}

class StepReader {
 public:
  // The reader keeps references to the JSON item and the source name, so it must not outlive
  // either; Parse uses it as a temporary. Messages count from one: index 0 is "step 1".
  StepReader(const Json& item, const std::string& source, std::size_t index)
      : item_(item), where_("step " + std::to_string(index + 1)), source_(source) {}

  LaunchStep Read(const LaunchPlan::UnitIdCheck& knownUnit) const {
    if (!item_.is_object())
      Fail("is not an object");
    // Keys are checked before values, so a misspelt "hold" is refused instead of being taken as a
    // tap of 0 seconds.
    for (const auto& [key, value] : item_.items())
      if (!FIELDS.contains(key))
        Fail("unknown field \"" + key + "\"");
    LaunchStep step;
    step.t = NonNegative("t", Number("t"));
    step.unitId = UnitId(knownUnit);
    step.point = {static_cast<float>(Number("x")), static_cast<float>(Number("y"))};
    step.hold = item_.contains("hold") ? NonNegative("hold", Number("hold")) : 0.0;
    return step;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    ::Fail(source_, where_ + " " + reason);
  }

  double Number(const char* key) const {
    auto found = item_.find(key);
    if (found == item_.end())
      Fail(std::string("has no \"") + key + "\"");
    if (!found->is_number())
      Fail(std::string("\"") + key + "\" is not a number");
    double value = found->get<double>();
    if (!std::isfinite(value))
      Fail(std::string("\"") + key + "\" is not finite");
    return value;
  }

  double NonNegative(const char* key, double value) const {
    if (value < 0.0)
      Fail(std::string("\"") + key + "\" is negative");
    return value;
  }

  int UnitId(const LaunchPlan::UnitIdCheck& knownUnit) const {
    auto found = item_.find("unit");
    if (found == item_.end())
      Fail("has no \"unit\"");
    if (!found->is_number_integer())
      Fail("\"unit\" is not a whole number");
    // Read as 64 bits and range-checked before narrowing: 4294967297 cut down to a 32-bit int
    // would be 1 and could pass as unit 1.
    const auto id = found->get<std::int64_t>();
    if (id < 0 || id > std::numeric_limits<int>::max() || !knownUnit(static_cast<int>(id)))
      Fail("unknown unit id " + std::to_string(id));
    return static_cast<int>(id);
  }

  const Json& item_;
  std::string where_;
  const std::string& source_;
};

}  // namespace

LaunchPlan::LaunchPlan(std::vector<LaunchStep> steps) : steps_(std::move(steps)) {
  // PlanPlayer walks the steps with a single forward index, so they must ascend by time. Times 5,
  // 2, 5 become 2, 5, 5, with the first 5 still ahead of the second.
  std::ranges::stable_sort(steps_, {}, &LaunchStep::t);
}

LaunchPlan LaunchPlan::Parse(std::string_view text, const std::string& source,
                             const UnitIdCheck& knownUnit) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    Fail(source, "malformed JSON (byte " + std::to_string(error.byte) + ")");
  }
  if (!root.is_array())
    Fail(source, "is not a list of launches");
  std::vector<LaunchStep> steps;
  steps.reserve(root.size());
  for (std::size_t i = 0; i < root.size(); ++i)
    steps.push_back(StepReader(root[i], source, i).Read(knownUnit));
  return LaunchPlan(std::move(steps));
}

LaunchPlan LaunchPlan::Load(const std::string& path, const UnitIdCheck& knownUnit) {
  std::string text;
  try {
    text = engine::Files::ReadFile(path);
  } catch (const engine::FileError& error) {
    Fail(path, error.code().message());
  }
  return Parse(text, path, knownUnit);
}

bool LaunchPlan::IsAllyUnit(int unitId) {
  return AllyMeta::Instance().MetaDto()->UnitMetaUtil.AllDict().contains(unitId);
}
