// Parts the native-theme look draws with the desktop's visual styles and
// that the gradient look draws the same way although it does not derive
// from it: expand boxes, check boxes and radio buttons, grid headers, the
// grid filter row and accent cells. Each falls back to the base look's
// drawing when its style class is missing.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/theme/Theme.h"

class CKTRibbonProgressBar;
class CKTVisualManager;
class CWnd;

namespace ktnative {

// draw(part, state) on a handle; FALSE when there is no handle or the call fails.
BOOL DrawPart(CKTVisualManager& look, HTHEME theme, CDC* dc, int part, int state, const CRect& rect);
// The header class of the window's style set (the window being painted when none is given).
HTHEME HeaderTheme(CKTVisualManager& look, CWnd* window);
// 8 bits per pixel or less, or either high-contrast scheme.
bool BasicColorMode();

// The tree view's glyph part, else the base box.
void DrawExpandBox(CKTVisualManager& look, CDC* dc, CRect rect, BOOL expanded, COLORREF color);
// The style's check box and radio button, else the base drawing.
void DrawCheckBox(CKTVisualManager& look, CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted,
                  BOOL enabled);
void DrawRadioButton(CKTVisualManager& look, CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed,
                     BOOL enabled);
// Grid row and column headers: the button face under an open header class, else the base fill.
void FillGridHeader(CKTVisualManager& look, CDC* dc, CWnd* grid, CRect rect, bool column);
// The header item part (the left-edge part for a column header) in true colour, else the base frame.
BOOL DrawGridHeaderBorder(CKTVisualManager& look, CDC* dc, CWnd* grid, CRect rect, bool column);
// The header item part under an open header class, else the base fill.
void FillGridFilterRow(CKTVisualManager& look, CWnd* grid, CDC* dc, CRect rect);
// The part of the cell above top + height * fraction (limited to 0..1) in a
// lightened gradient, the rest darkening toward the colour; basic colour
// modes get the base look's solid fill.
void FillGridCellAccent(CKTVisualManager& look, CDC* dc, CRect rect, COLORREF color, double fraction);

// The style's progress bar for a progress control, its state read from the
// window (vertical and marquee styles, position and range); FALSE when not drawn.
BOOL DrawProgressBar(CKTVisualManager& look, CDC* dc, CWnd* progress, const CRect& bar, const CRect& filled);
// A ribbon progress bar in the style's progress parts (an infinite one as a
// marquee), else the base look's drawing.
void DrawRibbonProgressBar(CKTVisualManager& look, CDC* dc, CKTRibbonProgressBar* progress, const CRect& bar,
                           const CRect& filled, BOOL vertical);

}  // namespace ktnative
