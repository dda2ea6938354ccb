// The ribbon bar's backstage operations: opening the backstage view from
// the application button's page or from the ribbon's own code, closing it,
// what the bar does while it shows (the toolbar, the search box and the tab
// row's elements are not usable), the strip and close button above a view
// that covers the tab row, the view's scroll offset, and reopening the view
// after a DPI change.
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kBackstageCloseImage = 17280;

// The backstage panel of a category (its first panel), null when it has none.
CKTRibbonBackstageViewPanel* BackstagePanelOf(CKTRibbonCategory* category)
{
    if (category == nullptr || category->GetPanelCount() == 0) return nullptr;
    return dynamic_cast<CKTRibbonBackstageViewPanel*>(category->GetPanel(0));
}

// The open view of this bar, null when none.
CKTRibbonBackstageView* OpenViewOf(const CKTRibbonBar* bar)
{
    CKTRibbonBackstageView* view = CKTRibbonBackstageView::GetOpenView();
    if (view == nullptr || !::IsWindow(view->GetSafeHwnd()) || view->GetParentRibbonBar() != bar) return nullptr;
    return view;
}

}  // namespace

void CKTRibbonBar::CloseBackstageOrPopup()
{
    if (CKTRibbonBackstageView* view = OpenViewOf(this)) {
        view->SendMessage(WM_CLOSE);
        return;
    }
    ShowRibbonPopup(FALSE);
}

void CKTRibbonBar::SetBackstageMode(BOOL on, BOOL elementFlag)
{
    m_bBackstageMode = on;
    m_bBackstageElementFlag = elementFlag;
}

BOOL CKTRibbonBar::OpenBackstageAt(int page)
{
    auto* button = dynamic_cast<CKTRibbonMainButton*>(m_pMainButton);
    if (button == nullptr || m_pBackstageCategory == nullptr) return FALSE;
    m_nBackstagePageToOpen = page == -1 ? m_nDefaultBackstagePage : page;
    const BOOL opened = button->OpenMainMenu();
    m_nBackstagePageToOpen = -1;
    return opened;
}

