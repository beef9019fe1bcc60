#pragma once
// Small named records: a name paired with one value, configured in lists by the data.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace tc {

/// A named whole number; `dataLimit` is the highest level an upgrade may be raised from.
struct IntNamedData {
  TC_RECORD(IntNamedData)
  std::string name;
  int32_t data = 0;
  int32_t dataLimit = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &IntNamedData::name);
    d.Field("data", &IntNamedData::data);
    d.Field("dataLimit", &IntNamedData::dataLimit);
  }
};

/// A named text, such as the item equipped in a slot.
struct StringNamedData {
  TC_RECORD(StringNamedData)
  std::string name;
  std::string data;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &StringNamedData::name);
    d.Field("data", &StringNamedData::data);
  }
};

/// A named flag.
struct BoolNamedData {
  TC_RECORD(BoolNamedData)
  std::string name;
  bool data = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &BoolNamedData::name);
    d.Field("data", &BoolNamedData::data);
  }
};

/// A named 16-bit character (written in data as its code number).
struct CharNamedData {
  TC_RECORD(CharNamedData)
  std::string name;
  char16_t data = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &CharNamedData::name);
    d.Field("data", &CharNamedData::data);
  }
};

/// A named list of 16-bit characters (written in data as code numbers).
struct CharSetNamedData {
  TC_RECORD(CharSetNamedData)
  std::string name;
  std::vector<char16_t> data;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &CharSetNamedData::name);
    d.Field("data", &CharSetNamedData::data);
  }
};

/// A named series of whole numbers.
struct IntSeriesData {
  TC_RECORD(IntSeriesData)
  std::string seriesName;
  std::vector<int32_t> numbers;

  template <class D>
  static void Describe(D& d) {
    d.Field("seriesName", &IntSeriesData::seriesName);
    d.Field("numbers", &IntSeriesData::numbers);
  }
};

}  // namespace tc
