// Open-link: only web addresses ever reach the launcher.
#include "engine/platform/open_link.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"

namespace tc {
namespace {

// Tests the address check first by itself, then through a recorder whose list shows which
// addresses got past it, and last through the shared instance that Install() swaps. The first test
// is a table, so a new rule needs just one more row. The other two rely on Open() returning false
// and recording nothing for a refused address.
TEST(OpenLink, OnlyHttpAndHttpsAddressesPassTheCheck) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"http://example.org", true},
      {"https://example.org/privacy?lang=en", true},
      {"HTTPS://Example.org/", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/file", false},
      {"mailto:someone@example.org", false},
      {"example.org", false},
      {"https://", false},
      {"https:///path-without-host", false},
      {"http:/example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--new-window", false},
      {"httpx://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenLink::IsAllowedUrl(c.url), c.allowed) << "'" << c.url << "'";
}

TEST(OpenLink, RefusedAddressesAreLoggedAndNeverLaunched) {
  RecordingOpenLink link;
  LogCapture log;
  EXPECT_FALSE(link.Open("file:///home"));
  EXPECT_FALSE(link.Open(""));
  EXPECT_TRUE(link.opened.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to open 'file:///home'"));
  EXPECT_TRUE(link.Open("https://example.org/rate"));
  ASSERT_EQ(link.opened.size(), 1u);
  EXPECT_EQ(link.opened[0], "https://example.org/rate");
}

TEST(OpenLink, CurrentIsARecorderUntilOneIsInstalled) {
  auto recorder = std::make_unique<RecordingOpenLink>();
  // Ownership moves into Install(), so this pointer is taken first; it is read just once, before
  // the next Install() call.
  RecordingOpenLink* raw = recorder.get();
  OpenLink::Install(std::move(recorder));
  EXPECT_TRUE(OpenLink::Current().Open("http://example.org"));
  EXPECT_EQ(raw->opened.size(), 1u);
  // Installing null puts a recorder back in place, so later tests start from one too.
  OpenLink::Install(nullptr);
  EXPECT_NE(dynamic_cast<RecordingOpenLink*>(&OpenLink::Current()), nullptr);
}

}  // namespace
}  // namespace tc
