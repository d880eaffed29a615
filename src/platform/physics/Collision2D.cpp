/*
 * Gives bounds-checked access to the contact points of a collision.
 */
#include "platform/physics/Collision2D.h"

#include <stdexcept>
#include <string>

namespace engine {

const ContactPoint2D& Collision2D::GetContact(int index) const {
  // The limit is contactCount, not the array's size: with one contact, index 1 throws although the
  // slot exists.
  if (index < 0 || index >= contactCount)
    throw std::out_of_range("contact " + std::to_string(index) + " of a collision with " +
                            std::to_string(contactCount) + " contact points");
  return contacts[static_cast<std::size_t>(index)];
}

}  // namespace engine
