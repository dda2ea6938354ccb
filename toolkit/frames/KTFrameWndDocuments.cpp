// The SDI frame's document as other parts of the toolkit see it: the
// windows list, the focus, the item active in place and the title.
#include <string>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/COleDocument.h"
#include "platform/afxframe/CPreviewView.h"
#include "platform/afxframe/CView.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTWindowsNavigatorItem.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The path with the file name's extension taken off (a dot in a folder name stays).
CString WithoutExtension(const CString& path)
{
    // In C:\v1.2\readme the last dot is at index 5 and the last slash at 7, so the dot belongs to
    // the folder and the path comes back unchanged. Only the last extension goes: a.tar.gz becomes
    // a.tar.
    const std::string text = path.GetString();
    const size_t slash = text.find_last_of("/\\");
    const size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return CString(text.substr(0, dot).c_str());
}

}  // namespace

BOOL CKTFrameWnd::OnMoveMiniFrame(CKTMiniFrameWnd* frame) { return m_dockManager.OnMoveMiniFrame(frame); }

void CKTFrameWnd::GetDocumentWindows(CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*>& list)
{
    // One item is added even without a view or document; its window is then null and its path not
    // set. It is not freed here, so whoever takes over the list must delete it.
    auto* item = new CKTWindowsNavigatorItem;
    CView* view = GetActiveView();
    item->hWnd = view != nullptr ? view->GetSafeHwnd() : nullptr;
    GetWindowText(item->label);
    if (CDocument* document = GetActiveDocument(); document != nullptr && !document->GetPathName().IsEmpty())
        item->path = WithoutExtension(document->GetPathName());
    // The handle remains the frame's, may be null, and must not be destroyed with the item.
    item->icon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL, 0));
    list.AddTail(item);
}

void CKTFrameWnd::SetFocusTo(HWND window) { ::SetFocus(window); }

COleClientItem* CKTFrameWnd::GetInPlaceActiveItem()
{
    return KTFrameForward::InPlaceActiveItem(*this);
}

void CKTFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    const BOOL ribbonCaption = m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr &&
                               m_pRibbonBar->IsWindowVisible() && m_pRibbonBar->IsReplaceFrameCaption();
    // In these cases the base class update is enough, for instance when a visible ribbon takes the
    // place of the caption or the frame is hidden.
    if (!m_Impl.IsCustomLookActive() || GetInPlaceActiveItem() != nullptr || !IsWindowVisible() || ribbonCaption) {
        CFrameWnd::OnUpdateFrameTitle(addToTitle);
        return;
    }
    // The title is read before and after the update, so the caption is repainted only when the
    // text really changed, which avoids flicker.
    CString before;
    GetWindowText(before);
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
    CString after;
    GetWindowText(after);
    if (before != after) SendMessage(WM_NCPAINT);
}
