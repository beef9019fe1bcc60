/*
 * Works out why a run ended as a short cause key, then turns such a key into the words shown to
 * the player. RunEndCause returns an empty key while the run goes on, and EndCauseInWords gives
 * empty text for that and for "unknown".
 */
#include "game/modes/end_cause.h"

#include <cctype>

#include "engine/core/world.h"
#include "game/modes/game_master.h"
#include "game/modes/game_over_servant.h"
#include "game/units/damage_ledger.h"

namespace tc {

std::string RunEndCause(World& world, const GameMaster& master, const GameOverServant* servant) {
  if (!master.gameIsOver) return {};
  // Success and quitting outrank the damage records, so an earlier hit is not reported for them.
  if (servant && servant->isSuccessful) return "success";
  if (master.RunWasQuit()) return "quit";
  for (DamageLedger* ledger : world.FindAll<DamageLedger>()) {
    UnitBase* target = ledger->target.Get();
    // Once the hero is destroyed both references are empty, so a ledger without a target is taken
    // as the hero's.
    const bool hero = target ? target == master.playerCharacter.Get() : !master.playerCharacter;
    if (!hero || ledger->endedBy.empty()) continue;
    return ledger->endedBy == "removed" ? "fell" : ledger->endedBy;
  }
  return "unknown";
}

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Configured names come first and can replace the built-in phrases.
std::string EndCauseInWords(std::string_view cause, const std::vector<StringNamedData>& names) {
  for (const StringNamedData& n : names)
    if (n.name == cause) return Upper(n.data);
  if (cause == "fell") return "FELL INTO A PIT";
  if (cause == "none") return "STRUCK DOWN";
  if (cause == "quit") return "RUN GIVEN UP";
  if (cause == "success") return "STAGE COMPLETE";
  if (cause.empty() || cause == "unknown") return {};
  std::string words;
  for (size_t i = 0; i < cause.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(cause[i]);
    // A space goes before a capital that follows a non-capital: "SpikeTrap" and "spike_trap" both
    // give "HIT BY SPIKE TRAP".
    if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(cause[i - 1]))) words += ' ';
    words += cause[i] == '_' ? ' ' : static_cast<char>(c);
  }
  return "HIT BY " + Upper(words);
}

}  // namespace tc
