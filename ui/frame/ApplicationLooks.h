// The looks of the main window by command id: 32826 to 32829 the classic,
// XP, Office 2003 and Windows XP looks, 32830 and 32835 the Visual Studio
// 2005 and 2008 looks, 32831 to 32834 the Office 2007 look in its blue,
// black, silver and aqua colour styles, 32836 the Visual Studio 2010 look,
// 32837 to 32839 the Visual Studio 2012 look in its light, dark and blue styles,
// 32840 to 32842 the Office 2010 look in its blue, silver and black styles.
#pragma once

#include <windows.h>

struct CRuntimeClass;

constexpr UINT kFirstLookId = 32826;
constexpr UINT kLookVisualStudio2010 = 32836;
constexpr UINT kLookVisualStudio2012Light = 32837;
constexpr UINT kLookVisualStudio2012Dark = 32838;
constexpr UINT kLookVisualStudio2012Blue = 32839;
constexpr UINT kLookOffice2010Blue = 32840;
constexpr UINT kLookOffice2010Silver = 32841;
constexpr UINT kLookOffice2010Black = 32842;
constexpr UINT kLastLookId = kLookOffice2010Black;
constexpr UINT kDefaultLookId = 32832;
constexpr UINT kLookWindowsXP = 32829;

// The look class to show for the id; null for an id outside the looks.
CRuntimeClass* LookClassFor(UINT lookId);
// The Office 2007 colour style of the id; -1 for the looks without one.
int LookColorStyleFor(UINT lookId);
// The Visual Studio 2012 colour style of the id; -1 for the other looks.
int LookStudio2012StyleFor(UINT lookId);
// The Office 2010 colour style of the id; -1 for the other looks.
int LookOffice2010StyleFor(UINT lookId);
