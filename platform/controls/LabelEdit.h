// The "Edit" child that the tree and list views edit a label in: Enter or
// the focus leaving commits, Esc cancels; either way the owning control hears
// of it through its end function and takes the text and the child down.
#pragma once

#include <string>

#include <windows.h>

namespace marlevo::controls {

using LabelEditEnd = void (*)(HWND owner, bool cancelled);

// A focused edit over `rect` of `owner` holding `text`, all of it selected.
HWND StartLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font, LabelEditEnd end);
// The edit's text.
std::string LabelEditText(HWND edit);
// Takes the edit down without telling the owner again (the focus goes back to the owner when the edit had it).
void CloseLabelEdit(HWND owner, HWND edit);

}  // namespace marlevo::controls
