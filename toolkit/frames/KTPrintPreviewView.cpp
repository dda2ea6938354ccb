/*
 * Shows the print preview and puts its commands on a ribbon or on a toolkit toolbar. OnCreate
 * makes that choice once, and the later handlers follow it: sizing repositions the toolbar, and
 * command updates switch the image of the page-count button. The ribbon and the status bar belong
 * to the frame and may go before the view does, so each pointer is stored with its window handle
 * and both are checked before later use.
 */
#include "toolkit/frames/KTPrintPreviewView.h"

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CDialogBar.h"
#include "platform/afxframe/PageNumberText.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxwin/CCmdUI.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTStatusBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNCREATE(CKTPrintPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CKTPrintPreviewView, CPreviewView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPage)
END_MESSAGE_MAP()

CKTPrintPreviewView* CKTPrintPreviewView::s_pActive = nullptr;

namespace {

constexpr UINT kPreviewRibbonId = 0xE806;
constexpr UINT kPreviewStatusBarId = 0xE801;
constexpr DWORD kPreviewToolbarStyle = 0x50402808;
constexpr UINT kPreviewToolbarBarId = 0xE800;
constexpr int kPreviewThemedBarsBit = 0x20;
constexpr int kPreviewHotImagesDepth = 16;
constexpr UINT kPreviewPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;

// The window still stands for the object that was found for it.
template <class T>
T* StillThere(T* object, HWND window)
{
    // The object pointer is only compared, not followed, so it may be stale. If the handle has
    // been reused for another window, the lookup yields a different object or null and the test
    // fails.
    return object != nullptr && ::IsWindow(window) && CWnd::FromHandlePermanent(window) == object ? object : nullptr;
}

}  // namespace

CKTPrintPreviewView::CKTPrintPreviewView() = default;

CKTPrintPreviewView::~CKTPrintPreviewView()
{
    if (CKTStatusBar* bar = StillThere(m_pWndStatusBar, m_hStatusBar)) bar->SetPaneText(CKTStatusBar::kWholeBarPane, "");
    // Only a preview that switched the ribbon's mode on switches it off again.
    if (m_bIsRibbonPreviewMode) {
        if (CKTRibbonBar* ribbon = StillThere(m_pWndRibbonBar, m_hRibbonBar)) ribbon->SetPrintPreviewMode(FALSE);
    }
    // A newer preview may have taken the place already; then it is left alone.
    if (s_pActive == this) s_pActive = nullptr;
}

CFrameWnd* CKTPrintPreviewView::PreviewFrame() const
{
    CFrameWnd* frame = GetParentFrame();
    // In MDI the ribbon and status bar sit on the main frame, not on the child. The result may be
    // null, which the callers check.
    if (dynamic_cast<CKTMDIChildWnd*>(frame) != nullptr) frame = frame->GetTopLevelFrame();
    return frame;
}

CKTRibbonBar* CKTPrintPreviewView::RibbonOf(CFrameWnd* frame)
{
    if (frame == nullptr) return nullptr;
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame); mdi != nullptr && mdi->GetRibbonBar() != nullptr)
        return mdi->GetRibbonBar();
    if (auto* sdi = dynamic_cast<CKTFrameWnd*>(frame); sdi != nullptr && sdi->GetRibbonBar() != nullptr)
        return sdi->GetRibbonBar();
    // Reached for frames of other classes or without a ribbon of their own; a child window with
    // this id that is no ribbon gives null.
    return dynamic_cast<CKTRibbonBar*>(frame->GetDlgItem(kPreviewRibbonId));
}

int CKTPrintPreviewView::OnCreate(LPCREATESTRUCT cs)
{
    if (CPreviewView::OnCreate(cs) == -1) return -1;
    s_pActive = this;
    CFrameWnd* frame = PreviewFrame();
    m_pWndRibbonBar = RibbonOf(frame);
    m_hRibbonBar = m_pWndRibbonBar != nullptr ? m_pWndRibbonBar->GetSafeHwnd() : nullptr;
    // A ribbon that is hidden or reduced to its caption bar cannot show the commands, so both
    // cases go to the toolbar branch.
    if (m_pWndRibbonBar != nullptr && m_pWndRibbonBar->IsVisible() && !m_pWndRibbonBar->IsCaptionBarMode()) {
        m_pWndRibbonBar->SetPrintPreviewMode(TRUE);
        m_bIsRibbonPreviewMode = TRUE;
    } else if (!CreatePreviewToolbar(frame)) {
        // Returning 0 keeps the view alive. The status bar is not looked up on this path, so page
        // descriptions later go to the frame as a message.
        return 0;  // a preview without command buttons
    }
    m_pWndStatusBar = frame != nullptr ? dynamic_cast<CKTStatusBar*>(frame->GetDlgItem(kPreviewStatusBarId)) : nullptr;
    if (m_pWndStatusBar != nullptr) {
        m_hStatusBar = m_pWndStatusBar->GetSafeHwnd();
        m_pWndStatusBar->SetPaneText(CKTStatusBar::kWholeBarPane, "");
    }
    return 0;
}

