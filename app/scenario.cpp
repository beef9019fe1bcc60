#include "app/scenario.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "app/run.h"
#include "engine/core/serialize.h"
#include "engine/data/content.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

// One expectation: a plain value must match exactly (numbers within 1e-6 relative), or an
// object {"min", "max", "not", "approx", "tolerance"} bounds it.
bool Check(const Json& actual, const Json& expected, std::string& why) {
  if (expected.is_object() && (expected.contains("min") || expected.contains("max") || expected.contains("not") ||
                               expected.contains("approx"))) {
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
    if (std::fabs(a - e) <= 1e-6 * std::max(1.0, std::fabs(e))) return true;
  } else if (actual == expected) {
    return true;
  }
  why = "is " + actual.dump() + ", expected " + expected.dump();
  return false;
}

}  // namespace

bool JsonAt(const Json& root, std::string_view path, Json& out, std::string& error) {
  const Json* cur = &root;
  size_t pos = 0;
  while (pos < path.size()) {
    if (path[pos] == '.') ++pos;
    if (path[pos] == '[') {
      size_t close = path.find(']', pos);
      if (close == std::string_view::npos) {
        error = "unclosed '[' in " + std::string(path);
        return false;
      }
      size_t i = std::stoul(std::string(path.substr(pos + 1, close - pos - 1)));
      if (!cur->is_array() || i >= cur->size()) {
        error = "no element " + std::to_string(i) + " at " + std::string(path.substr(0, pos));
        return false;
      }
      cur = &(*cur)[i];
      pos = close + 1;
      continue;
    }
    size_t end = path.find_first_of(".[", pos);
    std::string key(path.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (!cur->is_object() || !cur->contains(key)) {
      error = "no '" + key + "' in " + (pos ? std::string(path.substr(0, pos)) : std::string("the summary"));
      return false;
    }
    cur = &(*cur)[key];
    pos = end == std::string_view::npos ? path.size() : end;
  }
  out = *cur;
  return true;
}

bool RunScenario(const std::string& file, std::string& report) {
  LoadContext ctx(file);
  auto scenario = Content::ReadJson(file, ctx);
  if (!scenario || !scenario->is_object()) {
    report = ctx.errors().empty() ? file + ": expected a scenario object" : ctx.errors().front();
    return false;
  }
  Options o;
  o.headless = true;
  o.scene = scenario->value("scene", "");
  o.seed = scenario->value("seed", 1);
  o.seconds = scenario->value("seconds", 10.0);
  o.frames = scenario->value("frames", -1L);
  o.autopilot = scenario->value("autopilot", false);
  o.playAgain = scenario->value("playAgain", false);
  o.area = scenario->value("area", "");
  if (scenario->contains("probes")) o.probes = (*scenario)["probes"].get<std::vector<std::string>>();
  if (scenario->contains("expect"))
    for (auto& [k, v] : (*scenario)["expect"].items())
      if (std::find(o.probes.begin(), o.probes.end(), k) == o.probes.end()) o.probes.push_back(k);

  // Inline input goes through the same reader as an input file.
  std::string tempDir;
  auto makeTemp = [&]() {
    if (tempDir.empty()) {
      std::string pattern = (fs::temp_directory_path() / "tc-scenario-XXXXXX").string();
      if (char* d = mkdtemp(pattern.data())) tempDir = d;
    }
    return tempDir;
  };
  if (scenario->contains("input")) {
    std::string path = makeTemp() + "/input.json";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
      std::string text = (*scenario)["input"].dump();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    o.inputFile = path;
  }
  if (scenario->value("save", false)) o.saveFile = makeTemp() + "/save.db";

  int runs = scenario->value("runs", 1);
  bool repeatable = scenario->value("repeatable", false);
  bool ok = true;
  Json last, first;
  for (int r = 0; r < runs + (repeatable ? 1 : 0); ++r) {
    Json summary = Json::object();
    std::string error;
    if (!RunHeadless(o, summary, error)) {
      report += file + ": run " + std::to_string(r + 1) + ": " + error + "\n";
      ok = false;
      break;
    }
    if (scenario->contains("expectEachRun") && r < runs) {
      const Json& list = (*scenario)["expectEachRun"];
      if (static_cast<size_t>(r) < list.size())
        for (auto& [path, want] : list[static_cast<size_t>(r)].items()) {
          Json got;
          std::string why;
          if (!JsonAt(summary, path, got, why) || !Check(got, want, why)) {
            report += file + ": run " + std::to_string(r + 1) + ": " + path + " " + why + "\n";
            ok = false;
          }
        }
    }
    if (r == 0) first = summary;
    if (r < runs) last = summary;
    if (repeatable && r == runs && summary.dump() != first.dump()) {
      report += file + ": a second run with the same seed and input gave different output\n";
      ok = false;
    }
  }
  if (ok) {
    for (const char* section : {"expect", "expectSummary"}) {
      if (!scenario->contains(section)) continue;
      for (auto& [path, want] : (*scenario)[section].items()) {
        Json got;
        std::string why;
        bool found = false;
        if (std::string(section) == "expect") {
          found = last["probes"].contains(path);
          if (found) got = last["probes"][path];
        } else {
          found = JsonAt(last, path, got, why);
        }
        if (!found || !Check(got, want, why)) {
          report += file + ": " + path + " " + (why.empty() ? "is missing" : why) + "\n";
          ok = false;
        }
      }
    }
    if (!scenario->value("allowErrors", false) && last.contains("log") && last["log"]["errors"].get<int>() > 0) {
      report += file + ": the run logged " + last["log"]["errors"].dump() + " error(s)\n";
      ok = false;
    }
  }
  if (!ok) report += "summary: " + last.dump(2) + "\n";
  if (!tempDir.empty()) {
    std::error_code ec;
    fs::remove_all(tempDir, ec);
  }
  return ok;
}

}  // namespace tc
