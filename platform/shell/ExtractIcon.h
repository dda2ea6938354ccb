// Icons of files ("shell32.dll"): ExtractIconExA and ExtractIconA read the
// icons of the built-in modules that stand as files in the system folder
// ("shell32.dll", "imageres.dll": the shell's own pictures, printers among
// them, drawn by the platform) and of .ico files (one icon). A non-negative
// index counts the file's icons in id order; a negative one names the
// icon's resource id. A bare name is looked up like SearchPath does.
#pragma once

#include "platform/base/Types.h"

// With index -1 and no arrays: how many icons the file holds. Otherwise
// up to `count` icons from `index` on into the arrays given (large: the
// system icon size, small: the small one); the number extracted. The
// caller destroys what it gets.
UINT ExtractIconExA(LPCSTR file, int index, HICON* large, HICON* small, UINT count);
// The large icon at the index (UINT(-1): the number of icons, as a handle
// value); null when there is none, the value 1 when the file is neither a
// module nor an icon file.
HICON ExtractIconA(HINSTANCE instance, LPCSTR file, UINT index);
// No generic-name macros: "ExtractIcon" is also a member name of image
// list classes, which a macro would rename in some translation units only.
