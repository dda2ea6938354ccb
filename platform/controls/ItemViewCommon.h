// What the tree and list views share: text copied into callers' buffers
// without cutting a character, image-list sizes, the check-box state images,
// colours that fall back to the system's, and a sort that ends whatever the
// caller's comparison answers.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "platform/gdi/ImageList.h"

namespace marlevo::controls {

// Copies at most size - 1 bytes, never ending inside a UTF-8 character.
void CopyText(const std::string& text, LPSTR buffer, int size);
// Whether the text's last character is whole (UTF-8).
bool EndsOnCharacter(const std::string& text);
SIZE ImageListSize(HIMAGELIST list);
// Three state images of the window's DPI: none, an empty box, a checked box.
HIMAGELIST MakeCheckImages(HWND window);
// The chosen colour, or the system colour for CLR_DEFAULT and CLR_NONE.
COLORREF ColourOr(COLORREF chosen, int systemColour);
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
POINT PointOfLParam(LPARAM lParam);
// The flags of a point outside the client area (0 inside it).
UINT OutsideFlags(HWND window, POINT point, UINT above, UINT below, UINT toLeft, UINT toRight);
// The height and a text's width in the chosen font (else the control font of the window's DPI).
int FontHeightOf(HWND window, HFONT font);
int TextWidthOf(HWND window, HFONT font, const std::string& text);
// The underlined face of a font (made once per font and kept), for hot labels.
HFONT UnderlinedFont(HFONT base);
// Asks for WM_MOUSELEAVE (and WM_MOUSEHOVER with `hover`) while the pointer is over the window.
void TrackPointer(HWND window, bool hover);
// A thumb position: the bar's own track position while it is dragged, else the message's.
int ThumbPosition(HWND window, int bar, WPARAM wParam, bool ownBar);
// Before a press: cancels the pending edit timer, commits a label edit through `endEdit` and takes
// the focus. `hadFocus` tells whether the control had it; false when the control went away.
bool PrepareForPress(HWND window, UINT_PTR editTimer, void (*endEdit)(HWND, bool), bool& hadFocus);
// Whether the pointer left the drag rectangle around `from`.
bool BeyondDragDistance(POINT from, POINT to);

// A merge sort in place: it ends, and stays in bounds, whatever `less` answers.
template <class T, class Less>
void RobustSort(std::vector<T>& items, Less less)
{
    std::vector<T> buffer(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t left = 0; left < items.size(); left += 2 * width) {
            const size_t middle = std::min(left + width, items.size());
            const size_t right = std::min(left + 2 * width, items.size());
            size_t a = left, b = middle, out = left;
            while (a < middle && b < right)
                buffer[out++] = less(items[b], items[a]) ? items[b++] : items[a++];
            while (a < middle)
                buffer[out++] = items[a++];
            while (b < right)
                buffer[out++] = items[b++];
        }
        items.swap(buffer);
    }
}

}  // namespace marlevo::controls