BOOL CKTPrintPreviewView::CreatePreviewToolbar(CFrameWnd* frame)
{
    if (m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == nullptr || frame == nullptr) return FALSE;
    // The toolkit's resources stay selected until this function returns, which covers the loading
    // below.
    CKTLocalResource local;
    if (!m_wndToolBar.CreateToolBar(m_pToolBar, kPreviewToolbarStyle, kPreviewToolbarBarId)) return FALSE;
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    // Both conditions must hold: with the flag set, 24 bits per pixel selects the hot images,
    // while 8 bits passes 0.
    const UINT hot = data.bHighColorImages && data.nBitsPerPixel >= kPreviewHotImagesDepth ? kToolbarHotImagesId : 0;
    if (!m_wndToolBar.LoadFromResource(kToolbarId, 0, 0, TRUE, 0, 0, hot)) {
        // Without its window the toolbar is skipped by RepositionToolbar and OnUpdateNumPage,
        // which both test the handle.
        m_wndToolBar.DestroyWindow();
        return FALSE;
    }
    // The toolbar stands in place of the preview bar's own buttons. The
    // preview bar paints around it, never over it: its own painting would
    // otherwise stay on the toolbar's border, which a repaint of the toolbar
    // alone never draws again.
    for (CWnd* child = m_pToolBar->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        // The new toolbar is itself a child of the preview bar and must not be hidden with the old
        // buttons.
        if (child != &m_wndToolBar) child->ShowWindow(SW_HIDE);
    }
    m_pToolBar->ModifyStyle(0, WS_CLIPCHILDREN);
    // Button commands and their updates go to the owner, so the view receives them instead of the
    // preview bar.
    m_wndToolBar.SetOwner(this);
    TakePageCountImages();
    // Looked up only after TakePageCountImages, because removing a button there can shift the
    // indices.
    const int print = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_PRINT);
    if (print >= 0) m_wndToolBar.SetButtonDisplayMode(print, nullptr, TRUE, TRUE);
    const int close = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_CLOSE);
    if (close >= 0) m_wndToolBar.SetButtonDisplayMode(close, nullptr, TRUE, FALSE);
    // Docked before it is placed, since the first RepositionToolbar ends in a frame layout.
    DockPreviewToolbar();
    RepositionToolbar();
    return TRUE;
}

void CKTPrintPreviewView::TakePageCountImages()
{
    m_iPagesBtnIndex = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    if (CKTToolbarButton* pages = m_wndToolBar.GetButton(m_iPagesBtnIndex)) m_iOnePageImageIndex = pages->GetImage();
    const int twoPages = m_wndToolBar.CommandToIndex(kTwoPagesCommand);
    // The two-page button serves only to supply its image and is then removed; the page-count
    // button shows both images in turn.
    if (CKTToolbarButton* button = m_wndToolBar.GetButton(twoPages)) {
        m_iTwoPageImageIndex = button->GetImage();
        m_wndToolBar.RemoveButtonAt(twoPages);
        // Removal moves later buttons down by one. With the two-page button at 1 and the
        // page-count button at 2, the latter is now at 1; had it stood in front, its index would
        // still hold.
        if (twoPages < m_iPagesBtnIndex) m_iPagesBtnIndex = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    }
}

void CKTPrintPreviewView::DockPreviewToolbar()
{
    // The direct parent is used here, not PreviewFrame, so in an MDI child the toolbar joins the
    // child's own dock manager.
    CFrameWnd* parent = GetParentFrame();
    CKTDockManager* manager = KTDocking::FindDockManager(parent);
    if (manager == nullptr) return;
    const bool mdiChild = dynamic_cast<CKTMDIChildWnd*>(parent) != nullptr;
    // With a caption-bar ribbon the toolbar goes right after it. The insertion is the last
    // operand, so it is tried only when the other conditions hold, and its failure falls through
    // to RegisterBar.
    if (!mdiChild && m_pWndRibbonBar != nullptr && m_pWndRibbonBar->IsVisible() &&
        m_pWndRibbonBar->IsCaptionBarMode() && manager->InsertBarRelative(&m_wndToolBar, m_pWndRibbonBar, TRUE))
        return;
    manager->RegisterBar(&m_wndToolBar);
}

