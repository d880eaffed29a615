/*
 * Chooses the database engine by the URL's prefix and hands it the rest, or throws InvalidArgument
 * when no prefix fits.
 */
#include <string_view>

#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"
#include "backend/store/Store.h"

namespace backend {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::unique_ptr<IStore> OpenStore(const std::string& url, const StoreOptions& options) {
  if (StartsWith(url, "sqlite:"))
    return std::make_unique<store::SqliteStore>(url.substr(7), options);
  if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://"))
    return std::make_unique<store::PostgresStore>(url, options);
  if (StartsWith(url, "postgres:"))
    return std::make_unique<store::PostgresStore>(url.substr(9), options);
  throw Error(Error::Code::InvalidArgument,
              "unknown store URL (expected sqlite:PATH, postgres:URI or postgresql://…)");
}

}  // namespace backend
