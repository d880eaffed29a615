// The process-wide backend and small field helpers of platform/Backend.h.
#include <stdexcept>

#include "platform/Backend.h"

namespace engine {

namespace {

// A static inside the function is created on first use, so it is ready even for code that runs
// during static initialization.
std::shared_ptr<IBackend>& Installed() {
  static std::shared_ptr<IBackend> backend;
  return backend;
}

}  // namespace

void SetCurrentBackend(std::shared_ptr<IBackend> backend) {
  Installed() = std::move(backend);
}

bool HasCurrentBackend() {
  return Installed() != nullptr;
}

IBackend& CurrentBackend() {
  if (!Installed())
    throw std::logic_error("no backend installed");
  return *Installed();
}

// Shares ownership, so the backend outlives a replacement while the caller holds it; null when
// none is installed.
std::shared_ptr<IBackend> CurrentBackendPtr() {
  return Installed();
}

std::int64_t IntField(const FieldMap& fields, const std::string& name, std::int64_t fallback) {
  auto it = fields.find(name);
  if (it == fields.end())
    return fallback;
  // A value of another type is not converted and counts as missing.
  const auto* value = std::get_if<std::int64_t>(&it->second);
  return value ? *value : fallback;
}

}  // namespace engine
