/*
 * Reads a scenario, a JSON description of a headless run and its expected results, plays it and
 * reports what did not match. ReadScenario first checks keys and value types against a table, then
 * fills a ScenarioPlan, so mistakes surface before a world is built. RunScenario passes the plan's
 * options to RunHeadless once per run and compares the returned summaries through JsonAt and
 * Check. Problems are added to a text report as lines that name the file and the place.
 */
#include "app/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "app/input_script.h"
#include "app/run.h"
#include "engine/core/serialize.h"
#include "engine/data/content.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

// One expectation: a plain value must match exactly (numbers within 1e-6 relative), or an
// object {"min", "max", "not", "approx", "tolerance"} bounds it.
bool Check(const Json& actual, const Json& expected, std::string& why) {
  // "tolerance" is left out of this test because it bounds nothing alone: {"tolerance": 1} is
  // compared like a plain value.
  if (expected.is_object() && (expected.contains("min") || expected.contains("max") || expected.contains("not") ||
                               expected.contains("approx"))) {
    // "not" may stand beside the numeric bounds, in which case the value has to satisfy them as
    // well. Without them it works for values of other types too.
    if (expected.contains("not") && actual == expected["not"]) {
      why = "is " + actual.dump() + ", expected anything else";
      return false;
    }
    if (expected.contains("min") || expected.contains("max") || expected.contains("approx")) {
      if (!actual.is_number()) {
        why = "is " + actual.dump() + ", expected a number";
        return false;
      }
      double v = actual.get<double>();
      // Both limits are inclusive: a value equal to "min" or "max" passes.
      if (expected.contains("min") && v < expected["min"].get<double>()) {
        why = "is " + actual.dump() + ", below the minimum " + expected["min"].dump();
        return false;
      }
      if (expected.contains("max") && v > expected["max"].get<double>()) {
        why = "is " + actual.dump() + ", above the maximum " + expected["max"].dump();
        return false;
      }
      if (expected.contains("approx")) {
        double want = expected["approx"].get<double>();
        // The tolerance is absolute, 0.001 unless given: approx 5 accepts 5.0005 and refuses 5.01.
        double tol = expected.value("tolerance", 1e-3);
        if (std::fabs(v - want) > tol) {
          why = "is " + actual.dump() + ", expected " + expected["approx"].dump() + " within " + std::to_string(tol);
          return false;
        }
      }
    }
    return true;
  }
  if (actual.is_number() && expected.is_number()) {
    double a = actual.get<double>(), e = expected.get<double>();
    // The allowance grows with the expected value but does not shrink below 1e-6: expecting
    // 2000000 accepts a difference of 2, expecting 0.01 one of 0.000001. Two numbers outside it
    // fall through to the failure below.
    if (std::fabs(a - e) <= 1e-6 * std::max(1.0, std::fabs(e))) return true;
  } else if (actual == expected) {
    return true;
  }
  why = "is " + actual.dump() + ", expected " + expected.dump();
  return false;
}

}  // namespace

namespace {

// Reads "[12]" at `pos` of a summary path; false on anything but digits that fit.
bool ReadIndex(std::string_view path, size_t& pos, size_t& index, std::string& error) {
  // `pos` must be at the '['. It moves past the ']' on success and stays put on failure: "[12]"
  // read from 0 gives index 12 and leaves `pos` at 4.
  size_t close = path.find(']', pos);
  if (close == std::string_view::npos) {
    error = "unclosed '[' in " + std::string(path);
    return false;
  }
  std::string_view digits = path.substr(pos + 1, close - pos - 1);
  // from_chars takes no sign or leading space for an unsigned number and reports overflow through
  // `ec`. Comparing `end` with the end of the digits refuses trailing text such as "2x".
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    error = "bad index '" + std::string(digits) + "' in " + std::string(path);
    return false;
  }
  pos = close + 1;
  return true;
}

}  // namespace

