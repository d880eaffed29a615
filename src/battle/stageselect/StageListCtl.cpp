/*
 * Turns the stage list and the saved clear and reward records into models and cards, then lets the
 * carousel pick one. Awake runs the steps in order: check the layout, hook up OK, load the
 * records, build the cards, start the carousel. A card's position in `models` doubles as its
 * carousel index, and the OK button and the saved choice both rely on that match.
 */
#include "battle/stageselect/StageListCtl.h"

#include <fmt/format.h>

#include <stdexcept>

#include "battle/stageselect/StageItemView.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shell/FormatMod.h"
#include "shell/PathConst.h"
#include "shell/SceneTransitionManager.h"
#include "shell/ScrollSnap.h"
#include "storage/prefs/StagePrefs.h"
#include "storage/repo/StageRewardRepo.h"

void StageListCtl::Awake() {
  // Comes first because the following steps use these pointers without checking them.
  RequireLayout();
  btnOk->onClick.AddListener([this] { OnOk(); });
  Records records{ClearDataDictRepo().LoadRecord(), StageRewardRepo().LoadRecord()};
  StagePrefsDto chosen = StagePrefs::Load();
  // The cards must exist before the carousel starts, since StartCarousel searches `models` for the
  // chosen stage.
  BuildCards(records);
  StartCarousel(chosen);
}

// Names the first unset member in the order tested, even if several are missing. The empty-star
// sprite and the stage list are not checked.
void StageListCtl::RequireLayout() const {
  const char* missing = !sceneTransitionManager ? "sceneTransitionManager"
                        : !scrollSnap           ? "scrollSnap"
                        : !ItemStageTfm         ? "ItemStageTfm"
                        : !content              ? "content"
                        : !btnOk                ? "btnOk"
                                                : nullptr;
  if (missing)
    throw std::logic_error(fmt::format("StageListCtl: {} is not set", missing));
}

void StageListCtl::BuildCards(const Records& records) {
  // The first stage of the list is always open; each later one once the one before is cleared.
  bool previousCleared = true;
  // If just the first of three stages is cleared, the first two are open and the third is locked.
  // The test looks one stage back and no further, so a cleared stage opens its successor whatever
  // came before.
  for (const StageNumber& number : stageSettingSO.Stages()) {
    StagePrefsDto stage{number.Level, number.Wave};
    AddCard(stage, records, previousCleared);
    previousCleared = records.clearData.count(stage.GetClearDataKeyName()) > 0;
  }
}

void StageListCtl::AddCard(const StagePrefsDto& stage, const Records& records, bool canSelect) {
  const std::string key = stage.GetClearDataKeyName();
  engine::GameObject& card = ItemStageTfm->Instantiate(&content->gameObject());
  auto model = std::make_shared<StageItemModel>();
  // Set before the thumbnail load starts, because that load builds its address from this value.
  model->StagePrefsDto.SetValueAndForceNotify(stage);
  LoadThumbnailAsync(model).Forget();
  auto clear = records.clearData.find(key);
  model->Star.SetValue(clear == records.clearData.end() ? 0 : clear->second.Star);
  // The reward is for a first clear, so a stage with any stars shows 0 gold. A stage without a
  // record, or with a record of 0 stars, shows its full reward.
  model->Gold.SetValue(model->Star.Value() != 0 ? 0 : records.rewards.RewardOf(key).Gold);
  model->CanSelect.SetValue(canSelect);
  StageItemView::Bind(*model, StageItemViewBag(card, unstarSprite), card);
  models.push_back(std::move(model));
}

// Takes the shared pointer by value so that the coroutine keeps the model alive across the wait;
// nobody awaits the task.
engine::Task<void> StageListCtl::LoadThumbnailAsync(std::shared_ptr<StageItemModel> model) {
  const std::string address = fmt::format(fmt::runtime(PathConst::STAGE_THUMBNAIL_TEMPLATE),
                                          FormatMod::StageName(model->StagePrefsDto.Value()));
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  model->Thumbnail.SetValue(co_await assets.LoadAsync<engine::Sprite>(address));
}

void StageListCtl::StartCarousel(const StagePrefsDto& chosen) {
  // A chosen stage missing from the list centres the first card.
  int index = IndexOf(chosen);
  // The start index is set before Init. The handler is attached after it, so the button's first
  // state is set by the direct call at the end.
  scrollSnap->SetIndex(index < 0 ? 0 : index);
  scrollSnap->Init();
  scrollSnap->OnIndexChanged = [this](int next) { IndexChangedHandler(next); };
  IndexChangedHandler(scrollSnap->Index());
}

// Gives the first match if a stage is listed twice, and -1 if there is none.
int StageListCtl::IndexOf(const StagePrefsDto& stage) const {
  for (std::size_t i = 0; i < models.size(); ++i)
    if (models[i]->StagePrefsDto.Value().Equals(stage))
      return static_cast<int>(i);
  return -1;
}

// The range is tested before the vector is read, so -1, an index past the end or an empty list
// counts as not selectable.
bool StageListCtl::CanSelectAt(int index) const {
  return index >= 0 && index < static_cast<int>(models.size()) &&
         models[static_cast<std::size_t>(index)]->CanSelect.Value();
}

void StageListCtl::IndexChangedHandler(int index) {
  btnOk->SetInteractable(CanSelectAt(index));
}

// Tests the card again rather than relying on the button's state, and saves the stage before the
// battle transition starts.
void StageListCtl::OnOk() {
  int index = scrollSnap->Index();
  if (!CanSelectAt(index))
    return;
  StagePrefs::Save(models[static_cast<std::size_t>(index)]->StagePrefsDto.Value());
  sceneTransitionManager->GoBattle();
}
