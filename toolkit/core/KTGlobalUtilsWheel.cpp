// Where a wheel message goes when windows let the wheel scroll the window
// under the cursor rather than the one with the focus.
#include <array>

#include "platform/afxwin/CWnd.h"
#include "platform/base/StringApi.h"
#include "platform/controls/ComboBox.h"
#include "platform/user/Input.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// Longer than every class name compared below, so a longer name never
// matches by being cut.
constexpr int kClassNameBuffer = 64;

// A combo box (plain or extended) whose list is dropped down keeps the
// wheel: it scrolls the list.
bool IsDroppedDownCombo(HWND window)
{
    if (window == nullptr) return false;
    char name[kClassNameBuffer] = {};
    if (::GetClassNameA(window, name, kClassNameBuffer) == 0) return false;
    static constexpr std::array kComboClasses = {"COMBOBOX", "ComboBoxEx32"};
    for (const char* combo : kComboClasses) {
        if (::lstrcmpiA(name, combo) == 0) return ::SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

bool IsCalendarWithOpenPicker(HWND window)
{
    CWnd* focus = window != nullptr ? CWnd::FromHandlePermanent(window) : nullptr;
    return focus != nullptr && KTGetDockingQueries().IsCalendarWithOpenPicker(focus);
}

// A child window whose parent is the toolkit's ribbon bar.
bool IsRibbonBarChild(HWND window)
{
    if ((::GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0) return false;
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(window));
    return parent != nullptr && KTGetDockingQueries().IsRibbonBar(parent);
}

}  // namespace

BOOL CKTGlobalUtils::ProcessMouseWheel(WPARAM wParam, LPARAM lParam)
{
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return FALSE;
    const HWND under = ::WindowFromPoint(cursor);
    if (under == nullptr || CWnd::FromHandlePermanent(under) == nullptr) return FALSE;
    const HWND focus = ::GetFocus();
    // A month calendar with its month picker open keeps the wheel too (and ignores it).
    if (IsDroppedDownCombo(focus) || IsCalendarWithOpenPicker(focus)) {
        ::SendMessageA(focus, WM_MOUSEWHEEL, wParam, lParam);
        return TRUE;
    }
    if (IsRibbonBarChild(under)) return FALSE;
    ::SendMessageA(under, WM_MOUSEWHEEL, wParam, lParam);
    return TRUE;
}
