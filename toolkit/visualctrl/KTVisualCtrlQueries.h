// Installs the window library's answers to the visual objects' questions:
// the current look's (scroll-bar drawing, auto-hide, tile colours) and the
// visual control windows' (kind, graphics manager, layered repaint, focus,
// dialog code). KTStartToolkitWindows calls it.
#pragma once

void KTInstallVisualQueries();
