/*
 * Finds the window module beside the running binary, opens it and returns the table its entry
 * point supplies. LoadWindowModule keeps that table's address under a mutex, so simultaneous first
 * callers open the module once.
 */
#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "platform/window/WindowPlatform.h"

namespace engine {

namespace {

std::filesystem::path ModulePath() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  // When the link cannot be read the result is the bare file name, which dlopen looks up on the
  // system's library search path.
  return (error ? std::filesystem::path{} : binary.parent_path()) / kWindowModuleFile;
}

std::string LoadError(const std::filesystem::path& path, const std::string& what) {
  return "cannot load the window module " + path.string() + ": " + what;
}

// The module stays loaded until the process ends: SDL's own threads and atexit work outlive any
// one window.
const WindowModule& OpenModule() {
  const std::filesystem::path path = ModulePath();
  // RTLD_NOW resolves the module's undefined symbols here, so an incompatible library fails at
  // loading instead of at some later call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw WindowModuleMissing(LoadError(path, dlerror()));
  using Entry = const WindowModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, kWindowModuleEntry));
  const WindowModule* module = entry ? entry() : nullptr;
  if (!module)
    throw WindowModuleMissing(LoadError(path, std::string("no ") + kWindowModuleEntry));
  return *module;
}

}  // namespace

const WindowModule& LoadWindowModule() {
  static std::mutex mutex;
  static const WindowModule* loaded = nullptr;
  std::lock_guard lock(mutex);
  // Assigned only after OpenModule returns: a throw leaves it null, and the next call tries again.
  if (!loaded)
    loaded = &OpenModule();
  return *loaded;
}

}  // namespace engine
