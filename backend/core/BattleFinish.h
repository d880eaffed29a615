// The "battleFinish" function: settles an online battle against its reward deposit in one
// store transaction.
#pragma once

#include <nlohmann/json.hpp>

#include "backend/core/Service.h"
#include "backend/store/Store.h"

namespace backend {

// Answers {"Rank": r, "Gold": g}. A second call for a settled deposit answers the same and
// changes nothing.
nlohmann::json FinishBattle(const Caller& caller, const nlohmann::json& data, IStore& store,
                            const ServiceOptions& options, const std::function<Timestamp()>& now);

}  // namespace backend
