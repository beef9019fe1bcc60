#pragma once
// One item of a drop table and its chance.
#include "engine/core/assets.h"
#include "engine/core/serialize.h"
#include "engine/data/content.h"

namespace tc {

/// An item a dying unit may drop, with its chance in percent (compared with a whole number
/// from 0 to 99). An entry without an item drops nothing.
struct DropChances {
  TC_RECORD(DropChances)
  AssetRef<ObjectTemplate> droppedItem;
  float chance = 0;  // percent

  template <class D>
  static void Describe(D& d) {
    d.Field("droppedItem", &DropChances::droppedItem);
    d.Field("chance", &DropChances::chance);
  }
};

}  // namespace tc
