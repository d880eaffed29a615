// The scene's modal message dialog: a description and up to three buttons whose actions run
// behind a waiting cover; an action's DialogException shows its message on an error panel.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "shell/DialogDto.h"

class DialogException;

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class DialogWidget : public engine::Component {
 public:
  using Action = std::function<engine::Task<void>()>;

  // Set by the layout.
  engine::GameObject* fullScreenBG = nullptr;      // the dialog's root; active = open
  engine::GameObject* fullBGForWaiting = nullptr;  // shown while an action runs
  engine::GameObject* fullBGForError = nullptr;
  engine::Text* DescriptionForError = nullptr;
  engine::Text* Description = nullptr;
  engine::GameObject* parentButton = nullptr;  // the row of buttons
  engine::Button* btnYes = nullptr;
  engine::Text* yesTxt = nullptr;
  engine::Button* btnNo = nullptr;
  engine::Text* noTxt = nullptr;
  engine::Button* btnCancel = nullptr;
  engine::Text* cancelTxt = nullptr;

  // Resets, then shows the DTO's description and buttons; does not open. Like Open and Reset,
  // throws std::logic_error naming a member the layout left unset.
  void Init(const DialogDto& dto);
  void Open(bool isOpen);
  // Open, or running a button's action behind the waiting cover, or showing its error panel.
  bool IsOpen() const;
  // Empties the description and removes every listener of the three buttons.
  virtual void Reset();
  // The click handler of a button: closes the dialog and runs `callback` behind the waiting
  // cover (a null callback only closes).
  std::function<void()> GetCommonCallback(Action callback);

 protected:
  // Shows the failure's message on the error panel, the waiting cover gone.
  virtual void ShowError(const DialogException& error);
  // The name of a member the layout left unset, or null.
  virtual const char* MissingMember() const;
  void RequireLayout() const;

 private:
  void InitButton(const std::optional<DialogBtnDto>& dto, engine::Button* button,
                  engine::Text* label);
  engine::Task<void> RunAction(Action callback);
};
