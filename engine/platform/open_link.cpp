/*
 * Checks web addresses and passes accepted ones to the installed opener. Open runs the check and
 * then the virtual Launch, so a subclass decides only how an address is launched. One process-wide
 * opener serves every caller of Current.
 */
#include "engine/platform/open_link.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"

namespace tc {
namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

std::unique_ptr<OpenLink>& CurrentOpener() {
  static std::unique_ptr<OpenLink> current = std::make_unique<RecordingOpenLink>();
  return current;
}

}  // namespace

bool OpenLink::IsAllowedUrl(std::string_view url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) hostStart = 8;
  else if (StartsWithNoCase(url, "http://")) hostStart = 7;
  else return false;
  // A launcher takes the whole string: no spaces or control characters that could smuggle
  // a second argument, and a host must follow the scheme.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return hostStart < url.size() && url[hostStart] != '/';
}

bool OpenLink::Open(std::string_view url) {
  if (!IsAllowedUrl(url)) {
    Log::Warning("refused to open '{}': only http:// and https:// addresses are opened", url);
    return false;
  }
  return Launch(std::string(url));
}

OpenLink& OpenLink::Current() { return *CurrentOpener(); }

void OpenLink::Install(std::unique_ptr<OpenLink> opener) {
  // The previous opener is destroyed here, so a reference from an earlier Current() must not be
  // kept.
  CurrentOpener() = opener ? std::move(opener) : std::make_unique<RecordingOpenLink>();
}

bool SdlOpenLink::Launch(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("the browser did not start for '{}': {}", url, SDL_GetError());
    return false;
  }
  return true;
}

bool RecordingOpenLink::Launch(const std::string& url) {
  opened.push_back(url);
  return true;
}

}  // namespace tc
