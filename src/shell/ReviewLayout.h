// The review prompt's default layout: a small card at the bottom of the screen, above the
// result dialog.
//
//   <name>                     canvas holding the ReviewPrompt
//     Panel/Description
//     Panel/Buttons/btnRate/rateTxt, btnDecline/declineTxt
#pragma once

#include <string>

class ReviewPrompt;

namespace engine {
class Scene;
}

ReviewPrompt& BuildReviewPrompt(engine::Scene& scene, std::string name = "ReviewPrompt");
