// The building blocks and colours the shell's own layouts share (dialogs, prompts, cards).
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/DrawList.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ShellUi {

inline constexpr engine::Color INK{0.2f, 0.16f, 0.12f, 1.0f};
inline constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color PAPER{0.98f, 0.96f, 0.9f, 1.0f};
inline constexpr engine::Color GREEN{0.2f, 0.62f, 0.32f, 1.0f};
inline constexpr engine::Color RED{0.75f, 0.28f, 0.24f, 1.0f};
inline constexpr engine::Color GREY{0.5f, 0.5f, 0.52f, 1.0f};

engine::Image& AddImage(engine::GameObject& object, engine::Color color, float cornerRadius = 0);
// A centred label that the pointer passes through.
engine::Text& AddLabel(engine::GameObject& object, float fontSize, engine::Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A node that fills its parent, less `inset` on every side.
engine::GameObject& Stretched(engine::GameObject& parent, std::string name, float inset = 0);
// A rounded coloured button of `size` with a white label `labelName` filling it.
engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string labelName,
                          engine::Vector2 size, engine::Color color, float fontSize,
                          engine::Text*& label);

}  // namespace ShellUi
