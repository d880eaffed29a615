/*
 * Keeps a table from address to type, loader, labels and cached result, and serves asynchronous
 * loads from a queue. LoadAsync checks the address and type at once, then queues a request stamped
 * with the current frame. FrameUpdate later takes the requests of earlier frames, gets each asset
 * through Load and hands it, or the error, to the waiter. Instantiate bypasses the queue but uses
 * the same check and cache. Entries are not erased once added, so a queued address can still be
 * looked up when it is served.
 */
#include "platform/core/Assets.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {

// __cxa_demangle returns a malloc'ed buffer that the caller must free, so the text is copied
// before the free. If demangling fails the raw type name is used, and freeing null does nothing.
std::string TypeName(std::type_index type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return name;
}

// An address without a slash is its own name; one that ends in a slash gives an empty name.
std::string LastSegment(const std::string& address) {
  std::size_t slash = address.rfind('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

}  // namespace

// address_ is declared before name_ and so is initialised first. LastSegment must read the member,
// because the parameter has been moved from by then.
Template::Template(std::string address, TemplateBuilder build)
    : address_(std::move(address)), name_(LastSegment(address_)), build_(std::move(build)) {}

GameObject& Template::Instantiate(GameObject* parent) const {
  Scene& scene = parent ? parent->scene() : Engine::Current().scenes().activeScene();
  return scene.Instantiate(build_, name_, parent);
}

Assets::Assets() : Assets(Engine::Current()) {}

Assets::Assets(Engine& engine) : engine_(engine) {}

Assets::~Assets() {
  // Loads still queued are abandoned: their waiters are destroyed, not resumed.
  std::vector<Request> dropped = std::move(pending_);
  dropped.clear();
}

void Assets::Add(std::string address, std::type_index type, Loader load,
                 std::vector<std::string> labels) {
  if (address.empty())
    throw std::invalid_argument("asset address is empty");
  if (!load)
    throw std::invalid_argument("asset '" + address + "' has no loader");
  // emplace would silently keep the old entry on a duplicate, so a taken address is refused before
  // it.
  if (IsRegistered(address))
    throw std::invalid_argument("asset address already registered: '" + address + "'");
  entries_.emplace(std::move(address), Entry{type, std::move(load), std::move(labels), nullptr});
}

void Assets::RegisterTemplate(std::string address, TemplateBuilder build,
                              std::vector<std::string> labels) {
  // Tested here because the loader passed on below is a lambda and never empty, so the loader
  // check in Add cannot notice a missing builder.
  if (!build)
    throw std::invalid_argument("template '" + address + "' has no builder");
  // The loader hands out this one Template, so a load after Release returns the same object. The
  // address is copied here and moved only in the call below.
  auto made = std::make_shared<Template>(address, std::move(build));
  Register<Template>(
      std::move(address), [made] { return made; }, std::move(labels));
}

bool Assets::IsLoaded(const std::string& address) const {
  auto it = entries_.find(address);
  return it != entries_.end() && it->second.cached != nullptr;
}

// Types must match exactly, and a base class does not count: assets are held as shared_ptr<void>
// and cast straight back to the requested type. The reference stays valid while other entries are
// added, since std::map does not move its nodes.
Assets::Entry& Assets::Check(const std::string& address, std::type_index type) {
  auto it = entries_.find(address);
  if (it == entries_.end())
    throw std::out_of_range("unknown asset address: '" + address + "'");
  if (it->second.type != type)
    throw std::invalid_argument("asset '" + address + "' is a " + TypeName(it->second.type) +
                                ", not a " + TypeName(type));
  return it->second;
}

std::vector<std::string> Assets::AddressesWithLabel(const std::string& label,
                                                    std::type_index type) const {
  std::vector<std::string> addresses;
  for (const auto& [address, entry] : entries_) {
    bool labelled =
        std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end();
    // Entries with the label but another type are skipped, so one label may span several types.
    if (labelled && entry.type == type)
      addresses.push_back(address);
  }
  if (addresses.empty())
    throw std::out_of_range("no asset of type " + TypeName(type) + " has the label '" + label +
                            "'");
  return addresses;
}

void Assets::Enqueue(const std::string& address, Delivery deliver) {
  pending_.push_back({address, engine_.time().frameCount(), std::move(deliver)});
}

std::shared_ptr<void> Assets::Load(const std::string& address, Entry& entry) {
  if (!entry.cached) {
    std::shared_ptr<void> asset = entry.load();
    if (!asset)
      throw std::runtime_error("asset loader for '" + address + "' returned nothing");
    // Stored only once the loader has succeeded: a throw or a null result leaves the cache empty,
    // and a later load tries again.
    entry.cached = std::move(asset);
  }
  return entry.cached;
}

GameObject& Assets::Instantiate(const std::string& address, GameObject* parent) {
  Entry& entry = Check(address, typeid(Template));
  return std::static_pointer_cast<Template>(Load(address, entry))->Instantiate(parent);
}

void Assets::Release(const std::string& address) {
  auto it = entries_.find(address);
  if (it == entries_.end())
    throw std::out_of_range("unknown asset address: '" + address + "'");
  // Drops only the cache's reference; holders of the shared_ptr keep their asset. Releasing an
  // asset that is not loaded changes nothing.
  it->second.cached.reset();
}

void Assets::FrameUpdate() {
  if (pending_.empty())
    return;
  // Requests are queued in frame order: those from earlier frames are a prefix.
  std::int64_t frame = engine_.time().frameCount();
  // A request made in frame 7 is due in frame 8. One queued by a delivery during frame 8 carries
  // frame 8 and waits for frame 9.
  auto due = std::find_if(pending_.begin(), pending_.end(),
                          [frame](const Request& r) { return r.frame >= frame; });
  // Deliveries may queue further loads, which would invalidate iterators into pending_, so the due
  // requests are moved to their own list first.
  serving_.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(due));
  pending_.erase(pending_.begin(), due);

  // A loader that fails runs once per frame, not once per request.
  std::map<std::string, std::exception_ptr> failed;
  for (Request& request : serving_) {
    std::shared_ptr<void> asset;
    std::exception_ptr error;
    if (auto it = failed.find(request.address); it != failed.end()) {
      error = it->second;
    } else {
      try {
        asset = Load(request.address, entries_.at(request.address));
      } catch (...) {
        error = std::current_exception();
        failed.emplace(request.address, error);
      }
    }
    request.deliver(std::move(asset), error);
  }
  serving_.clear();
}

}  // namespace engine
