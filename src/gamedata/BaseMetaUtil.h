// A registry of meta kinds: one instance of every registered kind, in display order, and the same
// instances by ID. Built on first use; Reset() drops them so the next use builds fresh ones.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class Meta>
class BaseMetaUtil {
 public:
  using MetaList = std::vector<std::shared_ptr<Meta>>;
  using MetaDict = std::map<int, std::shared_ptr<Meta>>;
  using Factory = std::function<std::unique_ptr<Meta>()>;
  using OrderKey = int (Meta::*)() const;

  // The instances, ascending by the order key. Throws naming an ID that two kinds share.
  const MetaList& All() {
    if (metas_.empty())
      Build();
    return metas_;
  }
  const MetaDict& AllDict() {
    All();
    return metaDict_;
  }
  void Reset() {
    metas_ = MetaList();
    metaDict_ = MetaDict();
  }

 protected:
  BaseMetaUtil(std::vector<Factory> kinds, OrderKey orderKey)
      : kinds_(std::move(kinds)), orderKey_(orderKey) {}

 private:
  void Build() {
    MetaList metas;
    MetaDict dict;
    for (const Factory& create : kinds_) {
      std::shared_ptr<Meta> meta = create();
      if (!dict.emplace(meta->ID(), meta).second)
        throw std::logic_error("two meta kinds share ID " + std::to_string(meta->ID()));
      metas.push_back(std::move(meta));
    }
    std::ranges::stable_sort(metas, {},
                             [this](const auto& meta) { return ((*meta).*orderKey_)(); });
    metas_ = std::move(metas);
    metaDict_ = std::move(dict);
  }

  std::vector<Factory> kinds_;
  OrderKey orderKey_;
  MetaList metas_;
  MetaDict metaDict_;
};
