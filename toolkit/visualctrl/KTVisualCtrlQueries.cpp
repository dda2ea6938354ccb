/*
 * Answers questions that visual objects ask about their host by window handle, and carries out
 * description work for containers and tile boards. Handle-based calls first turn the HWND into a
 * control through VisualCtrlOf and fall back to a neutral answer when it is none. Descriptions go
 * through a collector when read out and a constructor when applied. KTInstallVisualQueries
 * registers the single object that does this, and has to run before these answers can be had.
 */
#include "toolkit/visualctrl/KTVisualCtrlQueries.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/themes/KTVisualLookQueries.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

#include <memory>

namespace {

CKTBaseVisualCtrl* VisualCtrlOf(HWND window)
{
    // The permanent map holds just windows with a lasting C++ object, so no temporary wrapper is
    // made for a foreign handle. The cast then rejects windows that are not visual controls.
    return window != nullptr ? dynamic_cast<CKTBaseVisualCtrl*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

// Keeps no state of its own: each handle is looked up afresh, so a destroyed window is simply not
// found.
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
        // FALSE tells the caller that nothing was repainted here, either because the window is no
        // visual control or because it is not layered.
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

    void SetHostDialogCode(HWND window, UINT code) override
    {
        if (CKTBaseVisualCtrl* ctrl = VisualCtrlOf(window)) ctrl->m_nDlgCode = code;
    }

    int BuildContainer(CKTVisualContainer& container, const CKTVisualInfo& info) override
    {
        return CKTVisualConstructor(info).Build(container);
    }

    BOOL CollectContainer(CKTVisualContainer& container, CKTVisualInfo& info, int flags) override
    {
        CKTVisualCollector(info, static_cast<DWORD>(flags)).Collect(container);
        return TRUE;
    }

    BOOL CollectTileBoard(CKTWinUITiles& board, CString& text) override
    {
        CKTVisualInfo info;
        std::unique_ptr<CKTVisualInfo::XElement> record(
            CKTVisualCollector(info, CKTVisualCollector::kEverything).CollectElement(board));
        if (!record) return FALSE;
        // One line: the text is a single registry value.
        const int format = CKTTagManager::s_format;
        // The format is a static shared by all tag writing, so the old value is saved and put back
        // once the text is made.
        CKTTagManager::s_format = 0;
        record->ToTag(text);
        CKTTagManager::s_format = format;
        return TRUE;
    }

    BOOL ApplyTileBoard(CKTWinUITiles& board, const CString& text) override
    {
        std::unique_ptr<CKTVisualInfo::XElement> record(CKTVisualInfo::CreateElement(text));
        // The type is checked before the board is emptied, so text that yields no element, or one
        // of another kind, leaves the board as it was.
        if (dynamic_cast<CKTVisualInfo::XElementWinUITiles*>(record.get()) == nullptr) return FALSE;
        // Old content goes first, or the described tiles would be added to those already there.
        board.RemoveAll();
        const CKTVisualInfo info;
        CKTVisualConstructor(info).ApplyObject(board, *record);
        return TRUE;
    }

    int CreateVisualCtrlView(CWnd& view, HWND parent, const CRect& rect, UINT id, UINT descriptionId) override
    {
        auto* ctrl = dynamic_cast<CKTBaseVisualCtrl*>(&view);
        if (ctrl == nullptr) return kViewNotVisualCtrl;
        // The description is loaded before the window is created, so the container already has its
        // content at that point. An id of 0 means no description, and other visual controls skip
        // this step. The result of loading does not affect the return value.
        if (auto* host = dynamic_cast<CKTVisualContainerCtrl*>(ctrl); host != nullptr && descriptionId != 0) {
            CKTVisualContainer* container = host->GetVisualContainer();
            if (container != nullptr) container->LoadFromXML(descriptionId);
        }
        return ctrl->Create(rect, CWnd::FromHandle(parent), id, WS_CHILD) ? kViewCreated : kViewFailed;
    }
};

}  // namespace

void KTInstallVisualQueries()
{
    // Static because its address is handed out and must stay valid after this function returns; a
    // repeated call registers the same object.
    static CKTVisualCtrlQueries answers;
    KTSetVisualQueries(&answers);
}
