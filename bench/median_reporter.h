#pragma once
// The console table as usual, and the median of each counter over a benchmark's repetitions,
// so a bench's closing summary line can quote steady figures.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tc {

/// Keeps the median of each counter over the repetitions, by benchmark argument.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        for (const auto& [name, counter] : r.counters) medians[r.run_name.args][name] = counter.value;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::map<std::string, double>> medians;  // args -> counter -> value
};

}  // namespace tc
