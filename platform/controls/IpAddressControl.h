// The "SysIPAddress32" control: four "Edit" fields with dots between them;
// digits only, fields moved between by '.', the third digit, Backspace and the
// arrows; values outside a field's range are reported, clamped and beeped.
#pragma once

namespace marlevo::controls {

void RegisterIpAddressClass();

}  // namespace marlevo::controls
