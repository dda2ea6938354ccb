// The shell's own icons, drawn by the platform at any size like its system
// icons, and the system image lists (one large, one small) that hold them
// at fixed indices. The lists belong to the system: callers never destroy them.
#pragma once

#include <string>

#include "platform/gdi/ImageList.h"
#include "platform/res/IconImage.h"

namespace marlevo::shell {

enum ShellIcon : int {
    kIconDocument = 0,
    kIconText,
    kIconImage,
    kIconExecutable,
    kIconFolder,
    kIconOpenFolder,
    kIconHome,
    kIconRoot,
    kIconDesktop,
    kIconLinkOverlay,
    kIconPrinter,
    kIconPrinterDefault,
    kIconPrinterNetwork,
    kIconPrinterFile,
    kIconPrinterFolder,
    kShellIconCount
};
// The overlay number of the link arrow in the system lists (INDEXTOOVERLAYMASK).
constexpr int kLinkOverlay = 1;

res::IconImage DrawShellIcon(ShellIcon icon, int size);
// The icon drawn with the link arrow over it, when asked.
HICON MakeShellIcon(ShellIcon icon, int size, bool linkOverlay);
// The system icon size in pixels: small or large, as the system metrics give it at the DPI.
int SystemIconSize(bool small);
// The system image list of that size.
HIMAGELIST SystemImageList(bool small);

}  // namespace marlevo::shell
