// The stage battle's result dialog, built on its own canvas above the battle's UI, closed:
//
//   <name>                                canvas with the BattleResultDialogCtl
//     Background                          dimmed backdrop, hidden until the dialog opens
//       Dialog                            the panel
//         TxtTitle
//         Stars/Star0..2/ImgStar          slots with the earned stars (scale 0 until earned)
//         Gold/TxtGold
//         NewRecord/TxtNewRecord          the badge, hidden until a new record
//         TxtWaitForCompletion
//         Buttons/BtnStageSelect, BtnNext, BtnRetry, BtnBackToHome (each with its Txt label)
//
// Texts come from the scene's tables; the scene needs a LocalizationCtl before it is built.
#pragma once

#include <string>

#include "gamedata/StageSettingSO.h"

namespace engine {
class Scene;
}
class BattleResultDialogCtl;
class SceneTransitionManager;

BattleResultDialogCtl& BuildBattleResultDialog(engine::Scene& scene,
                                               SceneTransitionManager& sceneTransitionManager,
                                               StageSettingSO stageSettingSO,
                                               std::string name = "BattleResultDialog");
