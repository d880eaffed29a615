/*
 * Sends the game's log lines through one shared spdlog logger, built on first use. The console
 * sink exists from the start and AddFile attaches file sinks later.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace engine::log {

namespace {
struct Logger {
  // Declared before logger because the logger's initializer uses it.
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
      std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("siege", console);
  Logger() {
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
    // Information lines may wait in a buffer until a warning or error flushes them.
    logger->flush_on(spdlog::level::warn);
    // The embedded backend service logs through spdlog's default logger: make it this one.
    spdlog::set_default_logger(logger);
  }
};

Logger& Instance() {
  static Logger logger;
  return logger;
}
}  // namespace

void Write(Level level, std::string_view message) {
  auto& logger = *Instance().logger;
  switch (level) {
    case Level::Info:
      // The message goes in as an argument, so braces in it are not parsed as a format.
      logger.info("{}", message);
      break;
    case Level::Warning:
      logger.warn("{}", message);
      break;
    case Level::Error:
      logger.error("{}", message);
      break;
  }
}

void AddFile(const std::string& path) {
  // False means append: an existing log is kept.
  auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
  Instance().logger->sinks().push_back(sink);
}

void SetQuiet(bool quiet) {
  // Changes only the console sink, so files still get information lines.
  Instance().console->set_level(quiet ? spdlog::level::warn : spdlog::level::trace);
}

}  // namespace engine::log
