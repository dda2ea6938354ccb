// The standard controls' window classes, registered process-wide under
// their exact names the first time any class is looked up.
#pragma once

namespace marlevo::controls {

// Registers them once; later calls do nothing.
void RegisterStandardControls();

}  // namespace marlevo::controls
