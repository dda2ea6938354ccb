#include "toolkit/visualctrl/KTVisualCtrlQueries.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/themes/KTVisualLookQueries.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

namespace {

CKTBaseVisualCtrl* VisualCtrlOf(HWND window)
{
    return window != nullptr ? dynamic_cast<CKTBaseVisualCtrl*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

class CKTVisualCtrlQueries : public CKTLookVisualQueries {
public:
    int GetVisualHostKind(HWND window) override
    {
        CKTBaseVisualCtrl* ctrl = VisualCtrlOf(window);
        return ctrl != nullptr ? ctrl->GetVisualHostKind() : kNoVisualHost;
    }

    CKTGraphicsManager* GetHostGraphicsManager(HWND window) override
    {
        CKTBaseVisualCtrl* ctrl = VisualCtrlOf(window);
        return ctrl != nullptr ? ctrl->GetGraphicsManager() : nullptr;
    }

    BOOL RedrawLayeredHost(HWND window) override
    {
        CKTBaseVisualCtrl* ctrl = VisualCtrlOf(window);
        if (ctrl == nullptr || (ctrl->GetExStyle() & WS_EX_LAYERED) == 0) return FALSE;
        ctrl->RedrawLayered();
        return TRUE;
    }

    BOOL HostHasFocus(HWND window) override
    {
        CKTBaseVisualCtrl* ctrl = VisualCtrlOf(window);
        return ctrl != nullptr && ctrl->HasFocus();
    }

    UINT GetHostDialogCode(HWND window) override
    {
        CKTBaseVisualCtrl* ctrl = VisualCtrlOf(window);
        return ctrl != nullptr ? ctrl->GetDialogCode() : 0;
    }
};

}  // namespace

void KTInstallVisualQueries()
{
    static CKTVisualCtrlQueries answers;
    KTSetVisualQueries(&answers);
}