bool JsonAt(const Json& root, std::string_view path, Json& out, std::string& error) {
  // The walk moves a pointer through the tree and copies just the value found at the end. An empty
  // path gives the root itself.
  const Json* cur = &root;
  size_t pos = 0;
  while (pos < path.size()) {
    if (path[pos] == '.') ++pos;
    if (pos < path.size() && path[pos] == '[') {
      // ReadIndex moves `pos`, so the start is kept for the error, which quotes the path up to the
      // bracket.
      size_t start = pos, i = 0;
      if (!ReadIndex(path, pos, i, error)) return false;
      if (!cur->is_array() || i >= cur->size()) {
        error = "no element " + std::to_string(i) + " at " + std::string(path.substr(0, start));
        return false;
      }
      cur = &(*cur)[i];
      continue;
    }
    size_t end = path.find_first_of(".[", pos);
    std::string key(path.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (!cur->is_object() || !cur->contains(key)) {
      // At position 0 there is no earlier part of the path to quote, so the message speaks of the
      // summary itself.
      error = "no '" + key + "' in " + (pos ? std::string(path.substr(0, pos)) : std::string("the summary"));
      return false;
    }
    cur = &(*cur)[key];
    pos = end == std::string_view::npos ? path.size() : end;
  }
  // `out` is written on success alone; a failed lookup leaves it untouched.
  out = *cur;
  return true;
}

namespace {

// A summary path is names joined by '.', each followed by any number of [index] steps.
bool SummaryPathValid(std::string_view path, std::string& error) {
  // Returns false after setting the message, so a caller can write `return bad()`.
  auto bad = [&] {
    error = "a summary path is \"name.name[index]\", not '" + std::string(path) + "'";
    return false;
  };
  if (path.empty()) return bad();
  size_t pos = 0;
  // `needName` is true where a name must come next: at the start, unless the path opens with an
  // index, and after a '.'.
  bool needName = path[0] != '[';
  while (pos < path.size()) {
    if (needName) {
      size_t end = path.find_first_of(".[]", pos);
      // An empty name, as between the dots of "a..b", is refused, and so is a ']' with no '['
      // before it.
      if (end == pos || (end != std::string_view::npos && path[end] == ']')) return bad();
      pos = end == std::string_view::npos ? path.size() : end;
      needName = false;
    } else if (path[pos] == '[') {
      size_t i = 0;
      // ReadIndex has already set a more exact message, so it is kept instead of calling `bad`.
      if (!ReadIndex(path, pos, i, error)) return false;
    } else if (path[pos] == '.') {
      ++pos;
      needName = true;
    } else {
      return bad();
    }
  }
  // A path ending in '.' still waits for a name here and is refused.
  return !needName || bad();
}

// A key of the scenario as a JSON pointer step ("/" and "~" escaped).
std::string PointerStep(std::string_view key) {
  // Working character by character keeps the escapes apart: "a/b" becomes "/a~1b", while a key
  // that already contains "~1" becomes "~01".
  std::string out = "/";
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// The names CheckExpectations accepts inside a bound. A new bound needs handling in Check as well,
// or it would be accepted and then ignored.
constexpr const char* kBoundKeys[] = {"min", "max", "not", "approx", "tolerance"};

// Must agree with the test at the top of Check on what counts as a bound; both leave out a lone
// "tolerance".
bool IsBound(const Json& expected) {
  if (!expected.is_object()) return false;
  for (const char* k : kBoundKeys)
    if (k != std::string_view("tolerance") && expected.contains(k)) return true;
  return false;
}

// An expectation object: every bound key known, every number a number.
void CheckExpectations(const Json& list, const std::string& where, bool summaryPaths,
                       std::vector<std::string>& problems) {
  // Entries of a value that is not an object have no paths to check, so one problem is noted and
  // the rest skipped.
  if (!list.is_object()) {
    problems.push_back(where + ": expected an object of expected values");
    return;
  }
  for (auto& [path, want] : list.items()) {
    std::string at = where + PointerStep(path);
    std::string why;
    // The form of a probe path is not checked here; ReadProbe parses it when the run ends.
    if (summaryPaths && !SummaryPathValid(path, why)) problems.push_back(at + ": " + why);
    // A plain value of whatever type is a valid expectation, so there is nothing more to check.
    if (!IsBound(want)) continue;
    for (auto& item : want.items()) {
      const std::string& k = item.key();
      const Json& v = item.value();
      // Check would silently pass over a misspelt key beside a real bound, such as "maxx" next to
      // "min", so it is reported here.
      bool known = std::find_if(std::begin(kBoundKeys), std::end(kBoundKeys),
                                [&](const char* b) { return k == b; }) != std::end(kBoundKeys);
      if (!known)
        problems.push_back(at + PointerStep(k) + ": unknown bound '" + k +
                           "' (a bound has min, max, approx with tolerance, or not)");
      else if (k != "not" && !JsonNumberFits<double>(v))
        problems.push_back(at + PointerStep(k) + ": expected a number, got " + v.dump());
    }
  }
}

bool IsString(const Json& j) { return j.is_string(); }
bool IsBool(const Json& j) { return j.is_boolean(); }
bool IsAny(const Json&) { return true; }

// Every key a scenario may have, with what its value must be; anything else is a mistake (a
// misspelt expectation would never fail). A new key adds its line here.
struct ScenarioKey {
  const char* name;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  bool (*valid)(const Json&);
  // Completes the message "expected ..., got ...", so it is worded as a noun phrase.
  const char* expected;
};
// The position in the list is the level: "Hard" gives 2. Case matters, and other text, the empty
// string included, gives -1.
int ArenaLevel(const std::string& name) {
  const char* names[] = {"Easy", "Medium", "Hard", "Ultra"};
  for (int i = 0; i < 4; ++i)
    if (name == names[i]) return i;
  return -1;
}

// The tests check the type before they call get, so a value of the wrong type is reported instead
// of throwing. "stage" allows up to 9 here because its tighter limit depends on the scene, which
// ReadScenario checks later.
const ScenarioKey kScenarioKeys[] = {
    {"comment", IsAny, ""},
    {"scene", IsString, "a scene name"},
    {"seed", [](const Json& j) { return JsonIntegerFits<uint64_t>(j); }, "a whole number from 0"},
    {"seconds", [](const Json& j) { return JsonNumberFits<double>(j) && j.get<double>() >= 0 && j.get<double>() <= kMaxSeconds; },
     "seconds from 0 to 1000000"},
    {"frames", [](const Json& j) { return JsonIntegerFits<long>(j) && j.get<long>() >= 0 && j.get<long>() <= kMaxFrames; },
     "a frame count from 0 to 60000000"},
    {"input", [](const Json& j) { return j.is_array() || j.is_object(); }, "a list of input events"},
    {"save", IsBool, "true or false"},
    {"runs", [](const Json& j) { return JsonIntegerFits<int>(j) && j.get<int>() >= 1 && j.get<int>() <= 1000; },
     "a number of runs from 1 to 1000"},
    {"repeatable", IsBool, "true or false"},
    {"autopilot", IsBool, "true or false"},
    {"playAgain", IsBool, "true or false"},
    {"area", IsString, "an area name"},
    {"stage", [](const Json& j) { return JsonIntegerFits<int>(j) && j.get<int>() >= 0 && j.get<int>() <= 9; },
     "a stage number from 0 to 5 (0 to 9 in the Arena)"},
    {"fighter", [](const Json& j) { return JsonIntegerFits<int>(j) && (j.get<int>() == 1 || j.get<int>() == 2); },
     "fighter 1 or 2"},
    {"arenaAi", IsBool, "true or false"},
    {"level", [](const Json& j) { return j.is_string() && ArenaLevel(j.get<std::string>()) >= 0; },
     "Easy, Medium, Hard or Ultra"},
    {"opponentLevel", [](const Json& j) { return j.is_string() && ArenaLevel(j.get<std::string>()) >= 0; },
     "Easy, Medium, Hard or Ultra"},
    {"saveSet",
     [](const Json& j) {
       // Iterating a JSON object visits its values, so the names are not tested here.
       return j.is_object() &&
              std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_string() || v.is_number_integer(); });
     },
     "an object of save-store names and their text or whole-number values"},
    {"probes",
     [](const Json& j) { return j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& p) { return p.is_string(); }); },
     "a list of probe paths"},
    {"expect", [](const Json& j) { return j.is_object(); }, "an object of probe paths and expected values"},
    {"expectSummary", [](const Json& j) { return j.is_object(); }, "an object of summary paths and expected values"},
    {"expectEachRun",
     [](const Json& j) { return j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& r) { return r.is_object(); }); },
     "a list of objects of summary paths and expected values"},
    {"allowErrors", IsBool, "true or false"},
};

}  // namespace

