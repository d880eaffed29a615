#include "platform/backend/MakeBackend.h"

#include "platform/backend/EmbeddedBackend.h"

namespace engine {

std::shared_ptr<IBackend> MakeBackend(const std::filesystem::path& dataDir,
                                      const std::string& serverUrl) {
  if (serverUrl.empty())
    return std::make_shared<EmbeddedBackend>(dataDir);
  throw BackendError(BackendError::Code::InvalidArgument,
                     "this build has no remote backend yet: " + serverUrl);
}

}  // namespace engine
