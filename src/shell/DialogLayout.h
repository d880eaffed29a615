// The default layouts of the dialogs: each on its own canvas above the scene's UI, closed.
//
//   <name>                       canvas holding the widget
//     fullScreenBG               dimmed backdrop (a button that swallows clicks)
//       Panel/Description
//       Panel/InputField         (input dialog)
//       Panel/parentButton/btnYes/yesTxt, btnNo/noTxt, btnCancel/cancelTxt
//     fullBGForWaiting
//     fullBGForError/Panel/DescriptionForError, fullBGForError/Panel/btnError/errorTxt
#pragma once

#include <string>

class DialogWidget;
class InputDialogWidget;

namespace engine {
class Scene;
}

// The plain dialog; its error panel's button hides the panel.
DialogWidget& BuildDialogWidget(engine::Scene& scene, std::string name = "DialogWidget");
InputDialogWidget& BuildInputDialogWidget(engine::Scene& scene,
                                          std::string name = "InputDialogWidget");
