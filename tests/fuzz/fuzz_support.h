#pragma once
// What every fuzz target sets up once: the repository's content, and a log that prints nothing.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tc::fuzz {

/// Points the loaders at the content folder and silences the console, once per process.
void SetUpOnce();
/// The bytes as text.
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace tc::fuzz
