/*
 * Holds the toolbars' process-wide switches in file-local variables and the basic commands in one
 * shared list. The setters just store a value and notify no window, so a caller that needs a
 * repaint must ask for it. The command test at the end uses none of this state and depends on the
 * id alone.
 */
#include "toolkit/toolbars/KTToolBarClass.h"

namespace KTToolBarClass {
namespace {

BOOL g_customizeMode = FALSE;
BOOL g_altCustomizing = FALSE;
BOOL g_largeIcons = FALSE;
BOOL g_textWrap = TRUE;
BOOL g_noDpiScaling = FALSE;
BOOL g_autoGrayDisabled = FALSE;
BOOL g_editBoxBorder = TRUE;
// Borrowed pointer: nothing here deletes the window.
CWnd* g_customizeSelection = nullptr;

}  // namespace

BOOL IsCustomizeMode() { return g_customizeMode; }

void SetCustomizeMode(BOOL on) { g_customizeMode = on; }

BOOL IsNoDpiScaling() { return g_noDpiScaling; }

void SetNoDpiScaling(BOOL on) { g_noDpiScaling = on; }

BOOL IsAutoGrayDisabled() { return g_autoGrayDisabled; }

void SetAutoGrayDisabled(BOOL on) { g_autoGrayDisabled = on; }

BOOL IsEditBoxBorder() { return g_editBoxBorder; }

void SetEditBoxBorder(BOOL on) { g_editBoxBorder = on; }

CWnd* GetCustomizeSelection() { return g_customizeSelection; }

void SetCustomizeSelection(CWnd* bar) { g_customizeSelection = bar; }

BOOL IsAltCustomizing() { return g_altCustomizing; }

void SetAltCustomizing(BOOL on) { g_altCustomizing = on; }

BOOL IsLargeIcons() { return g_largeIcons; }

void SetLargeIcons(BOOL on) { g_largeIcons = on; }

BOOL IsTextWrap() { return g_textWrap; }

void SetTextWrap(BOOL on) { g_textWrap = on; }

CList<UINT, UINT>& BasicCommands()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static CList<UINT, UINT> commands;
    return commands;
}

// Linear search, so the cost grows with the list.
BOOL IsBasicCommand(UINT command) { return BasicCommands().Find(command) != nullptr; }

}  // namespace KTToolBarClass

BOOL IsStandardFrameCommand(UINT command)
{
    const int id = static_cast<int>(command);
    return (id >= 0xE110 && id <= 0xE11F) || (id >= 0xE210 && id <= 0xE21F) || (id >= 0xF000 && id <= 0xF1EF) ||
           id >= 0xFF00;
}
