// The backstage item with a dialog page: making, placing, hiding and
// destroying the page, the caption strip above it, copies and accessibility.
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstagePagePrint.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstagePageRecent.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonBackstageViewItemForm, CKTBaseRibbonElement)

namespace {

constexpr int kCaptionExtra = 10;  // added to the caption font's height, and the caption text's side margins
constexpr LONG kLayoutRightToLeft = 0x400000;

}  // namespace

CKTRibbonBackstageViewItemForm::CKTRibbonBackstageViewItemForm(UINT templateId, LPCSTR caption,
                                                               CRuntimeClass* pageClass)
    : m_nTemplateId(templateId), m_pPageClass(pageClass)
{
    // A null caption becomes empty text, which means no caption strip when the panel has no
    // transition effect.
    m_strText = caption != nullptr ? caption : "";
}

CKTRibbonBackstageViewItemForm::~CKTRibbonBackstageViewItemForm() { DestroyPage(); }

void CKTRibbonBackstageViewItemForm::DestroyPage()
{
    if (m_pPage == nullptr) return;
    CWnd* page = m_pPage;
    // Cleared before the window goes, so messages handled during DestroyWindow find an item
    // without a page. The item owns the dialog and deletes it itself.
    m_pPage = nullptr;
    if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
    delete page;
}

CWnd* CKTRibbonBackstageViewItemForm::GetHostWnd() const
{
    CWnd* host = GetHostWindow();
    return host != nullptr && host->GetSafeHwnd() != nullptr ? host : nullptr;
}

int CKTRibbonBackstageViewItemForm::GetCaptionHeight() const
{
    CWnd* host = GetHostWnd();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    // Without a host this measures on the screen's device context.
    CClientDC dc(host);
    CFont* old = dc.SelectObject(&globalUtils.GetHugeLightFont(window));
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    // A font height of 40 at 150 percent scaling gives 40 + 15 = 55.
    return int(metrics.tmHeight) + globalUtils.ScaleIntForWindow(kCaptionExtra, window);
}

CWnd* CKTRibbonBackstageViewItemForm::CreatePageWindow()
{
    CWnd* host = GetHostWnd();
    if (host == nullptr || m_nTemplateId == 0) return nullptr;
    CKTDialog* dialog = nullptr;
    if (m_pPageClass == nullptr || m_pPageClass == RUNTIME_CLASS(CKTDialog)) {
        dialog = new CKTDialog;
    } else {
        CObject* made = m_pPageClass->CreateObject();
        // A class that is not derived from CKTDialog gives null here; the object made is deleted
        // and the item stays without a page.
        dialog = dynamic_cast<CKTDialog*>(made);
        if (dialog == nullptr) {
            delete made;
            return nullptr;
        }
    }
    dialog->SetBackstageMode();
    // The flags must be in place before Create, because the recent page reads them in
    // OnInitDialog, which runs during that call.
    if (auto* recent = dynamic_cast<CKTRibbonBackstagePageRecent*>(dialog)) recent->SetFlags(m_nRecentFlags);
    if (auto* print = dynamic_cast<CKTRibbonBackstagePagePrint*>(dialog)) print->SetMaxZoom(m_nPrintZoom);
    if (!dialog->Create(m_nTemplateId, host)) {
        delete dialog;
        return nullptr;
    }
    dialog->EnableThemedLook(TRUE, FALSE);
    dialog->SetBackstageMode();
    // Set only after Create succeeded. After a failure it stays null, so the next layout with a
    // rectangle tries again.
    m_pPage = dialog;
    GiveImagesToPage();
    CRect window;
    dialog->GetWindowRect(window);
    // The size the template gave, plus the strip: a 600 x 400 page with a caption of 55 yields 600
    // x 455.
    m_szMinimum = CSize(window.Width(), window.Height() + GetCaptionHeight());
    return m_pPage;
}

CKTToolBarImages* CKTRibbonBackstageViewItemForm::GetPageImages()
{
    if (m_TintedImages.GetCount() > 0) return &m_TintedImages;
    return m_Images.GetCount() > 0 ? &m_Images : nullptr;
}