void CKTPrintPreviewView::RepositionToolbar()
{
    CFrameWnd* frame = PreviewFrame();
    if (m_wndToolBar.GetSafeHwnd() == nullptr || m_pToolBar == nullptr || frame == nullptr) return;
    const CSize size = m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
    CRect client;
    frame->GetClientRect(client);
    CRect placed;
    m_wndToolBar.GetWindowRect(placed);
    frame->ScreenToClient(placed);
    // The preview bar moves to where the toolbar stands, in frame coordinates. The toolbar is its
    // child and therefore goes to 0, 0 inside it. In a client area 800 wide with a toolbar 26
    // high, both become 800 by 26.
    m_pToolBar->SetWindowPos(nullptr, placed.left, placed.top, client.Width(), size.cy, kPreviewPlaceFlags);
    m_wndToolBar.SetWindowPos(nullptr, 0, 0, client.Width(), size.cy, kPreviewPlaceFlags);
    // The class library's layout takes a dialog bar's height from this field, so it must match the
    // toolbar.
    m_pToolBar->m_sizeDefault.cy = size.cy;
    if (size != m_recentToolbarSize) {
        // Stored before the layout call, which can resize the view and come back here through
        // OnSize; the nested call then finds equal sizes and stops. The initial -1, -1 makes the
        // first call always lay out.
        m_recentToolbarSize = size;
        frame->RecalcLayout();
        frame->UpdateWindow();
    }
}

void CKTPrintPreviewView::OnSize(UINT, int cx, int cy)
{
    // The base receives 0 (SIZE_RESTORED) whatever type of sizing arrived.
    CPreviewView::OnSize(0, cx, cy);
    RepositionToolbar();
}

BOOL CKTPrintPreviewView::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillRect(client, &CKTVisualManager::Current()->GetPrintPreviewBackgroundBrush(this));
    // Tells Windows that the background is done, so no default erasing follows.
    return TRUE;
}

BOOL CKTPrintPreviewView::IsThemedScrollBarsEnabled() const
{
    return (KTGetGlobalData().nThemedScrollBarMask & kPreviewThemedBarsBit) != 0;
}

BOOL CKTPrintPreviewView::FillSizeBox(CDC* dc, CRect rect)
{
    dc->FillRect(rect, &CKTVisualManager::Current()->GetPrintPreviewBackgroundBrush(this));
    return TRUE;
}

void CKTPrintPreviewView::OnDisplayPageNumber(UINT page, UINT pagesDisplayed)
{
    if (m_pPreviewInfo == nullptr) return;
    CString format;
    // The description holds two formats separated by a newline: the first for a single page, the
    // second for several. A missing or empty one leaves the shown text as it was.
    if (!AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, pagesDisplayed != 1 ? 1 : 0) || format.IsEmpty())
        return;
    // The last page is inclusive: page 3 with two pages displayed gives 3 and 4.
    const CString text = FormatPageNumbers(format, page, page + pagesDisplayed - 1);
    if (CKTStatusBar* bar = StillThere(m_pWndStatusBar, m_hStatusBar)) {
        bar->SetPaneText(CKTStatusBar::kWholeBarPane, text);
    } else if (CFrameWnd* frame = PreviewFrame()) {
        // Sent, not posted, because the text is a local string that must live until the frame has
        // read it. wParam 0 means there is no string id and the text is in lParam.
        frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CKTPrintPreviewView::OnUpdateNumPage(CCmdUI* cmdUI)
{
    OnUpdateNumPageChange(cmdUI);
    const BOOL onePage = m_nPages == 1;
    if (m_bIsRibbonPreviewMode) {
        UpdateRibbonPagesButton(onePage);
        return;
    }
    CKTToolbarButton* button = m_wndToolBar.GetSafeHwnd() != nullptr ? m_wndToolBar.GetButton(m_iPagesBtnIndex) : nullptr;
    if (button == nullptr) return;
    // The button shows what a click leads to, not the present state: with one page displayed it
    // carries the two-page image.
    button->SetImageIndex(onePage ? m_iTwoPageImageIndex : m_iOnePageImageIndex);
    m_wndToolBar.InvalidateButton(m_iPagesBtnIndex);
}

void CKTPrintPreviewView::UpdateRibbonPagesButton(BOOL onePage)
{
    CKTRibbonBar* ribbon = StillThere(m_pWndRibbonBar, m_hRibbonBar);
    if (ribbon == nullptr) return;
    // The button is looked up at the first update and then kept. The ribbon check above runs on
    // every call, so the kept pointer is not used once the ribbon has gone.
    if (m_pNumPageButton == nullptr) {
        CKTRibbonElementArray found;
        ribbon->GetElementsByID(AFX_ID_PREVIEW_NUMPAGE, found);
        for (CKTBaseRibbonElement* element : found) {
            if ((m_pNumPageButton = dynamic_cast<CKTRibbonButton*>(element)) != nullptr) break;
        }
        if (m_pNumPageButton == nullptr) return;
    }
    // With one page displayed the image is 5 and the text "2"; otherwise they are 4 and "1".
    const int image = 4 + (onePage ? 1 : 0);
    // Command updates arrive repeatedly, so an unchanged image ends the call without a redraw.
    if (m_pNumPageButton->m_nLargeImageIndex == image) return;
    m_pNumPageButton->m_nLargeImageIndex = image;
    m_pNumPageButton->SetText(onePage ? "2" : "1");
    m_pNumPageButton->Redraw();
}
