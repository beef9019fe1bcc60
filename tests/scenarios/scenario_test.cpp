// Every *.json scenario in this folder runs headless and must meet its expectations.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run.h"
#include "app/scenario.h"

namespace {

// Called while the tests are being registered, before SetUpTestSuite, so it cannot rely on the
// content being set up. Subfolders are not searched.
std::vector<std::string> ScenarioFiles() {
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(TC_TEST_DATA_DIR))
    if (e.path().extension() == ".json") files.push_back(e.path().string());
  // Directory order is unspecified; sorting keeps the order of the cases stable.
  std::sort(files.begin(), files.end());
  return files;
}

class Scenario : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { tc::SetUpContent(TC_CONTENT_DIR); }
};

TEST_P(Scenario, MeetsItsExpectations) {
  std::string report;
  EXPECT_TRUE(tc::RunScenario(GetParam(), report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Files, Scenario, ::testing::ValuesIn(ScenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           // Test names may hold only letters, digits and underscores, so
                           // "a-b.json" becomes "a_b". Names must also be unique: "a-b.json" and
                           // "a_b.json" together would clash.
                           std::string name = std::filesystem::path(param.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
