// The looks tell bars, menus and panes apart by run-time class name (some of
// those classes come later, and the looks only ask whether a window's class
// is, or derives from, one of that name), and read the flags every control
// bar keeps directly.
#pragma once

#include <afx.h>

class CWnd;
class CRect;
class CKTRibbonBar;

// TRUE when the window's run-time class, or one of its bases, has the name.
bool KTIsWindowOfClass(const CWnd* window, const char* className);
// The window's parent when it has a live handle, else null.
CWnd* KTParentOf(CWnd* window);
// A toolkit window that draws on glass (its own glass flag).
bool KTIsBarOnGlass(CWnd* bar);
// A rectangle in the window's client coordinates moved into those of the
// window being painted, when that is one of its child windows (a button on a
// tab strip paints the strip's background behind itself); unchanged otherwise.
CRect KTMapToPaintingChild(CWnd* window, CRect rect);
// The image column of a popup menu bar: its gutter width from the client's
// left edge, one pixel shorter at top and bottom unless the bar asks for a
// full-height gutter. FALSE for a bar without an image column (a palette)
// and for any other window.
bool KTPopupMenuGutter(CWnd* bar, const CRect& client, CRect& column, bool& fullHeight);
// A control bar placed in a dialog that has not asked for the look's drawing:
// it is painted the classic way, in the button-face colours.
bool KTIsDialogControlBar(CWnd* bar);
// A toolkit bar or a class-library control bar: its border bits (left 0x100,
// top 0x200, right 0x400, bottom 0x800) among its bar style. FALSE for any
// other window.
bool KTBarStyleOf(CWnd* bar, DWORD& style);
// A control bar placed in a dialog as a control, other than a dialog bar.
bool KTIsDialogControlOutsideDialogBar(CWnd* bar);
// A themed edit whose browse button is flat (its flat-button flag).
bool KTIsFlatButtonEdit(const CWnd* edit);
// A frame's ribbon when it is shown and paints the frame's caption (the
// frame tells it through CKTFrameCaptionLookQueries); null otherwise.
CKTRibbonBar* KTCaptionRibbonOf(CWnd* frame);
// The system command of a frame caption button by the toolkit's hit code
// (19 close, 26 maximise, 27 minimise, 28 help): restore for the maximise
// button of a maximised window and the minimise button of a minimised one;
// 0 for any other button.
UINT KTFrameCaptionCommand(UINT hit, DWORD style);
// The view type a planner window shows; -1 for any other window.
int KTPlannerViewTypeOf(CWnd* planner);
