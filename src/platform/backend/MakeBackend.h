// Picks the game's backend: the embedded one in the data directory, or siege-server at a URL.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace engine {

// The embedded backend on `dataDir` when `serverUrl` is empty, else the remote one at
// `serverUrl` ("http://HOST:PORT"; InvalidArgument for any other form).
std::shared_ptr<IBackend> MakeBackend(const std::filesystem::path& dataDir,
                                      const std::string& serverUrl);

}  // namespace engine
