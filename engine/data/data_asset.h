#pragma once
// Data assets: described records stored as content/data/<name>.json and shared by name.
#include "engine/core/assets.h"
#include "engine/core/reflect.h"

namespace tc {

/// Base of every data asset class ({"type": "ClassName", fields...} on disk).
class DataAsset : public Asset {
 public:
  static constexpr const char* kAssetKind = "data";
  virtual const TypeInfo& Type() const = 0;
};

}  // namespace tc

/// In a data asset class body: TC_DATA_ASSET(UpgradeData, DataAsset).
#define TC_DATA_ASSET(T, BASE)                                                  \
 public:                                                                        \
  using Base = BASE;                                                            \
  static constexpr const char* kTypeName = #T;                                  \
  const ::tc::TypeInfo& Type() const override { return ::tc::TypeOf<T>(); }     \
                                                                                \
 public:

/// In one .cpp: makes a data asset class loadable by its name.
#define TC_REGISTER_DATA_ASSET(T) \
  [[maybe_unused]] static const bool kRegistered_##T = ::tc::Registry::RegisterAsset<T>("data")
