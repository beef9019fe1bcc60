/*
 * Turns the command line into an Options record in one pass from left to right, then checks the
 * rules that tie several options together. Values are tested as they are read, and the first
 * problem ends the parse with a message in error and the record partly filled, so it is fit for
 * use only after a true result. Rules between options wait until the loop is done, which lets them
 * be given in any order. A repeated option replaces its earlier value, except --probe and
 * --save-set, which add to a list.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "game/save/save_set.h"

namespace tc {
namespace {

// Succeeds only if the number takes up the whole text: "12x" stops at the x and fails, and so do
// an empty text and a value too large for T. from_chars skips no leading spaces and takes no plus
// sign, and for an unsigned T it refuses a minus sign as well.
template <class T>
bool ParseNumber(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

// The match is exact, so "easy" is not a level.
int ParseLevel(const char* text) {
  const std::string_view t = text;
  if (t == "Easy") return 0;
  if (t == "Medium") return 1;
  if (t == "Hard") return 2;
  if (t == "Ultra") return 3;
  return -1;
}

}  // namespace

// Nothing ties this text to ParseOptions: a new option or a changed limit has to be written here
// by hand. main prints it after the message of a failed parse.
const char* UsageText() {
  return "usage:\n"
         "  thunderclaw [--scene NAME] [--seed N] [--autopilot [--play-again]] [--seconds S | --frames N]\n"
         "                                               play in a window from \"Entrance\" (or NAME); with\n"
         "                                               --seconds or --frames the window closes after them\n"
         "  thunderclaw --headless --scene NAME [--seed N] [--seconds S | --frames N]\n"
         "              [--autopilot [--play-again]] [--area NAME [--stage N]] [--input FILE] [--probe PATH]... [--save FILE]\n"
         "              [--save-set NAME=VALUE]...\n"
         "                                               run without window or sound; prints a JSON summary\n"
         "                                               (--play-again: the autopilot restarts after each game over;\n"
         "                                               --save-set: a save-store value to start from, by its name)\n"
         "  thunderclaw --headless --scene Arena [--stage N | --opponent-level L] [--fighter 1|2] [--arena-ai [--level L]]\n"
         "                                               a duel: ladder stage N (0 to 9) of fighter 1 or 2, or one\n"
         "                                               against the fighter's own build; --arena-ai: brains drive\n"
         "                                               both fighters (L: Easy, Medium, Hard or Ultra)\n"         "  thunderclaw ... --record FILE                 (window or --headless) write a replay: seed, save, content\n"
         "                                               digest, every input event with its frame, world digests\n"
         "  thunderclaw [--headless] --replay FILE [--record NEW]\n"
         "                                               play a replay again, in a window or headless (and record\n"
         "                                               it again, after a change that alters play on purpose)\n"
         "  thunderclaw --verify-replay FILE             replay headless and check the world every 60 frames;\n"
         "                                               exit 1 naming the first frame and object that differ\n"
         "  thunderclaw --screenshot FILE.png --scene NAME [--seconds S] [--size WxH] [same options as --headless]\n"
         "  thunderclaw --check-content                  load all content and list every problem\n"
         "  thunderclaw --scenario FILE.json             run a headless scenario and check its expectations\n"
         "  any mode: --content DIR                      use another content folder\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option. The next argument
    // is taken as it stands, even if it begins with dashes.
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--play-again") o.playAgain = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--scene") { if (!value(v)) return false; o.scene = v; }
    else if (a == "--area") { if (!value(v)) return false; o.area = v; }
    else if (a == "--stage") {
      if (!value(v)) return false;
      const std::string s = v;
      // The arena's ladder has ten stages; an area's campaign five (checked once the scene is known).
      if (s.size() != 1 || s[0] < '0' || s[0] > '9') { error = "--stage takes a stage number from 0 to 5 (0 to 9 in the Arena), not '" + s + "'"; return false; }
      // The text is one digit by now, so '7' - '0' gives 7; "10" and "05" were refused for their
      // length. Up to 9 passes here because --scene may still follow.
      o.stage = s[0] - '0';
      // Tells an explicit --stage 0 from the default 0, which the checks after the loop depend on.
      o.stageGiven = true;
    }
    else if (a == "--fighter") {
      if (!value(v)) return false;
      const std::string s = v;
      if (s != "1" && s != "2") { error = "--fighter takes 1 or 2, not '" + s + "'"; return false; }
      o.fighter = s[0] - '0';
    }
    else if (a == "--arena-ai") o.arenaAi = true;
    else if (a == "--level" || a == "--opponent-level") {
      if (!value(v)) return false;
      // -1 also stands for "not given" in both level fields, so an unknown name has to be refused
      // before it is stored.
      const int level = ParseLevel(v);
      if (level < 0) { error = a + " takes Easy, Medium, Hard or Ultra, not '" + std::string(v) + "'"; return false; }
      (a == "--level" ? o.level : o.opponentLevel) = level;
    }
    else if (a == "--input") { if (!value(v)) return false; o.inputFile = v; }
    else if (a == "--probe") { if (!value(v)) return false; o.probes.emplace_back(v); }
    else if (a == "--save") { if (!value(v)) return false; o.saveFile = v; }
    else if (a == "--save-set") {
      if (!value(v)) return false;
      SaveSetting setting;
      if (!ParseSaveSetting(v, setting)) { error = "--save-set takes NAME=VALUE, not '" + std::string(v) + "'"; return false; }
      o.saveSets.push_back(std::move(setting));
    }
    else if (a == "--content") { if (!value(v)) return false; o.contentDir = v; }
    else if (a == "--screenshot") { if (!value(v)) return false; o.screenshot = v; }
    else if (a == "--scenario") { if (!value(v)) return false; o.scenario = v; }
    else if (a == "--record") { if (!value(v)) return false; o.recordFile = v; }
    else if (a == "--replay") { if (!value(v)) return false; o.replayFile = v; }
    else if (a == "--verify-replay") {
      if (!value(v)) return false;
      // Shares the field with --replay; verifyReplay tells the two apart. A set replayFile also
      // lifts the demand for --scene that headless brings.
      o.replayFile = v;
      o.verifyReplay = true;
      o.headless = true;
    }
    else if (a == "--seed") {
      if (!value(v)) return false;
      // The seed is an unsigned 64-bit number, so "-1" and "1.5" are refused instead of being
      // wrapped or cut short.
      if (!ParseNumber(v, o.seed)) { error = "--seed takes a whole number, not '" + std::string(v) + "'"; return false; }
      o.seedGiven = true;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      // from_chars reads "inf" and "nan" too; neither is a length of run.
      if (!ParseNumber(v, o.seconds) || !std::isfinite(o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
        // The message spells out the limit, so it has to change along with kMaxSeconds; the one
        // for --frames depends on kMaxFrames in the same way.
        error = "--seconds takes a number of seconds from 0 to 1000000, not '" + std::string(v) + "'";
        return false;
      }
      o.secondsGiven = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // Negative counts are refused because -1 in this field means that the length comes from
      // seconds.
      if (!ParseNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames) {
        error = "--frames takes a whole number from 0 to 60000000, not '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      std::string s = v;
      auto x = s.find('x');
      // Splits at the first x: "1280x720" gives 1280 and 720. "1280x" fails on its empty half, and
      // "1x2x3" fails because "2x3" is not wholly a number. The temporary strings behind c_str()
      // live until the whole condition has been evaluated.
      if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width) ||
          !ParseNumber(s.substr(x + 1).c_str(), o.height) || o.width <= 0 || o.height <= 0) {
        error = "--size takes WIDTHxHEIGHT, not '" + s + "'";
        return false;
      }
      // A separate test, so that a well-formed but oversized picture such as 9000x100 gets a
      // message that names the limit. 8192 itself is allowed.
      if (o.width > kMaxImageSide || o.height > kMaxImageSide) {
        error = "--size is at most 8192x8192, not '" + s + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (o.verifyReplay && !o.recordFile.empty()) {
    error = "--record cannot be given with --verify-replay (use --replay FILE --record NEW to record again)";
    return false;
  }
  // The scene is settled only now that the loop has ended. A stage of 7 got through above and is
  // refused below unless the scene is the Arena.
  const bool arena = o.scene == "Arena";
  if (o.stageGiven && !arena && o.stage > 5) {
    error = "--stage takes a stage number from 0 to 5 outside the Arena, not '" + std::to_string(o.stage) + "'";
    return false;
  }
  // These fields have no "given" flag: a value other than the default shows that the option was
  // used. That works because the loop never stores 0 for fighter or a negative level.
  if (!arena && (o.fighter != 0 || o.arenaAi || o.level >= 0 || o.opponentLevel >= 0)) {
    error = "--fighter, --arena-ai, --level and --opponent-level need --scene Arena";
    return false;
  }
  if (o.level >= 0 && !o.arenaAi) {
    error = "--level sets the player's brain, which only --arena-ai gives the player's fighter";
    return false;
  }
  // Tests the flag and not the number, so --stage 0 together with --opponent-level is refused too.
  if (o.opponentLevel >= 0 && o.stageGiven) {
    error = "--opponent-level is for a duel outside the ladder; a --stage's opponent has its own level";
    return false;
  }
  // A replay brings its own scene, and a content check plays none, so neither needs the option. A
  // plain window run may leave it out as well.
  if ((o.headless || !o.screenshot.empty()) && o.scene.empty() && !o.checkContent && o.replayFile.empty()) {
    error = "--headless and --screenshot need --scene NAME";
    return false;
  }
  return true;
}

}  // namespace tc
