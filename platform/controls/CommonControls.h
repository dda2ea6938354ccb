// The common controls' window classes, registered with the standard controls
// the first time any class is looked up.
#pragma once

namespace marlevo::controls {

void RegisterCommonControls();

}  // namespace marlevo::controls
