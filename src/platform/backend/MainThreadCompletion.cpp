/*
 * Rethrows the failure to learn its type, so the pointer must not be null; a BackendError comes
 * back as the very same exception object.
 */
#include "platform/backend/MainThreadCompletion.h"

namespace engine {

std::exception_ptr AsBackendError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const BackendError&) {
    return error;
  } catch (const std::exception& e) {
    return std::make_exception_ptr(BackendError(BackendError::Code::Internal, e.what()));
  } catch (...) {
    return std::make_exception_ptr(BackendError(BackendError::Code::Internal, "unknown failure"));
  }
}

}  // namespace engine
