/*
 * Answers what the looks ask about a window they hold only as a plain CWnd pointer. Most functions
 * cast that pointer at run time to a toolkit class or query interface, then read a flag or value
 * from it. A failed cast gives a neutral answer (false, null or -1), and since a cast of null also
 * fails, those functions accept a null window. Nothing is stored here; the one shared state read
 * is globalData's list of windows being painted, which KTMapToPaintingChild uses.
 */
#include "toolkit/themes/KTLookWindowKinds.h"

#include <cstring>

#include "platform/afxframe/CControlBar.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

bool KTIsWindowOfClass(const CWnd* window, const char* className)
{
    if (window == nullptr || className == nullptr) return false;
    // Climbs from the most derived class to the root, so a derived class matches its base's name
    // too. The names are compared as text, case included, so renaming a class means changing the
    // strings passed in here as well.
    for (const CRuntimeClass* kind = window->GetRuntimeClass(); kind != nullptr; kind = kind->m_pBaseClass) {
        if (kind->m_lpszClassName != nullptr && std::strcmp(kind->m_lpszClassName, className) == 0) return true;
    }
    return false;
}

CWnd* KTParentOf(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window->GetParent() : nullptr;
}

CRect KTMapToPaintingChild(CWnd* window, CRect rect)
{
    const HWND from = window != nullptr ? window->GetSafeHwnd() : nullptr;
    const HWND painting = globalData.listPaintingWindows.empty() ? nullptr : globalData.listPaintingWindows.back();
    // The last entry of the painting list counts as the window being painted. IsChild accepts a
    // descendant at any depth. The rectangle is mapped as two points: with the child's client
    // origin at (30, 5) in the window, (0, 0, 100, 20) becomes (-30, -5, 70, 15).
    if (from == nullptr || painting == nullptr || painting == from || !::IsChild(from, painting)) return rect;
    ::MapWindowPoints(from, painting, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool KTIsBarOnGlass(CWnd* bar)
{
    const auto* window = dynamic_cast<const CKTWnd*>(bar);
    return window != nullptr && window->IsOnGlass();
}

bool KTIsDialogControlBar(CWnd* bar)
{
    const auto* controlBar = dynamic_cast<const CKTBaseControlBar*>(bar);
    return controlBar != nullptr && controlBar->IsInDialog() && !controlBar->IsVisualManagerStyle();
}

bool KTBarStyleOf(CWnd* bar, DWORD& style)
{
    // On a false return the style is left unwritten, so the caller must test the result before
    // reading it.
    if (const auto* own = dynamic_cast<const CKTBaseControlBar*>(bar)) {
        style = own->GetBarStyle();
        return true;
    }
    if (const auto* library = dynamic_cast<const CControlBar*>(bar)) {
        style = library->GetBarStyle();
        return true;
    }
    return false;
}

bool KTIsDialogControlOutsideDialogBar(CWnd* bar)
{
    // The name test also lets out classes derived from the dialog bar.
    return KTIsDialogControlBar(bar) && !KTIsWindowOfClass(bar, "CKTDialogBar");
}

bool KTPopupMenuGutter(CWnd* bar, const CRect& client, CRect& column, bool& fullHeight)
{
    const auto* menuBar = dynamic_cast<const CKTPopupMenuBar*>(bar);
    if (menuBar == nullptr || !menuBar->HasGutter()) return false;
    const int width = menuBar->GutterWidth();
    if (width <= 0) return false;
    // A bar without the query interface counts as not full height. With a client of (0, 0, 200,
    // 100) and a gutter of 24 the column is (0, 0, 24, 100), cut to (0, 1, 24, 99) unless the
    // gutter is full height. Both outputs are written only on the way to a true return.
    const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    fullHeight = queries != nullptr && queries->IsGutterFullHeight();
    column.SetRect(client.left, client.top, client.left + width, client.bottom);
    if (!fullHeight) column.DeflateRect(0, 1);
    return true;
}

bool KTIsFlatButtonEdit(const CWnd* edit)
{
    const auto* own = dynamic_cast<const CKTEdit*>(edit);
    return own != nullptr && own->m_bFlatButton;
}

CKTRibbonBar* KTCaptionRibbonOf(CWnd* frame)
{
    const auto* queries = dynamic_cast<const CKTFrameCaptionLookQueries*>(frame);
    if (queries == nullptr) return nullptr;
    CKTRibbonBar* bar = queries->GetCaptionState().ribbonBar;
    // The handle is tested before the visibility call, so a ribbon object whose window does not
    // exist yet, or no longer exists, answers null.
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->IsWindowVisible() || !bar->IsReplaceFrameCaption())
        return nullptr;
    return bar;
}

UINT KTFrameCaptionCommand(UINT hit, DWORD style)
{
    switch (hit) {
    case 19: return SC_CLOSE;
    case 26: return (style & WS_MAXIMIZE) != 0 ? SC_RESTORE : SC_MAXIMIZE;
    case 27: return (style & WS_MINIMIZE) != 0 ? SC_RESTORE : SC_MINIMIZE;
    case 28: return SC_CONTEXTHELP;
    default: return 0;
    }
}

int KTPlannerViewTypeOf(CWnd* planner)
{
    const auto* control = dynamic_cast<const CKTPlannerManagerCtrl*>(planner);
    return control != nullptr ? control->GetType() : -1;
}
