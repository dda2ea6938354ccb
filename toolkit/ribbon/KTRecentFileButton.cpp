/*
 * Lays out, draws and runs one entry of a recent files list, using the inherited command part for
 * the entry and the inherited menu part for its pin. Layout sets both rectangles; hit tests,
 * tooltips and drawing then work from them. Each drawing first refreshes the states that the looks
 * read. The path lives in the tooltip string, which is also what gets opened or pinned.
 */
#include "toolkit/ribbon/KTRecentFileButton.h"

#include <algorithm>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRecentFileButton, CKTRibbonButton)

namespace {

constexpr UINT kPinItemText = 17238, kUnpinItemText = 17239;
// The list entries lie 1 pixel inside their row.
constexpr int kEntryInset = 1;
// The pin area is the pin image and 4 pixels on each side.
constexpr int kPinSpace = 8;

}  // namespace

CKTRecentFileButton::CKTRecentFileButton(UINT id, LPCSTR text, LPCSTR path, BOOL pinnable, BOOL pinned)
    : CKTRibbonButton(id, text), m_bPinnable(pinnable), m_bPinned(pinned)
{
    m_strToolTip = path != nullptr ? path : "";
}

CString CKTRecentFileButton::GetToolTipText() const
{
    if (m_bPinnable && IsMenuPartHighlighted()) return KTLoadToolkitString(m_bPinned ? kUnpinItemText : kPinItemText);
    return m_strToolTip;
}

CSize CKTRecentFileButton::GetRegularSize(CDC* dc)
{
    CSize size = CKTRibbonButton::GetRegularSize(dc);
    if (m_bSmallToolbarMode) {
        size.cy = 100;
        return size;
    }
    TEXTMETRIC metrics{};
    if (dc != nullptr) dc->GetTextMetrics(&metrics);
    // A font 16 pixels high gives 16 + 7 = 23; without a device context the zeroed metrics leave
    // 7.
    size.cy = int(metrics.tmHeight) + kTextMargin;
    return size;
}

void CKTRecentFileButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    // A source of another class carries no pin states, so the present ones stay.
    if (const auto* entry = dynamic_cast<const CKTRecentFileButton*>(&other)) {
        m_bPinnable = entry->m_bPinnable;
        m_bPinned = entry->m_bPinned;
    }
}

void CKTRecentFileButton::UpdateAfterLayout(CDC* dc)
{
    CKTRibbonButton::UpdateAfterLayout(dc);
    // The pin is the entry's right end, whatever size mode the row gave it.
    m_rectMenu.SetRectEmpty();
    m_rectCommand = m_rect;
    if (m_bPinnable && !m_rect.IsRectEmpty()) {
        m_rectMenu = m_rect;
        // With a row from 0 to 200 and a pin 16 wide, the pin area is 16 + 8 = 24 wide: the menu
        // part runs from 176 to 200 and the command part ends at 176.
        m_rectMenu.left = m_rect.right - GetDropDownArrowWidth();
        m_rectCommand.right = m_rectMenu.left;
    }
    m_bMenuOnBottom = FALSE;
}

int CKTRecentFileButton::GetDropDownArrowWidth() const
{
    CSize pin(0, 0);
    CKTVisualManager::Current()->GetListBoxItemPadding(pin);
    return int(pin.cx) + kPinSpace;
}

void CKTRecentFileButton::RefreshLookStates()
{
    m_bPinHot = m_bPinnable && IsMenuPartHighlighted();
    // The entry and its pin are never hot together: a highlight on the pin takes it from the
    // entry.
    m_bOnButton = m_bIsHighlighted && !m_bPinHot;
    m_rectPin = m_rectMenu;
}

void CKTRecentFileButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    const CRect saved = m_rect;
    // The base class draws from the member rectangle, so the inset is made on the member and
    // undone at the end.
    m_rect.DeflateRect(kEntryInset, kEntryInset);
    RefreshLookStates();
    // The entry is drawn as a plain button (not as a menu item) with its pin as the arrow.
    const BOOL menuItem = m_bMenuItemMode;
    m_bMenuItemMode = FALSE;
    CKTRibbonButton::OnDraw(dc);
    m_bMenuItemMode = menuItem;
    m_rect = saved;
}

int CKTRecentFileButton::DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color)
{
    // The rectangle passed in is replaced: the label runs from 7 pixels inside the left edge to 7
    // pixels before the pin area.
    rect = m_rect;
    rect.DeflateRect(kTextMargin, 0);
    if (m_bPinnable) rect.right -= GetDropDownArrowWidth();
    return CKTRibbonButton::DrawElementText(dc, text, rect, format, color);
}

COLORREF CKTRecentFileButton::FillBackground(CDC* dc)
{
    if (!m_bPinnable) return CKTRibbonButton::FillBackground(dc);
    BOOL light = TRUE;
    // The flag comes back from the visual manager and is kept for DrawArrowImage, so the fill has
    // to run before the pin is drawn.
    const COLORREF text = CKTVisualManager::Current()->DrawRibbonRecentFileButton(dc, this, light);
    m_nPinColorState = light ? 1 : 0;
    return text;
}

void CKTRecentFileButton::DrawBorder(CDC* dc)
{
    if (!m_bPinnable) {
        CKTRibbonButton::DrawBorder(dc);
        return;
    }
    CKTVisualManager::Current()->DrawRibbonRecentFileButtonBorder(dc, this);
}

void CKTRecentFileButton::DrawArrowImage(CDC* dc, CRect rect)
{
    if (!m_bPinnable) return;
    CSize pin(0, 0);
    CKTVisualManager::Current()->GetListBoxItemPadding(pin);
    // Centred on both axes: a pin 16 wide in a part 24 wide starts 4 pixels in.
    const CRect at(CPoint(rect.left + (rect.Width() - pin.cx) / 2, rect.top + (rect.Height() - pin.cy) / 2), pin);
    CKTVisualManager::Current()->DrawListBoxItemPin(dc, at, m_bPinned, m_bPinHot, m_nPinColorState == 0);
}

void CKTRecentFileButton::OnLButtonDown(CPoint point)
{
    if (InPin(point)) return;
    CKTRibbonButton::OnLButtonDown(point);
}

void CKTRecentFileButton::OnLButtonUp(CPoint point)
{
    if (!InPin(point)) {
        CKTRibbonButton::OnLButtonUp(point);
        return;
    }
    m_bPinned = !m_bPinned;
    Redraw();
    if (CKTWorkspace* workspace = CurrentWorkspace()) workspace->SetPinned(TRUE, m_strToolTip, m_bPinned);
}

BOOL CKTRecentFileButton::ExecuteCommand(BOOL post)
{
    if (m_nID != kPinnedFileId) return CKTRibbonButton::ExecuteCommand(post);
    CWinApp* app = AfxGetApp();
    // Nothing opened, so no success reported.
    if (app == nullptr) return FALSE;
    m_bIsPressed = m_bIsHighlighted = m_bIsFocused = FALSE;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    // Posting needs a bar with a window to receive the message; otherwise the file opens here,
    // before the call returns.
    if (post && bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->OpenPinnedFile(m_strToolTip);
    else
        app->OpenDocumentFile(m_strToolTip);
    return TRUE;
}
