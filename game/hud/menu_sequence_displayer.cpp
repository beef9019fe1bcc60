#include "game/hud/menu_sequence_displayer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(MenuSequenceDisplayer);

namespace {
// Summed steps land a hair off their exact sum; a step this close to the end counts as the end.
constexpr double kStepTolerance = 1e-5;
}  // namespace

void MenuSequenceDisplayer::FirstFrame() {
  if (startOnStart) Open();
}

float MenuSequenceDisplayer::Step() const {
  if (fadeStep > 0) return fadeStep;
  Log::ErrorOnce("fade-step:" + object().Path(),
                 fmt::format("MenuSequenceDisplayer on {} has a fade step of {}; using {} s", object().Path(),
                             fadeStep, kDefaultFadeStep));
  return kDefaultFadeStep;
}

void MenuSequenceDisplayer::Open() {
  for (MenuSequence& s : sequences) s.Reset(false);
  StartRoutine(BeginSequences());
}

void MenuSequenceDisplayer::Close() { StartRoutine(EndSequences()); }

Routine MenuSequenceDisplayer::BeginSequences() { return Play(true); }
Routine MenuSequenceDisplayer::EndSequences() { return Play(false); }

Routine MenuSequenceDisplayer::Play(bool forward) {
  // The closing walks the list in the same order as the opening.
  for (size_t i = 0; i < sequences.size(); ++i) {
    StartRoutine(Fade(i, forward));
    if (i >= sequences.size()) co_return;
    const float wait = sequences[i].startNext;
    // A zero wait starts the next fade in the same frame.
    if (wait > 0) co_await RealSeconds(wait);
  }
}

Routine MenuSequenceDisplayer::Fade(size_t index, bool forward) {
  if (index >= sequences.size()) co_return;
  const float step = Step();
  const float duration = sequences[index].time;
  const float from = forward ? sequences[index].startAlpha : sequences[index].endAlpha;
  const float to = forward ? sequences[index].endAlpha : sequences[index].startAlpha;
  sequences[index].currentAlpha = from;
  for (long n = 0;; ++n) {
    const double t = static_cast<double>(n) * step;
    if (t >= duration - kStepTolerance) break;
    if (index >= sequences.size()) co_return;
    const float f = std::clamp(static_cast<float>(t / duration), 0.0f, 1.0f);
    sequences[index].SetAlpha(from + f * (to - from));
    co_await RealSeconds(step);
  }
}

}  // namespace tc
