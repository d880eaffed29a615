// The empty value: the payload of an event that carries none, the result slot of a void task.
#pragma once

namespace engine {

struct Unit {
  constexpr bool operator==(const Unit&) const = default;
};

}  // namespace engine
