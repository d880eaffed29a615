/*
 * Chooses by the server URL alone; the remote backend takes the data directory too, because its
 * credential store is kept there.
 */
#include "platform/backend/MakeBackend.h"

#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/RemoteBackend.h"

namespace engine {

std::shared_ptr<IBackend> MakeBackend(const std::filesystem::path& dataDir,
                                      const std::string& serverUrl) {
  if (serverUrl.empty())
    return std::make_shared<EmbeddedBackend>(dataDir);
  return std::make_shared<RemoteBackend>(serverUrl, dataDir);
}

}  // namespace engine
