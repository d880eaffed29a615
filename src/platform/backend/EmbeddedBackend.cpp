/*
 * Turns each backend call into work for one worker thread, where the database, the account and the
 * presence state live without locks. A data call goes through OnWorker to SignedIn and Service,
 * which sign in and open the database on first use and reuse both afterwards. Results and presence
 * notices travel back through the scheduler current when the call was made. Only the user id
 * crosses threads directly, under its own mutex.
 */
#include "platform/backend/EmbeddedBackend.h"

#include <nlohmann/json.hpp>

#include "Version.h"
#include "backend/core/Records.h"
#include "backend/store/SqliteStore.h"
#include "platform/backend/Credentials.h"
#include "platform/backend/FieldJson.h"
#include "platform/backend/MainThreadCompletion.h"
#include "platform/backend/WorkerThread.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Opening, heartbeat and closing must name the same connection, as they act on one presence.
constexpr const char* PRESENCE_CONNECTION = "game";
constexpr const char* INSTANCE_ID = "embedded";
constexpr const char* USERS = "users";
constexpr const char* OLD_FIELD_GOLD = "gold";
constexpr const char* OLD_FIELD_PAYMENT_IDS_JSON = "paymentIdsJson";

// The fields of the old user document that the new one takes over.
FieldMap CarriedFields(const FieldMap& old) {
  // Only these two fields survive: an old document with gold 50 and a name yields just gold 50,
  // and one with neither yields an empty map.
  FieldMap carried;
  for (const char* name : {OLD_FIELD_GOLD, OLD_FIELD_PAYMENT_IDS_JSON}) {
    auto it = old.find(name);
    if (it != old.end())
      carried.emplace(it->first, it->second);
  }
  return carried;
}

}  // namespace

// Main thread only; posted work checks `alive` so nothing runs for a destroyed backend.
struct EmbeddedBackend::PresenceHandlers {
  std::function<void()> onConnected;
  // Cleared by the destructor and read by posted notices.
  bool alive = true;
};

EmbeddedBackend::EmbeddedBackend(const fs::path& dataDir)
    : dataDir_(dataDir),
      handlers_(std::make_shared<PresenceHandlers>()),
      worker_(std::make_unique<WorkerThread>()) {
  // Does nothing until WatchPresence has set a scheduler.
  worker_->Every(HEARTBEAT_PERIOD, [this] { KeepPresence(); });
  worker_->Every(UPKEEP_PERIOD, [this] {
    // Upkeep doesn't open the database by itself; it waits until some call has done so.
    if (service_)
      service_->RunUpkeep();
  });
}

// The order matters: notices are silenced first, then the closing of the presence is queued behind
// earlier calls, and the worker ends while the service and account it uses still exist.
EmbeddedBackend::~EmbeddedBackend() {
  handlers_->alive = false;
  worker_->Post([this] { ClosePresence(); });
  worker_.reset();
}

template <class F>
auto EmbeddedBackend::OnWorker(F work) -> Task<std::invoke_result_t<F>> {
  using T = std::invoke_result_t<F>;
  try {
    // The scheduler is looked up on the calling thread, and the task is taken before the
    // completion moves into the posted work.
    MainThreadCompletion<T> completion(CurrentScheduler());
    Task<T> task = completion.task();
    worker_->Post([completion = std::move(completion), work = std::move(work)]() mutable {
      completion.Complete(work);
    });
    return task;
  } catch (...) {
    // A failure to set up or post the work reaches the caller through the task, like a failure of
    // the work itself.
    return Task<T>::FromException(std::current_exception());
  }
}

Task<bool> EmbeddedBackend::IsReachableAsync() {
  // The service runs inside the process, so there is nothing to probe and the worker isn't
  // involved.
  return Task<bool>::FromResult(true);
}

Task<std::string> EmbeddedBackend::SignInAnonymouslyAsync() {
  return OnWorker([this] { return SignedIn().uid; });
}

std::string EmbeddedBackend::userId() const {
  // The worker writes the id during sign-in while other threads may read it; it is empty until
  // then.
  std::lock_guard lock(uidMutex_);
  return uid_;
}

Task<std::optional<Document>> EmbeddedBackend::GetAsync(std::string collection, std::string id) {
  return OnWorker([this, collection = std::move(collection), id = std::move(id)] {
    return Service().Get(SignedIn(), collection, id);
  });
}

Task<std::vector<Document>> EmbeddedBackend::QueryAsync(backend::Query query) {
  return OnWorker(
      [this, query = std::move(query)] { return Service().RunQuery(SignedIn(), query); });
}

Task<backend::CommitResult> EmbeddedBackend::CommitAsync(std::vector<backend::Write> writes) {
  return OnWorker(
      [this, writes = std::move(writes)] { return Service().Commit(SignedIn(), writes); });
}

Task<nlohmann::json> EmbeddedBackend::CallFunctionAsync(std::string name, nlohmann::json data) {
  return OnWorker([this, name = std::move(name), data = std::move(data)] {
    return Service().CallFunction(SignedIn(), name, data);
  });
}

