#pragma once
// How the autopilots wait before pressing a button a player would read first.

namespace tc {

class Button;

/// True once `button` has been shown and pressable for `delay` real seconds in a row (`seen`
/// counts them, and starts again after a true answer or whenever the button is away).
bool ButtonShownFor(Button* button, float delay, float& seen);

}  // namespace tc
