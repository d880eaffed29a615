/*
 * Asks for the current LocalizationCtl on every call and keeps no pointer, so lookups work only
 * between that component's Awake and its OnDestroy.
 */
#include "shell/Msg.h"

#include <stdexcept>

#include "shell/LocalizationCtl.h"

namespace {

const LocalizationCtl& Current(const std::string& key) {
  if (const LocalizationCtl* ctl = LocalizationCtl::Instance())
    return *ctl;
  throw std::logic_error("Msg: no LocalizationCtl in the scene to look up '" + key + "'");
}

}  // namespace

std::string Msg::Get(const std::string& key) {
  return Current(key).Get(key);
}

std::vector<std::string> Msg::GetArr(const std::string& key) {
  return Current(key).GetArr(key);
}
