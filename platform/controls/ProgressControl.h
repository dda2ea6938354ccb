// The "msctls_progress32" control: a bar filled in chunks (or smoothly) up to
// its position, or a marquee block moving on a window timer.
#pragma once

namespace marlevo::controls {

void RegisterProgressClass();

}  // namespace marlevo::controls
