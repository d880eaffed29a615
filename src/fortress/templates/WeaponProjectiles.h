// What the weapon pieces throw and leave: the turrets' arrow, cannon ball, mud ball and rocket,
// the iron trap's ball and the poison's gas cloud. Each template is shared by every piece.
#pragma once

#include "battle/templates/EffectTemplates.h"

struct WeaponProjectiles {
  static TemplatePtr Arrow();
  static TemplatePtr CannonBall();
  static TemplatePtr MudBall();
  static TemplatePtr Rocket();
  static TemplatePtr IronBall();
  static TemplatePtr Gas();
};