void CKTRibbonBackstageViewItemForm::GiveImagesToPage()
{
    // The page gets a pointer into this item, not a copy, so it must be handed over again whenever
    // GetPageImages may choose the other list.
    if (auto* dialog = dynamic_cast<CKTDialog*>(m_pPage)) dialog->m_pBackstageImage = GetPageImages();
}

void CKTRibbonBackstageViewItemForm::SetPageReservedRect(const CRect& rect)
{
    if (auto* dialog = dynamic_cast<CKTDialog*>(m_pPage)) dialog->m_rectBackstageImage = rect;
}

CSize CKTRibbonBackstageViewItemForm::GetRegularSize(CDC*) { return m_szMinimum; }

void CKTRibbonBackstageViewItemForm::RedrawCaption()
{
    CWnd* host = GetHostWnd();
    if (host != nullptr && !m_rectCaption.IsRectEmpty()) host->RedrawWindow(m_rectCaption, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTRibbonBackstageViewItemForm::UpdateAfterLayout(CDC* dc)
{
    // Inactive until the page is placed at the end. SetPageActive does nothing in this class; only
    // overrides notice.
    SetPageActive(FALSE);
    CKTBaseRibbonElement::UpdateAfterLayout(dc);
    m_rectCaption.SetRectEmpty();
    if (m_rect.IsRectEmpty()) {
        // The page is only hidden, so its window and the state of its controls are kept for the
        // next time.
        if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr) m_pPage->ShowWindow(SW_HIDE);
        m_strCaptionText.Empty();
        return;
    }
    CWnd* host = GetHostWnd();
    BOOL created = FALSE;
    if (m_pPage == nullptr) {
        // Without a page nothing below may run, since m_pPage is used there unchecked.
        if (CreatePageWindow() == nullptr) return;
        created = TRUE;
        SetPageActive(FALSE);
        const BOOL rightToLeft = host != nullptr && (host->GetExStyle() & kLayoutRightToLeft) != 0;
        // m_bMirrored holds the images' present direction, so they are flipped only when the
        // host's differs. This comes before the re-tinting, which copies m_Images.
        if (m_Images.GetCount() > 0 && rightToLeft != m_bMirrored) {
            m_Images.MirrorAll();
            m_bMirrored = rightToLeft;
        }
        // A page made while a look re-tints shows the tinted images from the start.
        OnChangeVisualManager();
        // A touch pans the page.
        if (auto* dialog = dynamic_cast<CKTDialog*>(m_pPage)) dialog->Impl().ConfigureGestures(TRUE);
    }
    auto* panel = dynamic_cast<CKTRibbonBackstageViewPanel*>(m_pParentPanel);
    int pageTop = m_rect.top;
    if (panel != nullptr && dc != nullptr) {
        // Without a transition effect any non-empty text gets a strip; with one the panel decides.
        const BOOL captions = panel->GetTransitionEffect() == CKTPageTransitionManager::kNone ? !m_strText.IsEmpty()
                                                                               : panel->AreCaptionsOn();
        if (captions) {
            m_rectCaption = m_rect;
            m_rectCaption.bottom = m_rectCaption.top + GetCaptionHeight();
            pageTop = m_rectCaption.bottom;
        }
    }
    const int pageHeight = m_rect.bottom - pageTop;
    if (m_szCorner.cx != 0 || m_szCorner.cy != 0) {
        // The corner is measured from the larger of the page and its minimum. With a page 500 x
        // 700, a minimum of 600 x 455 and a corner of 100 x 80, the rectangle is (500, 620, 600,
        // 700), so it does not slide inward on a narrow page.
        const int width = std::max(m_rect.Width(), int(m_szMinimum.cx));
        const int height = std::max(pageHeight, int(m_szMinimum.cy));
        SetPageReservedRect(CRect(width - m_szCorner.cx, height - m_szCorner.cy, width, height));
    } else {
        SetPageReservedRect(CRect());
    }
    m_pPage->SetWindowPos(nullptr, m_rect.left, pageTop, m_rect.Width(), pageHeight + 1,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_pPage->IsWindowVisible()) m_pPage->ShowWindow(SW_SHOWNOACTIVATE);
    SetPageActive(TRUE);
    if (created && host != nullptr) {
        CRect client;
        host->GetClientRect(client);
        // Posted, not sent, so the host lays out again after the present pass, when GetRegularSize
        // knows the page's minimum. The page exists by then, so this is not posted a second time.
        host->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        RedrawCaption();
    }
    m_pPage->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CKTRibbonBackstageViewItemForm::OnDraw(CDC* dc)
{
    // UpdateAfterLayout sets the caption rectangle only once a page exists, so m_pPage is valid
    // past this test.
    if (dc == nullptr || m_rectCaption.IsRectEmpty()) return;
    CWnd* host = GetHostWnd();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillDialogBackground(dc, m_pPage, m_rectCaption);
    CFont* old = dc->SelectObject(&globalUtils.GetHugeLightFont(window));
    const COLORREF color = dc->SetTextColor(look->GetRibbonBackstageTextColor());
    const int mode = dc->SetBkMode(TRANSPARENT);
    CRect text = m_rectCaption;
    const int margin = globalUtils.ScaleIntForWindow(kCaptionExtra, window);
    text.DeflateRect(margin, 0);
    // m_strCaptionText wins while it is set; UpdateAfterLayout empties it when the item loses its
    // rectangle.
    const CString& caption = m_strCaptionText.IsEmpty() ? m_strText : m_strCaptionText;
    dc->DrawText(caption, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetBkMode(mode);
    dc->SetTextColor(color);
    dc->SelectObject(old);
}

void CKTRibbonBackstageViewItemForm::OnChangeVisualManager()
{
    // With no source colour or no images there is nothing to tint, and the page keeps the list it
    // has.
    if (m_clrTintFrom == COLORREF(-1) || m_Images.GetCount() == 0) return;
    // The tinted list is rebuilt from the untouched m_Images each time, so recolourings do not
    // pile up over several looks. A look without a target colour leaves it empty, and
    // GetPageImages falls back to m_Images.
    m_TintedImages.Clear();
    const COLORREF target = CKTVisualManager::Current()->m_clrBackstageImage;
    if (target != COLORREF(-1)) {
        m_Images.CopyTo(m_TintedImages);
        m_TintedImages.RecolorImages(m_clrTintFrom, target);
    }
    GiveImagesToPage();
    if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr)
        m_pPage->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CKTRibbonBackstageViewItemForm::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    const auto* form = dynamic_cast<const CKTRibbonBackstageViewItemForm*>(&other);
    // From an element of another type only the base part is copied.
    if (form == nullptr) return;
    m_nTemplateId = form->m_nTemplateId;
    m_pPageClass = form->m_pPageClass;
    m_szCorner = form->m_szCorner;
    m_clrTintFrom = form->m_clrTintFrom;
    m_nRecentFlags = form->m_nRecentFlags;
    m_nPrintZoom = form->m_nPrintZoom;
    // The page window and the tinted images are not copied: a page has one owner, and the copy
    // makes its own at its first layout.
    form->m_Images.CopyTo(m_Images);
}

void CKTRibbonBackstageViewItemForm::FillAccessibilityData(CWnd*, CKTAccessibilityData& data)
{
    data.m_nAccRole = ROLE_SYSTEM_PANE;
    data.m_strAccName = m_strText.IsEmpty() ? CString("Ribbon Backstage View") : m_strText;
    CWnd* host = GetHostWnd();
    // An item without a rectangle or host has no place on the screen, so it is reported as
    // invisible and gets no location.
    if (m_rect.IsRectEmpty() || host == nullptr) {
        data.m_bAccState = STATE_SYSTEM_INVISIBLE;
        return;
    }
    data.m_bAccState = STATE_SYSTEM_READONLY;
    // Accessibility locations are in screen coordinates, while m_rect is relative to the host's
    // client area.
    CRect screen = m_rect;
    host->ClientToScreen(&screen);
    data.m_rectAccLocation = screen;
}