bool ReadScenario(const Json& j, const std::string& file, ScenarioPlan& plan, std::string& report) {
  if (!j.is_object()) {
    report = file + ": /: expected a scenario object\n";
    return false;
  }
  std::vector<std::string> problems;
  for (auto& [key, value] : j.items()) {
    const ScenarioKey* k = nullptr;
    for (const ScenarioKey& candidate : kScenarioKeys)
      if (key == candidate.name) k = &candidate;
    std::string at = file + ": " + PointerStep(key);
    if (!k) problems.push_back(at + ": unknown scenario key '" + key + "'");
    else if (!k->valid(value)) problems.push_back(at + ": expected " + k->expected + ", got " + value.dump());
  }
  // Stops before the typed reads below, which rely on the table having vetted each value. Problems
  // found after this point are gathered and reported together at the end.
  if (!problems.empty()) {
    for (auto& p : problems) report += p + "\n";
    return false;
  }
  if (!j.contains("scene")) problems.push_back(file + ": /: a scenario names its \"scene\"");
  if (j.contains("expect")) CheckExpectations(j["expect"], file + ": /expect", false, problems);
  if (j.contains("expectSummary")) CheckExpectations(j["expectSummary"], file + ": /expectSummary", true, problems);
  if (j.contains("expectEachRun"))
    for (size_t r = 0; r < j["expectEachRun"].size(); ++r)
      CheckExpectations(j["expectEachRun"][r], file + ": /expectEachRun/" + std::to_string(r), true, problems);

  Options& o = plan.options;
  // Starting from fresh options keeps values in a reused plan from leaking into this scenario.
  o = Options();
  o.headless = true;
  o.scene = j.value("scene", "");
  o.seed = j.value("seed", uint64_t{1});
  o.seconds = j.value("seconds", 10.0);
  // -1 means no frame count was given, and RunHeadless then goes by the seconds.
  o.frames = j.value("frames", -1L);
  o.autopilot = j.value("autopilot", false);
  o.playAgain = j.value("playAgain", false);
  o.area = j.value("area", "");
  o.stage = j.value("stage", 0);
  // Tells a written "stage": 0 from none at all, which decides in the Arena whether it is a free
  // duel.
  o.stageGiven = j.contains("stage");
  o.fighter = j.value("fighter", 0);
  o.arenaAi = j.value("arenaAi", false);
  // A missing level is read as an empty string and becomes -1, which PrepareWorld turns into its
  // default of 1.
  o.level = ArenaLevel(j.value("level", std::string()));
  o.opponentLevel = ArenaLevel(j.value("opponentLevel", std::string()));
  // These limits depend on two keys at once, so the table, which sees one value at a time, cannot
  // check them.
  if (o.scene != "Arena" && o.stage > 5) problems.push_back(file + ": /stage: a stage from 0 to 5 outside the Arena");
  if (o.scene != "Arena" && (o.fighter != 0 || o.arenaAi || o.level >= 0 || o.opponentLevel >= 0))
    problems.push_back(file + ": /: fighter, arenaAi, level and opponentLevel need the scene \"Arena\"");
  // Saved values travel as text: the number 7 becomes "7", and a string is taken without its JSON
  // quotes.
  if (j.contains("saveSet"))
    for (auto& [name, value] : j["saveSet"].items())
      o.saveSets.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
  if (j.contains("probes")) o.probes = j["probes"].get<std::vector<std::string>>();
  // A path under "expect" is probed even if "probes" does not list it, since its value has to be
  // in the summary to be compared. Paths already listed are not added twice.
  if (j.contains("expect"))
    for (auto& [k, v] : j["expect"].items())
      if (std::find(o.probes.begin(), o.probes.end(), k) == o.probes.end()) o.probes.push_back(k);
  if (j.contains("input")) {
    // Inline input goes through the same reader as an input file, and is checked up front.
    o.inputEvents = j["input"];
    o.inputSource = file;
    o.inputPointer = "/input";
    // This script serves to find mistakes and is then dropped; RunHeadless loads the events again
    // for each run.
    InputScript script;
    std::string error;
    if (!script.LoadJson(*o.inputEvents, o.inputSource, error, o.inputPointer)) problems.push_back(error);
  }
  plan.save = j.value("save", false);
  plan.runs = j.value("runs", 1);
  plan.repeatable = j.value("repeatable", false);
  plan.allowErrors = j.value("allowErrors", false);
  plan.expect = j.value("expect", Json::object());
  plan.expectSummary = j.value("expectSummary", Json::object());
  plan.expectEachRun = j.value("expectEachRun", Json::array());
  if (!problems.empty()) {
    // Some messages may already end in a newline, so one is added where it is missing.
    for (auto& p : problems) report += p + (p.ends_with("\n") ? "" : "\n");
    return false;
  }
  return true;
}

