#pragma once
// Opening web addresses in the player's browser, behind an interface so headless runs and
// tests never launch anything.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

/// Opens links outside the game. Only http:// and https:// addresses are ever passed on;
/// anything else is refused with a log line.
class OpenLink {
 public:
  virtual ~OpenLink() = default;

  /// Checks the address and hands it to the platform; false when refused or when nothing was launched.
  bool Open(std::string_view url);

  /// True for an http or https address with a host ("https://example.org/x"), in any letter case.
  static bool IsAllowedUrl(std::string_view url);

  /// The opener game code uses; a recording one until the app installs the platform's.
  static OpenLink& Current();
  /// Replaces the current opener (null puts a recording one back).
  static void Install(std::unique_ptr<OpenLink> opener);

 protected:
  /// Launches an address that passed the check.
  virtual bool Launch(const std::string& url) = 0;
};

/// Opens links through the desktop's browser (SDL_OpenURL). Success only means a launcher started.
class SdlOpenLink : public OpenLink {
 protected:
  bool Launch(const std::string& url) override;
};

/// Remembers the addresses it was asked to open and launches nothing (headless runs, tests).
class RecordingOpenLink : public OpenLink {
 public:
  std::vector<std::string> opened;

 protected:
  bool Launch(const std::string& url) override;
};

}  // namespace tc
