#pragma once
// The game's log: information, warnings and errors, with sinks that tests can capture.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// Log lines go to every installed sink; with none, warnings and errors go to stderr.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  /// Logs `text` at most once per `key` for the life of the process (repeating faults).
  static void ErrorOnce(std::string_view key, std::string_view text);
  static void WarningOnce(std::string_view key, std::string_view text);

  static void Write(LogLevel level, std::string_view text);

  /// Adds a sink and returns its id.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Where lines go when no sink is installed: 0 none, 1 errors and warnings, 2 all.
  static void SetConsoleLevel(int verbosity);
  static void ForgetOnceKeys();
};

/// Captures every log line for its lifetime (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  std::string Text() const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace tc
