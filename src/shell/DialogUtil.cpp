/*
 * Fills the given dialog with the default error text and a single OK button, then opens it.
 */
#include "shell/DialogUtil.h"

#include "shell/LKey.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"

void DialogUtil::OpenError(DialogWidget& dialogWidget, DialogWidget::Action OnYes) {
  DialogDto dto;
  dto.Description = Msg::Get(MsgConst::E_DEFAULT);
  dto.YesDto = DialogBtnDto{Msg::Get(LKey::OK), std::move(OnYes)};
  // Init leaves the dialog closed, so the new content is in place before Open shows it.
  dialogWidget.Init(dto);
  dialogWidget.Open(true);
}
