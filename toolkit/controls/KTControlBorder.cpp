/*
 * Lays the current look's border over a control once its own non-client work is done: on the
 * control's window for a paint, or into the device context passed in wParam for a print.
 */
#include "toolkit/controls/KTControlBorder.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

void DrawLookBorderAfter(CWnd* control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CKTGlobalUtils::GetWindowBorderKind(control->GetSafeHwnd()) <= 0)
        return;
    if (message == WM_NCPAINT) {
        CKTVisualManager::Current()->DrawControlNcBorder(control);
    } else if (message == WM_PRINT && (lParam & PRF_NONCLIENT) != 0) {
        CRect window;
        control->GetWindowRect(window);
        // A print draws from the control's own corner, so a window at (300, 200) measuring 80 by
        // 20 becomes (0, 0, 80, 20).
        window.OffsetRect(-window.left, -window.top);
        CKTVisualManager::Current()->DrawControlBorder(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), window, control,
                                                       FALSE);
    }
}