void EmbeddedBackend::WatchPresence(std::function<void()> onConnected,
                                    std::function<void()> /*onDisconnected*/) {
  handlers_->onConnected = std::move(onConnected);
  worker_->Post([this, scheduler = &CurrentScheduler()] {
    // Set before opening, so that if OpenPresence throws, the next KeepPresence finds a scheduler
    // and tries again.
    presenceScheduler_ = scheduler;
    OpenPresence();
    NotifyConnected();
  });
}

void EmbeddedBackend::SeedRivals(std::vector<RivalSource> rivals) {
  worker_->Post([this, rivals = std::move(rivals)] {
    for (const RivalSource& rival : rivals)
      if (!Service().store().Get(backend::records::kUsers, rival.uid))
        Service().SeedRival(rival.make());
  });
}

backend::Service& EmbeddedBackend::Service() {
  // Runs on the worker, so the check needs no lock. If construction throws, service_ stays null
  // and the next call starts over.
  if (!service_) {
    const fs::path database = dataDir_ / DATABASE_FILE;
    // SQLite creates a missing file but not its folder.
    fs::create_directories(database.parent_path());
    backend::ServiceOptions options;
    options.instanceId = INSTANCE_ID;
    options.appVersion = siege::kVersion;
    options.followAppVersion = true;
    service_ = std::make_unique<backend::Service>(
        std::make_unique<backend::store::SqliteStore>(database.string(), backend::StoreOptions{}),
        std::move(options));
  }
  return *service_;
}

const backend::Caller& EmbeddedBackend::SignedIn() {
  // If SignIn throws, caller_ stays empty and the next call signs in again. Once it is set, the
  // migration isn't repeated in this run.
  if (!caller_) {
    caller_ = SignIn();
    {
      std::lock_guard lock(uidMutex_);
      uid_ = caller_->uid;
    }
    MigrateOldUserFile(*caller_);
  }
  return *caller_;
}

backend::Caller EmbeddedBackend::SignIn() {
  CredentialStore credentials(dataDir_, CredentialStore::EMBEDDED_KEY);
  if (std::optional<Credentials> stored = credentials.Load()) {
    try {
      return Service().Authenticate(stored->token);
    } catch (const BackendError& e) {
      // Only an unknown token leads to a new account. Any other error goes to the caller, so a
      // passing failure doesn't replace the stored account.
      if (e.code() != BackendError::Code::Unauthenticated)
        throw;
      log::Warn("the stored backend account is unknown to the database; signing in anew");
    }
  }
  backend::SignInResult account = Service().SignInAnonymously();
  // Saved under the same key, so this replaces the entry that was refused; later starts load this
  // account.
  credentials.Save({account.uid, account.token});
  return {account.uid};
}

// A file that cannot be carried (unreadable, or refused by the database) stays where it is and
// is tried again at the next start; the game starts either way.
void EmbeddedBackend::MigrateOldUserFile(const backend::Caller& caller) {
  const fs::path old = dataDir_ / OLD_USER_FILE;
  if (!Files::Exists(old))
    return;
  try {
    FieldMap carried = CarriedFields(FieldsFromJson(nlohmann::json::parse(Files::ReadFile(old))));
    if (!carried.empty()) {
      backend::Write merge;
      merge.kind = backend::WriteKind::Merge;
      merge.collection = USERS;
      merge.id = caller.uid;
      merge.fields = std::move(carried);
      Service().Commit(caller, {merge});
    }
    // Renamed only after the commit, so a failed commit leaves the file for another try. The
    // suffix is appended without a separator, giving local.json.migrated, which the check above no
    // longer finds. A document with nothing to carry is renamed too.
    fs::path migrated = old;
    migrated += OLD_USER_FILE_SUFFIX;
    fs::rename(old, migrated);
    log::Info("the old user document moved into the backend database: {}", migrated.string());
  } catch (const std::exception& e) {
    log::Error("the old user document stays where it is: {}: {}", old.string(), e.what());
  }
}

void EmbeddedBackend::OpenPresence() {
  // Watching again while the presence is open doesn't open it twice.
  if (presenceOpen_)
    return;
  Service().PresenceOpened(SignedIn(), PRESENCE_CONNECTION);
  // Set last, so a throw above leaves it false and the next heartbeat opens again.
  presenceOpen_ = true;
}

void EmbeddedBackend::NotifyConnected() {
  // The notice holds its own share of the handlers, since it may run after the backend is gone. It
  // reads the callback when it runs, so a later WatchPresence replaces it even for a notice
  // already posted.
  presenceScheduler_->Post([handlers = handlers_] {
    if (handlers->alive && handlers->onConnected)
      handlers->onConnected();
  });
}

// Renews the lease, or opens the presence again after a failed attempt.
void EmbeddedBackend::KeepPresence() {
  // No scheduler means nobody has watched the presence yet.
  if (!presenceScheduler_)
    return;
  if (presenceOpen_) {
    Service().PresenceHeartbeat(SignedIn(), PRESENCE_CONNECTION);
    return;
  }
  OpenPresence();
  NotifyConnected();
}

void EmbeddedBackend::ClosePresence() {
  // An open presence implies caller_ is set, because OpenPresence signs in first.
  if (presenceOpen_)
    Service().PresenceClosed(*caller_, PRESENCE_CONNECTION);
  presenceOpen_ = false;
}

}  // namespace engine
