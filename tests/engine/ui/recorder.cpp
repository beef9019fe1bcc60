/*
 * Registers the header's call recorder from a single translation unit.
 */
#include "ui_test_support.h"

namespace tc::test {
TC_REGISTER_COMPONENT(CallRecorder);
}
