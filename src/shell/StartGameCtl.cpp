/*
 * Runs the start-up as a chain of coroutines. Start launches RunAsync, which awaits PrepareLoading
 * and then either changes scene or opens a dialog, depending on whether a message came back.
 * PrepareLoading works in a fixed order: sign-in, settings gates, presence, player data, unpaid
 * rewards, with network checks in between. Its results go to PlayerObserver and the local
 * repositories rather than into the component, which may be destroyed while a call is pending.
 */
#include "shell/StartGameCtl.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "Version.h"
#include "gamedata/MetaDto.h"
#include "gamedata/MetaUpdatator.h"
#include "online/DocumentMapping.h"
#include "online/FirestoreAPI.h"
#include "online/PendingRewards.h"
#include "online/PlayerObserver.h"
#include "online/SettingDoc.h"
#include "online/StatusDoc.h"
#include "online/UserDoc.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "shell/DialogWidget.h"
#include "shell/FirstRunData.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"
#include "shell/NetworkCheckCtl.h"
#include "shell/SceneStackManager.h"
#include "shell/SceneTransitionManager.h"
#include "storage/repo/AllCraftsRepo.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/LevelSheetRepo.h"

namespace {

engine::Task<bool> IsOnlineAsync() {
  return NetworkCheckCtl::IsOnlineAsync(engine::CurrentBackend());
}

// Microseconds since the Unix epoch, the same unit that LocalHourMinute divides down to seconds.
backend::Timestamp NowUtc() {
  using namespace std::chrono;
  return {duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()};
}

// " HH:mm" of the instant in the device's time zone.
std::string LocalHourMinute(backend::Timestamp instant) {
  const std::time_t seconds = static_cast<std::time_t>(instant.micros / 1000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Both numbers are padded to two digits, so five past nine gives " 09:05", leading space
  // included.
  return fmt::format(" {:02}:{:02}", local.tm_hour, local.tm_min);
}

// Replaces only the first "{0}"; a text without one comes back unchanged.
std::string ReplacePlaceholder(std::string text, const std::string& value) {
  const std::string placeholder = "{0}";
  if (auto at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), value);
  return text;
}

// The levels now on the player's record apply to the ally kinds of this run.
void ApplyLevelsToAllies(const LevelEntity& levels) {
  std::optional<LevelSheetEntity> sheet = LevelSheetRepo().Load();
  // The exception passes through SaveJson and PrepareLoading up to RunAsync, so a missing sheet
  // ends the start on the error dialog.
  if (!sheet)
    throw std::runtime_error("レベルシートがありません。");
  MetaUpdatator(levels, *sheet, *AllyMeta::Instance().MetaDto()).All();
}

}  // namespace

StartGameCtl::StartGameCtl() : appVersion(siege::kVersion) {}

void StartGameCtl::Start() {
  // Nothing awaits this task, which is why RunAsync handles exceptions itself.
  RunAsync().Forget();
}

engine::Task<void> StartGameCtl::RunAsync() {
  // Taken before the first suspension. After a co_await the object may be gone, and this handle
  // can still be asked without touching the component.
  const std::weak_ptr<void> alive = gameObject().lifetime();
  try {
    std::optional<std::string> message = co_await PrepareLoading();
    if (alive.expired())
      co_return;
    // An empty message counts as no message and also moves on to the next scene.
    if (!message || message->empty()) {
      SceneStackManager::Instance().LoadSceneAsync(NextSceneName(), true);
      co_return;
    }
    // Without a dialogWidget this throws into the handler below, which logs it; OpenErrorDialog
    // then returns without showing anything.
    OpenReloadDialog(*message);
  } catch (const std::exception& e) {
    engine::log::Error("起動に失敗しました: {}", e.what());
    if (!alive.expired())
      OpenErrorDialog();
  }
}

engine::Task<std::optional<std::string>> StartGameCtl::PrepareLoading() {
  // The scene may go while this runs: nothing below touches the component.
  const std::string version = appVersion;
  co_await engine::WhenAll(std::vector<engine::Task<void>>{});
  if (!co_await IsOnlineAsync())
    co_return Msg::Get(MsgConst::E_OFFLINE);

  engine::IBackend& backend = engine::CurrentBackend();
  const std::string uid = co_await backend.SignInAnonymouslyAsync();
  // Anonymous accounts have no display name.
  engine::log::Info("User signed in successfully: {} ({})", "", uid);
  if (!co_await IsOnlineAsync())
    co_return Msg::Get(MsgConst::E_OFFLINE);

  const SettingDoc setting = co_await FirestoreAPI::GetSettingAsync();
  // Maintenance is checked before the version, so an outdated build sees the maintenance text
  // while both apply.
  if (setting.IsMaintenance)
    co_return MaintenanceMessage(setting.ScheduledEndTime, NowUtc());
  if (std::optional<std::string> outdated = VersionMessage(setting, version))
    co_return outdated;
  PlayerObserver& player = PlayerObserver::Instance();
  // Reached only past both gates; a start stopped by either leaves these two settings as they
  // were.
  player.RandomSeedRangeListEntity = setting.RandomSeedRangeListEntity();
  player.AdFrequency = setting.AdFrequency;

  if (!co_await IsOnlineAsync())
    co_return Msg::Get(MsgConst::E_OFFLINE);
  FirestoreAPI::WatchPresence();

  if (!co_await IsOnlineAsync())
    co_return Msg::Get(MsgConst::E_OFFLINE);
  co_await FetchDataOrCreateDefaultAsync();
  // Runs after the fetch because it adds the paid gold to the Gold value that the fetch sets.
  co_await PayUnpaidRewardsAsync();
  co_return std::nullopt;
}

