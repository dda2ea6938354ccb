// How an "Edit" shows its text: measuring with the window's font, laying the
// text out in lines (wrapped at the formatting rectangle where the style asks),
// mapping positions to points and back, scrolling (the frame's bars follow)
// and painting with the colours the parent gives.
#pragma once

#include "platform/controls/EditState.h"

namespace marlevo::controls::edit {

// A DC of the window with its font selected.
class MeasureDc {
public:
    explicit MeasureDc(HWND window);
    ~MeasureDc();
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_old;
};

int LineHeight(HDC dc);
int AverageCharWidth(HDC dc);
// A margin in pixels: the chosen one, or one from the font (-1).
int Margin(HWND window, HDC dc, int chosen);
// The client rectangle less the margins, or the one EM_SETRECT gave.
RECT FormatRect(HWND window, HDC dc);
int VisibleLines(HWND window, HDC dc);

// Breaks the text into lines again (after any change of text, width or font).
void Layout(HWND window);
size_t LineOf(const EditState& state, size_t position);
int LineWidth(HWND window, HDC dc, const Line& line);
// Client point of the top left of the character at `position`.
POINT PositionPoint(HWND window, HDC dc, size_t position);
// The character boundary nearest to x (client) on a line.
size_t PositionInLine(HWND window, HDC dc, size_t lineIndex, int x);
size_t PositionFromPoint(HWND window, HDC dc, POINT point);

void UpdateScrollBars(HWND window);
// The first line that still fills the view to its bottom.
size_t LastFirstLine(HWND window, HDC dc);
// Scrolls so that the caret shows; true when anything moved.
bool ScrollCaretIntoView(HWND window);
void PlaceCaret(HWND window);
// Repaints and moves the caret to where the caret position now is.
void Refresh(HWND window);
// Scroll to a first line / a horizontal offset (clamped); true when anything moved.
bool ScrollToLine(HWND window, long line);
bool ScrollToX(HWND window, int x);
// A notification to the parent, unless a rich edit's event mask leaves it out
// (change, update and scrolling have their bits); false when the edit is gone.
bool NotifyUnlessMasked(HWND window, int code);
// WM_VSCROLL / WM_HSCROLL from the bar, EM_SCROLL or any other sender (lParam 0 or not);
// the vertical one answers the lines moved.
LRESULT OnVScroll(HWND window, int code);
void OnHScroll(HWND window, int code);

void Draw(HWND window, HDC dc);
// Draw, with the caret hidden meanwhile.
void PaintEdit(HWND window, HDC dc);

}  // namespace marlevo::controls::edit
