/*
 * Hands each message to the registered sinks, or to stderr when there are none. Messages sent with
 * a key go out only the first time that key is seen, until the keys are forgotten. A LogCapture
 * registers itself as a sink for its lifetime and answers queries from the lines it stored.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <set>

namespace tc {
namespace {

struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  int consoleVerbosity = 1;
  std::set<std::string, std::less<>> onceKeys;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.sinks.empty()) {
    // At the starting verbosity of 1 warnings and errors are printed; info needs 2, and 0 prints
    // nothing.
    int need = level == LogLevel::Info ? 2 : 1;
    if (s.consoleVerbosity >= need)
      std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    return;
  }
  // A sink may remove itself while we write; iterate over a copy of the ids.
  std::vector<int> ids;
  for (auto& [id, sink] : s.sinks) ids.push_back(id);
  for (int id : ids) {
    auto it = s.sinks.find(id);
    // A sink removed by an earlier one during this write is skipped; one added meanwhile first
    // hears the next message.
    if (it != s.sinks.end()) it->second(level, text);
  }
}

void Log::ErrorOnce(std::string_view key, std::string_view text) {
  // Errors and warnings share one set of keys, so the first message with a key uses it up for
  // both.
  if (State().onceKeys.insert(std::string(key)).second) Error(text);
}

void Log::WarningOnce(std::string_view key, std::string_view text) {
  if (State().onceKeys.insert(std::string(key)).second) Warning(text);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetConsoleLevel(int verbosity) { State().consoleVerbosity = verbosity; }
void Log::ForgetOnceKeys() { State().onceKeys.clear(); }

LogCapture::LogCapture() {
  // Without this, a once-only message already reported earlier would not reach the new capture.
  Log::ForgetOnceKeys();
  // The sink holds `this`, so the capture must stay at one address until its destructor removes
  // the sink.
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level ? 1 : 0;
  return n;
}

std::string LogCapture::Text() const {
  std::string out;
  for (auto& l : lines_) {
    out += LevelName(l.level);
    out += ": ";
    out += l.text;
    out += '\n';
  }
  return out;
}

}  // namespace tc
