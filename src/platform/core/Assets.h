// Assets by address: typed assets made by registered loaders, loaded asynchronously and cached,
// and templates (the game's prefabs), factory functions that build a subtree of objects.
//
// A load always completes in a later frame's FrameUpdate, never inside the call, even when the
// asset is already cached, so callers see one timing. Loads of one address share one loader
// run; the result stays cached until Release. An unknown address throws std::out_of_range and a
// wrong type std::invalid_argument, at the call; a failing loader fails the task.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Task.h"

namespace engine {

class GameObject;

using TemplateBuilder = std::function<void(GameObject& root)>;

// A template: builds its subtree under a new root named after the address's last segment
// ("Units/Knight" makes "Knight"). Components wake once the whole subtree exists.
class Template {
 public:
  Template(std::string address, TemplateBuilder build);

  const std::string& address() const { return address_; }
  const std::string& name() const { return name_; }
  // Under `parent`, or at the root of the active scene when it is null.
  GameObject& Instantiate(GameObject* parent = nullptr) const;

 private:
  std::string address_;
  std::string name_;
  TemplateBuilder build_;
};

class Assets : public EngineSystem {
 public:
  // For Engine::Current().
  Assets();
  explicit Assets(Engine& engine);
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;
  ~Assets() override;

  // Throws std::invalid_argument when the address is empty or taken.
  template <class T>
  void Register(std::string address, std::function<std::shared_ptr<T>()> loader,
                std::vector<std::string> labels = {}) {
    Add(std::move(address), typeid(T), Erase(std::move(loader)), std::move(labels));
  }
  void RegisterTemplate(std::string address, TemplateBuilder build,
                        std::vector<std::string> labels = {});

  bool IsRegistered(const std::string& address) const { return entries_.count(address) > 0; }
  bool IsLoaded(const std::string& address) const;

  template <class T>
  Task<std::shared_ptr<T>> LoadAsync(const std::string& address) {
    Check(address, typeid(T));
    TaskCompletionSource<std::shared_ptr<T>> loaded;
    Enqueue(address, [loaded](std::shared_ptr<void> asset, std::exception_ptr error) mutable {
      if (error)
        loaded.SetException(error);
      else
        loaded.SetResult(std::static_pointer_cast<T>(std::move(asset)));
    });
    return loaded.Task();
  }
  // Every asset of type T with `label`, in address order. Throws std::out_of_range when there
  // is none.
  template <class T>
  Task<std::vector<std::shared_ptr<T>>> LoadByLabelAsync(const std::string& label) {
    std::vector<Task<std::shared_ptr<T>>> loads;
    for (const std::string& address : AddressesWithLabel(label, typeid(T)))
      loads.push_back(LoadAsync<T>(address));
    return WhenAll(std::move(loads));
  }
  Task<std::shared_ptr<Template>> LoadTemplateAsync(const std::string& address) {
    return LoadAsync<Template>(address);
  }

  // Builds the template at `address` now (templates are code, nothing to wait for).
  GameObject& Instantiate(const std::string& address, GameObject* parent = nullptr);

  // Drops the cached asset; the next load runs the loader again.
  void Release(const std::string& address);

  void FrameUpdate() override;

 private:
  using Loader = std::function<std::shared_ptr<void>()>;
  using Delivery = std::function<void(std::shared_ptr<void>, std::exception_ptr)>;

  struct Entry {
    std::type_index type;
    Loader load;
    std::vector<std::string> labels;
    std::shared_ptr<void> cached;
  };
  struct Request {
    std::string address;
    std::int64_t frame;
    Delivery deliver;
  };

  template <class T>
  static Loader Erase(std::function<std::shared_ptr<T>()> loader) {
    if (!loader)
      return {};
    return [loader = std::move(loader)]() -> std::shared_ptr<void> { return loader(); };
  }
  void Add(std::string address, std::type_index type, Loader load, std::vector<std::string> labels);
  Entry& Check(const std::string& address, std::type_index type);
  std::vector<std::string> AddressesWithLabel(const std::string& label, std::type_index type) const;
  void Enqueue(const std::string& address, Delivery deliver);
  std::shared_ptr<void> Load(const std::string& address, Entry& entry);

  Engine& engine_;
  std::map<std::string, Entry> entries_;
  std::vector<Request> pending_;
  std::vector<Request> serving_;
};

}  // namespace engine
