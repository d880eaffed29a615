/*
 * Puts the data calls through one coroutine, Pass, which asks Enter whether the call may go on,
 * waits out the delay and then awaits the inner backend. The public methods wrap their arguments
 * in a function object for Pass, with commits and function calls marked as writes. Reachability
 * and presence go round Pass, so the failure counter and the delay don't touch them.
 */
#include "platform/backend/FakeBackend.h"

#include "platform/core/Scheduler.h"

namespace engine {

namespace {

[[noreturn]] void ThrowUnavailable(const char* why) {
  throw BackendError(BackendError::Code::Unavailable, why);
}

}  // namespace

void FakeBackend::Enter() {
  ++calls;
  if (offline)
    ThrowUnavailable("backend unavailable");
  // Tested after offline, so calls refused while offline leave the counter alone. With
  // failNextCalls at 2 the next two calls throw and take it to 0; the third goes on.
  if (failNextCalls > 0) {
    --failNextCalls;
    ThrowUnavailable("backend unavailable");
  }
  if (!inner)
    ThrowUnavailable("not served by this backend");
}

template <class T>
Task<T> FakeBackend::Pass(std::function<Task<T>(IBackend&)> call, bool writes) {
  Enter();
  for (int i = 0; i < delayFrames; ++i)
    co_await NextFrame();
  T answer = co_await call(*inner);
  // The inner call has finished by now, so the write stays applied though its caller sees a
  // failure. If the inner call itself fails, its own error comes out instead.
  if (writes && loseReplies)
    ThrowUnavailable("the reply was lost");
  co_return answer;
}

Task<bool> FakeBackend::IsReachableAsync() {
  ++probes;
  if (offline)
    return Task<bool>::FromResult(false);
  return inner ? inner->IsReachableAsync() : Task<bool>::FromResult(true);
}

Task<std::string> FakeBackend::SignInAnonymouslyAsync() {
  return Pass<std::string>([](IBackend& backend) { return backend.SignInAnonymouslyAsync(); });
}

Task<std::optional<Document>> FakeBackend::GetAsync(std::string collection, std::string id) {
  return Pass<std::optional<Document>>(
      [collection = std::move(collection), id = std::move(id)](IBackend& backend) {
        return backend.GetAsync(collection, id);
      });
}

Task<std::vector<Document>> FakeBackend::QueryAsync(backend::Query query) {
  return Pass<std::vector<Document>>(
      [query = std::move(query)](IBackend& backend) { return backend.QueryAsync(query); });
}

Task<backend::CommitResult> FakeBackend::CommitAsync(std::vector<backend::Write> writes) {
  return Pass<backend::CommitResult>(
      [writes = std::move(writes)](IBackend& backend) { return backend.CommitAsync(writes); },
      true);
}

Task<nlohmann::json> FakeBackend::CallFunctionAsync(std::string name, nlohmann::json data) {
  return Pass<nlohmann::json>(
      [name = std::move(name), data = std::move(data)](IBackend& backend) {
        return backend.CallFunctionAsync(name, data);
      },
      true);
}

void FakeBackend::WatchPresence(std::function<void()> onConnected,
                                std::function<void()> onDisconnected) {
  if (inner)
    inner->WatchPresence(std::move(onConnected), std::move(onDisconnected));
}

}  // namespace engine