std::string StartGameCtl::MaintenanceMessage(std::optional<backend::Timestamp> end,
                                             backend::Timestamp now) {
  // The end instant itself still counts as maintenance with a time. For an end at 18:30:00 local
  // time, a call at 18:30:00 fills in " 18:30", and a call one second later gets the text without
  // a time.
  if (end && now <= *end)
    return ReplacePlaceholder(Msg::Get(MsgConst::E_MAINTENANCE_WITH_TIME), LocalHourMinute(*end));
  return Msg::Get(MsgConst::E_MAINTENANCE);
}

std::optional<std::string> StartGameCtl::VersionMessage(const SettingDoc& setting,
                                                        const std::string& appVersion) {
  switch (setting.CheckUpdate(appVersion)) {
    case SettingDoc::UpdateStatus::Ok:
      return std::nullopt;
    case SettingDoc::UpdateStatus::Wait:
      return Msg::Get(MsgConst::E_APP_VERSION_WAIT);
    case SettingDoc::UpdateStatus::Update:
      return Msg::Get(MsgConst::E_APP_VERSION_UPDATE);
  }
  // Reached only when CheckUpdate returns a value outside the three cases above.
  throw std::runtime_error("Unknown status");
}

engine::Task<void> StartGameCtl::FetchDataOrCreateDefaultAsync() {
  const engine::FieldMap statusDict = co_await FirestoreAPI::GetStatusDictAsync();
  const engine::FieldMap userDict = co_await FirestoreAPI::GetUserDictAsync();
  // Merge is the document completed with defaults and Difference holds just the fields it lacked.
  // The differences go to the backend while the rest of this method reads the merged maps, so no
  // second read is needed.
  DefeaultMergeResult status = CreateDefaultMergeAndDiffDict<StatusDoc>(statusDict);
  DefeaultMergeResult user = CreateDefaultMergeAndDiffDict<UserDoc>(userDict);
  // Comes before the local updates: an exception here leaves the player's numbers and the local
  // records untouched.
  co_await SetDefaultDiffValue(std::move(status.Difference), std::move(user.Difference));

  const UserDoc userDoc = ToDocument<UserDoc>(user.Merge);
  const StatusDoc statusDoc = ToDocument<StatusDoc>(status.Merge);
  PlayerObserver& player = PlayerObserver::Instance();
  player.Gold.SetValue(userDoc.Gold);
  player.Gem.SetValue(userDoc.Gem);
  player.Name.SetValue(statusDoc.Name);
  player.Rank.SetValue(statusDoc.Rank);
  player.IsOnlineBattleReady.SetValue(statusDoc.IsOnlineBattleReady);

  SaveJson(userDoc);
  if (SetUnitProductionIfDefault())
    engine::log::Info("first run: a new unit production");
}

engine::Task<void> StartGameCtl::SetDefaultDiffValue(engine::FieldMap statusDiffDict,
                                                     engine::FieldMap userDiffDict) {
  // The writes run one after the other, so an exception from the status write skips the user
  // write. The next start works out both differences afresh from the documents.
  co_await FirestoreAPI::SetStatusAsync(std::move(statusDiffDict));
  co_await FirestoreAPI::SetUserAsync(std::move(userDiffDict));
}

void StartGameCtl::SaveJson(const UserDoc& userDoc) {
  const LevelEntity levels = userDoc.LevelEntity();
  LevelRepo().Save(levels);
  AllCraftsRepo().UpdateCraft(AllCraftsRepo::FIRST_INDEX, userDoc.CraftEntity());
  // This run started with the levels stored before; the record may have come from another
  // device.
  ApplyLevelsToAllies(levels);
}

engine::Task<void> StartGameCtl::PayUnpaidRewardsAsync() {
  // Catching here keeps a failed payout away from RunAsync, so the start still goes on to the next
  // scene.
  try {
    PendingRewardStore store;
    if (store.Pending().empty())
      co_return;
    const RewardPayout payout = co_await store.PayAllAsync();
    // Added to the value already in the record: with 500 gold fetched and 120 paid, the player
    // sees 620.
    PlayerObserver::Instance().Gold.SetValue(PlayerObserver::Instance().Gold.Value() +
                                             static_cast<int>(payout.PaidGold));
    engine::log::Info("unpaid stage rewards: {} gold paid, {} still pending", payout.PaidGold,
                      payout.Remaining);
  } catch (const std::exception& e) {
    engine::log::Error("未払いの報酬を支払えませんでした: {}", e.what());
  }
}

const char* StartGameCtl::NextSceneName() {
  if (engine::Engine::Current().scenes().IsRegistered(SceneTransitionManager::SCENE_HOME))
    return SceneTransitionManager::SCENE_HOME;
  return SceneTransitionManager::SCENE_STAGE_SELECT;
}

void StartGameCtl::OpenReloadDialog(const std::string& message) {
  if (!dialogWidget)
    throw std::logic_error("StartGameCtl: dialogWidget is not set");
  DialogDto dto;
  dto.Description = message;
  // The callback captures nothing, so it does not depend on this component still existing when the
  // delay ends.
  dto.YesDto = DialogBtnDto{OK_LABEL, []() -> engine::Task<void> {
                              co_await engine::Delay(RELOAD_DELAY);
                              SceneStackManager::Instance().LoadSceneAsync(
                                  SceneTransitionManager::SCENE_START, true);
                            }};
  dialogWidget->Init(dto);
  dialogWidget->Open(true);
}

void StartGameCtl::OpenErrorDialog() {
  // Returns instead of throwing, because this is called from RunAsync's handler, where a new
  // exception would not be caught again.
  if (!dialogWidget)
    return;
  DialogDto dto;
  dto.Description = Msg::Get(MsgConst::E_DEFAULT);
  dialogWidget->Init(dto);
  dialogWidget->Open(true);
}
