// The state an "Edit" window keeps behind its extra bytes, shared by the
// window procedure (EditControl) and the view that lays the text out, scrolls
// and paints it (EditView).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/ControlCommon.h"
#include "platform/controls/EditBuffer.h"
#include "platform/controls/EditMessages.h"

namespace marlevo::controls::edit {

constexpr size_t kDefaultLimit = 0x7FFF;

// One displayed line: [start, end) is shown; the next line starts at `next`.
struct Line {
    size_t start;
    size_t end;
    size_t next;
};

// What a "RichEdit20A" changes of the edit: notifications by event mask, its
// own colours instead of the parent's, no context menu, undo in levels.
struct RichSide {
    struct Step {
        std::string text;
        size_t start = 0;
        size_t end = 0;
    };
    bool on = false;
    DWORD eventMask = 0;
    COLORREF background = 0xFF000000u;  // CLR_DEFAULT: the window colour
    COLORREF text = 0xFF000000u;
    HBRUSH brush = nullptr;  // of `background` when one is set; the rich edit's own
    std::vector<Step> undo;
    std::vector<Step> redo;
    size_t undoLimit = 100;
    bool typing = false;  // the newest undo step is a run of typing
};

struct EditState {
    EditBuffer buffer;
    Utf8Joiner joiner;
    std::vector<Line> lines;
    size_t limit = kDefaultLimit;
    bool modified = false;
    HFONT font = nullptr;
    int leftMargin = -1;   // -1: from the font
    int rightMargin = -1;
    bool customRect = false;
    RECT formatRect{};
    size_t firstLine = 0;  // multi-line: the top visible line
    int scrollX = 0;       // pixels scrolled horizontally
    int desiredX = -1;     // x that up/down keep
    UINT passwordCode = '*';         // the character shown for each one of a password
    std::string passwordText = "*";  // ... as UTF-8
    std::string cue;
    bool cueWhenFocused = false;
    std::vector<int> tabStops;  // dialog units
    bool selecting = false;     // a mouse selection holds the capture
    POINT dragPoint{};
    HWND balloon = nullptr;
    // Widths of a long line at chunk boundaries, so that measuring a position costs one chunk.
    struct WidthMarks {
        size_t start = std::string::npos;
        size_t end = 0;
        unsigned long long version = 0;
        std::vector<size_t> positions;
        std::vector<int> widths;
    } marks;
    unsigned long long layoutVersion = 0;  // changes whenever the lines are laid out again
    RichSide rich;
    bool verticalBar = false;    // created with WS_VSCROLL / WS_HSCROLL: the bars stay, disabled when not needed
    bool horizontalBar = false;
};


inline DWORD StyleOf(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

inline EditState* State(HWND window)
{
    return StateOf<EditState>(window);
}

inline bool IsMultiLine(HWND window)
{
    return (StyleOf(window) & ES_MULTILINE) != 0;
}

inline bool IsReadOnly(HWND window)
{
    return (StyleOf(window) & ES_READONLY) != 0;
}

inline bool IsPassword(HWND window)
{
    return !IsMultiLine(window) && (StyleOf(window) & ES_PASSWORD) != 0;
}

inline bool Wraps(HWND window)
{
    return IsMultiLine(window) && !(StyleOf(window) & (ES_AUTOHSCROLL | WS_HSCROLL));
}


}  // namespace marlevo::controls::edit
