// Every seed and every input that once broke a reader goes through its fuzz target again: none
// may crash, throw or (under the sanitizers) touch memory it should not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;  // folder under corpus/ and regressions/
  int (*run)(const uint8_t*, size_t);
};

// Cases keep pointers into this table, so it has to live as long as the tests do.
const Target kTargets[] = {
    {"content", tc::fuzz::Content},
    {"save_store", tc::fuzz::SaveStore},
    {"input", tc::fuzz::InputFile},
    {"scenario", tc::fuzz::ScenarioFile},
};

struct Case {
  const Target* target;
  std::string file;
};

// Builds one case per regular file. A target without a folder in a set is skipped. Paths are
// sorted because directory iteration has no fixed order.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Target& t : kTargets)
    for (const char* set : {"corpus", "regressions"}) {
      fs::path dir = fs::path(TC_TEST_DATA_DIR) / set / t.name;
      std::error_code ec;
      if (!fs::is_directory(dir, ec)) continue;
      std::vector<std::string> files;
      for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path().string());
      std::sort(files.begin(), files.end());
      for (auto& f : files) cases.push_back({&t, f});
    }
  return cases;
}

class FuzzInput : public ::testing::TestWithParam<Case> {};

TEST_P(FuzzInput, IsReadWithoutCrashOrThrow) {
  std::ifstream in(GetParam().file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened fails here, instead of passing as an empty input.
  ASSERT_TRUE(in.good() || in.eof()) << GetParam().file;
  // Only an exception becomes a test failure; a crash ends the whole run.
  EXPECT_NO_THROW(GetParam().target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
      << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique. corpus/content/a-b.json becomes
                           // content_corpus_a_b_json, so a file a_b.json beside it would clash.
                           fs::path p(param.param.file);
                           std::string name = std::string(param.param.target->name) + "_" +
                                              p.parent_path().parent_path().filename().string() + "_" +
                                              p.filename().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