BOOL CKTRibbonBar::OpenBackstageView()
{
    CKTRibbonBackstageViewPanel* panel = BackstagePanelOf(m_pBackstageCategory);
    if (panel == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    m_bStartBackstage = TRUE;
    panel->SetMainButton(dynamic_cast<CKTRibbonMainButton*>(m_pMainButton));
    auto* view = new CKTRibbonBackstageView(this, panel);
    if (!view->Create()) {
        delete view;
        m_bStartBackstage = FALSE;
        return FALSE;
    }
    CRect rect;
    if (view->GetPlacementRect(rect))
        view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The strip above the view takes the width of the view's command column.
    RecalcAll();
    return TRUE;
}

void CKTRibbonBar::OnBackstageShown(BOOL shown)
{
    // An older view (never the one telling) goes.
    CKTRibbonBackstageView* older = CKTRibbonBackstageView::GetOpenView();
    if (shown && older != nullptr && ::IsWindow(older->GetSafeHwnd())) older->SendMessage(WM_CLOSE);
    m_bBackstageShown = shown;
    // The command column's width is kept while the view shows (the start
    // view's strip layout and a page that hides the column update it).
    if (shown)
        if (CKTRibbonBackstageViewPanel* panel = BackstagePanelOf(m_pBackstageCategory))
            m_nBackstageCommandsWidth = panel->GetCommandsRect().Width();
    if (!shown) {
        m_bSuppressKeyTipsOnFocus = FALSE;
        m_nBackstageScrollOffset = 0;
        m_bStartBackstage = FALSE;
    } else if (IsMinimized() && m_pActiveCategory != nullptr && m_pActiveCategory->GetTab()->IsDroppedDown()) {
        m_pActiveCategory->GetTab()->ClosePopupMenu();
    }
    // While the view covers the frame the toolbar, the search box and the tab row's elements are not usable.
    for (int i = 0; i < m_QAToolbar.GetCount(); ++i) m_QAToolbar.GetButton(i)->OnEnableChanged(!shown);
    if (m_pSearchBox != nullptr) m_pSearchBox->OnEnableChanged(!shown);
    for (int i = 0; i < m_TabElements.GetCount(); ++i) m_TabElements.GetButton(i)->OnEnableChanged(!shown);
}

void CKTRibbonBar::SetBackstageScrollOffset(int offset)
{
    if (offset == m_nBackstageScrollOffset) return;
    m_nBackstageScrollOffset = offset;
    if (GetSafeHwnd() == nullptr) return;
    CRect strip = m_rectBackstageStrip;
    CRect client;
    GetClientRect(client);
    strip.left = client.left;
    strip.right = client.right;
    RedrawWindow(strip, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTRibbonBar::SetBackstageHorzScrollVisible(BOOL visible)
{
    if (visible == m_bBackstageHorzScroll) return;
    m_bBackstageHorzScroll = visible;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

int CKTRibbonBar::GetBackstageCommandsWidth() const
{
    CKTRibbonBackstageViewPanel* panel = BackstagePanelOf(m_pBackstageCategory);
    if (panel == nullptr) return 0;
    if (m_bBackstageShown) return m_nBackstageCommandsWidth;
    return panel->GetCommandsRect().Width();
}

BOOL CKTRibbonBar::IsFullWindowBackstageShown() const
{
    return m_bBackstageShown &&
           CKTVisualManager::Current()->IsRibbonBackstageFullWindow(const_cast<CKTRibbonBar*>(this));
}

int CKTRibbonBar::CategoryPartHeight() const
{
    // The strip is where the look draws its separator under the tab row.
    if (m_bBackstageShown) return m_bStartBackstage ? 0 : CKTVisualManager::Current()->GetRibbonQATSeparatorHeight();
    return IsMinimized() || m_pActiveCategory == nullptr ? 0 : m_nCategoryHeight;
}

CRect CKTRibbonBar::GetCaptionDragArea() const
{
    CRect area = m_rectCaption;
    if (area.IsRectEmpty()) return area;
    const BOOL tabRowInCaption =
        CKTVisualManager::Current()->IsRibbonTabRowInCaption(const_cast<CKTRibbonBar*>(this));
    if (tabRowInCaption || (m_bBackstageShown && (m_bStartBackstage || IsFullWindowBackstageShown())))
        area.bottom += m_nTabsHeight;
    return area;
}

void CKTRibbonBar::LayoutBackstageStrip(const CRect& caption)
{
    m_rectBackstageStrip.SetRectEmpty();
    m_pBackstageCloseButton->SetRect(CRect());
    if (!m_bBackstageShown || !(m_bStartBackstage || IsFullWindowBackstageShown())) return;
    int width = 0;
    if (m_bStartBackstage) {
        CKTRibbonBackstageView* view = OpenViewOf(this);
        CKTRibbonBackstageViewPanel* panel = view != nullptr ? view->GetBackstagePanel() : nullptr;
        if (panel == nullptr) return;
        m_nBackstageCommandsWidth = panel->GetCommandsRect().Width();
        width = m_nBackstageCommandsWidth;
    } else {
        // An ordinary view over the whole frame: its panel's menu frame.
        CKTRibbonBackstageViewPanel* panel = BackstagePanelOf(m_pBackstageCategory);
        if (panel == nullptr) return;
        width = panel->GetMenuModeFrameRect().Width();
    }
    const HWND window = GetSafeHwnd();
    m_rectBackstageStrip = caption;
    m_rectBackstageStrip.right = caption.left + width;
    m_rectBackstageStrip.bottom =
        caption.bottom + globalUtils.ScaleIntForWindow(2, window) + (m_bStartBackstage ? 0 : m_nTabsHeight);
    const CSize image = m_BackstageCloseImage.GetImageSize();
    if (image.cy <= 0 || image.cy >= m_rectBackstageStrip.Height()) return;
    const int x0 = m_rectBackstageStrip.left + globalUtils.ScaleIntForWindow(6, window) + m_szTabExtra.cx / 2 +
                   globalUtils.ScaleIntForWindow(m_bBackstageElementFlag ? 15 : 30, window);
    const int y1 = m_rectBackstageStrip.bottom - globalUtils.ScaleIntForWindow(2, window);
    m_pBackstageCloseButton->SetRect(CRect(x0, y1 - image.cy, x0 + image.cx, y1));
}

void CKTRibbonBar::DrawBackstageStrip(CDC* dc)
{
    if (dc == nullptr || m_rectBackstageStrip.IsRectEmpty()) return;
    CRect strip = m_rectBackstageStrip;
    strip.OffsetRect(-m_nBackstageScrollOffset, 0);
    CKTVisualManager::Current()->FillRibbonBackstageStrip(dc, this, strip);
    m_pBackstageCloseButton->SetClipRect(m_nBackstageScrollOffset != 0 ? strip : CRect());
    m_pBackstageCloseButton->OnDraw(dc);
    // The caption buttons over the strip take the look's colours for it.
    for (CKTRibbonCaptionButton& button : m_CaptionButtons) {
        CRect over;
        if (button.GetRect().IsRectEmpty() || !over.IntersectRect(button.GetRect(), strip)) continue;
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(over);
        button.m_bAlternate = TRUE;
        button.OnDraw(dc);
        button.m_bAlternate = FALSE;
        dc->RestoreDC(saved);
    }
}

void CKTRibbonBar::LoadBackstageCloseImage()
{
    m_BackstageCloseImage.Clear();
    if (!m_BackstageCloseImage.LoadById(kBackstageCloseImage, KTGetResourceModule(), FALSE, "PNG")) return;
    const int dpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    if (dpi != 96 && dpi > 0) m_BackstageCloseImage.ScaleBy(dpi / 96.0);
    m_pBackstageCloseButton->GetTintedImage().Clear();
}

void CKTRibbonBar::ReopenBackstageView()
{
    CKTRibbonBackstageView* view = OpenViewOf(this);
    if (view == nullptr) return;
    // The page it shows survives in the application button.
    auto* button = dynamic_cast<CKTRibbonMainButton*>(m_pMainButton);
    const int page = button != nullptr ? button->m_nBackstagePage : -1;
    const BOOL start = m_bStartBackstage;
    view->SendMessage(WM_CLOSE);
    if (start) {
        const int saved = m_nDefaultBackstagePage;
        m_nDefaultBackstagePage = page;
        OpenBackstageView();
        m_nDefaultBackstagePage = saved;
    } else {
        OpenBackstageAt(page);
    }
}
