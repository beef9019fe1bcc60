#pragma once
// How an amount of regeneration, lifesteal or a pickup is read.
#include "engine/core/serialize.h"

namespace tc {

/// `Numeric`: a plain amount; `Percentage`: percent of a maximum or of a reported amount.
enum class NumberType { Numeric = 0, Percentage = 1 };
TC_ENUM(NumberType, Numeric, Percentage)

}  // namespace tc
