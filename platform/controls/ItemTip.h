// The tooltip a tree or list view keeps over the item under the mouse: one
// tool whose rectangle follows that item's label and whose text the view
// gives when asked (the full label when it is cut off, or the parent's tip).
#pragma once

#include <windows.h>

#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"

#include <string>

namespace marlevo::controls {

// The longest info tip a parent may give.
constexpr size_t kInfoTipSize = 1024;

// The id of the view's one tool.
constexpr UINT_PTR kItemTipTool = 1;

// Creates a view's tooltip with its one tool, nowhere yet.
HWND CreateItemTip(HWND view);
// Moves the tool onto `rect` (empty: nowhere), hiding a tip shown for the item before.
void MoveItemTip(HWND tip, HWND view, const RECT& rect);
// Passes a mouse message of the view on to its tooltip.
void RelayToItemTip(HWND tip, HWND view, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a notification is the view's tooltip asking for the text of its tool.
bool IsItemTipRequest(HWND tip, const NMHDR* header);
// Asks the parent for an info tip with `code`: `text` and `size` of the
// notification are pointed at a buffer holding `prefill`; returns what the
// parent left there.
std::string AskInfoTip(HWND view, UINT code, NMHDR& header, LPSTR& text, int& size, const std::string& prefill);
// Answers that request with `text`, which must outlive it (an empty text shows
// no tip), to be drawn in `font`.
void AnswerItemTip(const NMHDR* header, const std::string& text, HFONT font);
// Whether a notification is the view's tooltip about to show.
bool IsItemTipShow(HWND tip, const NMHDR* header);
// Moves the tip window so that its text lands exactly on `text` (the text's
// own box, in the view's client coordinates).
void PlaceItemTipOver(HWND tip, HWND view, const RECT& text);

}  // namespace marlevo::controls
