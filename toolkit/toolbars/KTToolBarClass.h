// The toolbars' class-level switches that the command register and the
// buttons consult before the toolbar window exists: customise mode and the
// basic-command list (commands that menus always show and that usage
// counts ignore).
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/mfc/List.h"

class CWnd;

namespace KTToolBarClass {

BOOL IsCustomizeMode();
void SetCustomizeMode(BOOL on);

// Customising by an Alt-drag, without the customisation sheet.
BOOL IsAltCustomizing();
void SetAltCustomizing(BOOL on);
// Large icons on every toolbar (off at start).
BOOL IsLargeIcons();
void SetLargeIcons(BOOL on);
// Labels below images may wrap (on at start).
BOOL IsTextWrap();
void SetTextWrap(BOOL on);
// Unlocked bars draw their images unscaled for the window's DPI (off at start).
BOOL IsNoDpiScaling();
void SetNoDpiScaling(BOOL on);
// Disabled buttons drawn from the disabled set are greyed as well (off at start).
BOOL IsAutoGrayDisabled();
void SetAutoGrayDisabled(BOOL on);
// Toolbar edit boxes take the look's own themed border where the look
// draws one (on at start).
BOOL IsEditBoxBorder();
void SetEditBoxBorder(BOOL on);
// The bar that holds the customise selection (null: none).
CWnd* GetCustomizeSelection();
void SetCustomizeSelection(CWnd* bar);

// The process-wide basic-command list (empty at start).
CList<UINT, UINT>& BasicCommands();
BOOL IsBasicCommand(UINT command);

}  // namespace KTToolBarClass

// True for the framework's own commands: recent files (0xE110..0xE11F),
// 0xE210..0xE21F, system commands (0xF000..0xF1EF) and every id from 0xFF00
// up, compared as a signed int (so 0xFFFFFFFF, the sub-menu id, is not one).
// This application object keeps no special command of its own.
BOOL IsStandardFrameCommand(UINT command);
