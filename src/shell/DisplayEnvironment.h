// A layout marker shown only while editing: the object removes itself when the scene starts.
#pragma once

#include "platform/core/Component.h"

class DisplayEnvironment : public engine::Component {
 public:
  void Start() override;
};
