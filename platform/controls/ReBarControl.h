// The "ReBarWindow32" control (ReBar.h): bands kept in order, each band's
// record and its own copy of the text. Children given to a band become the
// rebar's children; the bands are not arranged.
#pragma once

namespace marlevo::controls {

void RegisterReBarClass();

}  // namespace marlevo::controls
