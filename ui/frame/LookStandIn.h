// The looks the main window can show today. Ids 32826 to 32829 have their
// own look classes; the Office 2007 and Visual Studio ids (32830 to 32835)
// show the Office 2003 look until their look classes are linked into the
// program. The chosen id is stored as chosen either way.
#pragma once

#include <windows.h>

struct CRuntimeClass;

constexpr UINT kFirstLookId = 32826;
constexpr UINT kLastLookId = 32835;
constexpr UINT kDefaultLookId = 32832;
constexpr UINT kLookWindowsXP = 32829;

// The look class to show for the id; null for an id outside the looks.
CRuntimeClass* LookClassFor(UINT lookId);