bool RunScenario(const std::string& file, std::string& report) {
  LoadContext ctx(file);
  auto json = Content::ReadJson(file, ctx);
  if (!json) {
    report = ctx.errors().front() + "\n";
    return false;
  }
  ScenarioPlan plan;
  if (!ReadScenario(*json, file, plan, report)) return false;
  Options o = plan.options;

  std::string tempDir;
  if (plan.save) {
    // mkdtemp writes the chosen name over the X's, so it needs a modifiable buffer that lives in a
    // variable.
    std::string pattern = (fs::temp_directory_path() / "tc-scenario-XXXXXX").string();
    if (char* d = mkdtemp(pattern.data())) tempDir = d;
    // The same file is handed to each run, so a later run can start from what an earlier one
    // saved.
    o.saveFile = tempDir + "/save.db";
  }

  int runs = plan.runs;
  bool repeatable = plan.repeatable;
  bool ok = true;
  Json last, first;
  // A repeatable scenario gets one extra run at the end: with 3 runs, r goes from 0 to 3, and r =
  // 3 is the repeat.
  for (int r = 0; r < runs + (repeatable ? 1 : 0); ++r) {
    Json summary = Json::object();
    std::string error;
    // A run that cannot finish ends the loop, whereas an unmet expectation below lets the
    // remaining runs go on.
    if (!RunHeadless(o, summary, error)) {
      report += file + ": run " + std::to_string(r + 1) + ": " + error + "\n";
      ok = false;
      break;
    }
    // Entry r belongs to run r. The repeat is left out, and runs beyond the end of the list have
    // no expectations of their own.
    if (r < runs && static_cast<size_t>(r) < plan.expectEachRun.size())
      for (auto& [path, want] : plan.expectEachRun[static_cast<size_t>(r)].items()) {
        Json got;
        std::string why;
        if (!JsonAt(summary, path, got, why) || !Check(got, want, why)) {
          report += file + ": run " + std::to_string(r + 1) + ": " + path + " " + why + "\n";
          ok = false;
        }
      }
    if (r == 0) first = summary;
    // The repeat does not replace `last`, so the final expectations look at the last run that was
    // asked for.
    if (r < runs) last = summary;
    // Comparing the whole text means a difference anywhere in the summary counts, from a probe to
    // the number of logged warnings.
    if (repeatable && r == runs && summary.dump() != first.dump()) {
      report += file + ": a second run with the same seed and input gave different output\n";
      ok = false;
    }
  }
  // The final expectations are skipped once something has failed, so the report stays with the
  // first cause.
  if (ok) {
    for (bool probes : {true, false}) {
      for (auto& [path, want] : (probes ? plan.expect : plan.expectSummary).items()) {
        Json got;
        std::string why;
        bool found = false;
        if (probes) {
          // Probes are stored under their full path as one key, so they are looked up directly;
          // summary paths have to be walked step by step.
          found = last["probes"].contains(path);
          if (found) got = last["probes"][path];
        } else {
          found = JsonAt(last, path, got, why);
        }
        if (!found || !Check(got, want, why)) {
          // A probe that was not found leaves `why` empty, while JsonAt and Check supply their own
          // reason.
          report += file + ": " + path + " " + (why.empty() ? "is missing" : why) + "\n";
          ok = false;
        }
      }
    }
    // An error in the log fails the scenario even when the expected values match, unless it sets
    // "allowErrors". The count is that of the last run.
    if (!plan.allowErrors && last.contains("log") && last["log"]["errors"].get<int>() > 0) {
      report += file + ": the run logged " + last["log"]["errors"].dump() + " error(s)\n";
      ok = false;
    }
  }
  // The last completed run's summary helps to explain a failure; it prints as null when the first
  // run did not finish.
  if (!ok) report += "summary: " + last.dump(2) + "\n";
  if (!tempDir.empty()) {
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a folder that cannot be
    // removed does not change the verdict.
    fs::remove_all(tempDir, ec);
  }
  return ok;
}

}  // namespace tc
