// The "msctls_updown32" control: two arrow halves that step a position
// (accelerating while held), tell the parent with UDN_DELTAPOS and
// WM_VSCROLL / WM_HSCROLL, and write it into a buddy window's text.
#pragma once

namespace marlevo::controls {

void RegisterUpDownClass();

}  // namespace marlevo::controls
