#pragma once
// Named assets of every kind (templates, data assets, sprites, clips...), found by kind and name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

/// Base of everything the asset database hands out. Assets live as long as the database.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string assetName;
};

/// The asset database. Each kind has a provider that finds or loads an asset by name.
class Assets {
 public:
  /// Returns the named asset, or null with `error` set to why it is missing.
  using Provider = std::function<Asset*(std::string_view name, std::string* error)>;
  using Lister = std::function<std::vector<std::string>()>;

  static void SetProvider(std::string_view kind, Provider provider, Lister lister = {});
  static Asset* Find(std::string_view kind, std::string_view name, std::string* error = nullptr);
  template <class T>
  static T* Find(std::string_view name, std::string* error = nullptr) {
    return dynamic_cast<T*>(Find(T::kAssetKind, name, error));
  }
  /// Every name a kind's provider knows (for content checks).
  static std::vector<std::string> Names(std::string_view kind);
  static std::vector<std::string> Kinds();
  static void Clear();
  /// Changes whenever assets handed out before may be gone (a provider set or removed, a
  /// provider's store dropped): whatever keeps asset pointers from one load to the next checks it.
  static uint64_t Generation() { return generation_; }
  /// A provider calls this when it destroys assets it handed out.
  static void Dropped() { ++generation_; }

 private:
  inline static uint64_t generation_ = 0;
};

/// Reference to an asset by name; empty when unset or not found.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(T* asset) : ptr_(asset), name_(asset ? asset->assetName : std::string()) {}
  T* Get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  const std::string& name() const { return name_; }
  void Set(std::string name, T* asset) {
    name_ = std::move(name);
    ptr_ = asset;
  }

 private:
  T* ptr_ = nullptr;
  std::string name_;
};

}  // namespace tc
