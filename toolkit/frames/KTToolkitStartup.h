// Start-up of the toolkit's window library. The libraries below it (the
// toolkit core and the window-free models) reach up through a few seams of
// their own: the clean-up at exit, the utilities' questions about docking
// windows and the open popup menu, and the gauges' look. This one function
// fills every one of them; the program calls it once before it makes its
// first window, and tests call it as the program does.
// Thread contract: user-interface thread, before any toolkit window exists.
#pragma once

void KTStartToolkitWindows();
