// The platform log: information, warnings and errors, to the console and the log file.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);
// Also writes to this file from now on (the data directory's log).
void AddFile(const std::string& path);
// Keeps only warnings and errors on the console (tests, `siege sim`).
void SetQuiet(bool quiet);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine::log
