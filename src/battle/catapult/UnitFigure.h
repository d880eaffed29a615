// The look of a unit without its behaviour: its pictures, copied object by object, for the model
// on the catapult's nose and the unit shown inside a flying carrier.
#pragma once

#include <memory>

namespace engine {
class GameObject;
class Template;
}  // namespace engine
class AbsUnitMeta;

namespace UnitFigure {

// Name of the hit-point bar child that a figure leaves out.
inline constexpr const char* UNIT_HEALTH_CANVAS = "UnitHealthCanvas";

// Copies the pictures of `source` and its descendants onto `target` (children by name, with
// their local transforms), leaving out the hit-point bar and every behaviour.
void CopyLook(const engine::GameObject& source, engine::GameObject& target);
// An inactive figure of the kind under `parent`, copied from a throwaway instance of its template;
// the kind's standing picture when the template shows none.
engine::GameObject& Create(const engine::Template& unitTemplate, const AbsUnitMeta& meta,
                           engine::GameObject& parent);
// A template that builds a copy of `figure`'s look.
std::shared_ptr<const engine::Template> TemplateOf(const engine::GameObject& figure);

}  // namespace UnitFigure
