// The "tooltips_class32" control: tools (rectangles of a window, or whole
// windows) whose tips show after the pointer rests on them, on window timers;
// a topmost popup that never takes the activation, plain or as a balloon.
#pragma once

namespace marlevo::controls {

void RegisterTooltipClass();

}  // namespace marlevo::controls
