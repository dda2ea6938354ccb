/*
 * Sizes and paints a ribbon button as a status bar pane that shows text, an image from the bar's
 * list or a running animation. Measuring settles the text width and whether the label is cut off,
 * and the tooltip later relies on that flag. Drawing goes to the plain button for text and large
 * icons, and otherwise paints an image over a background from the visual manager. Animated panes
 * are found through a static map keyed by timer id, which is changed under a lock.
 */
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonStatusBarPane, CKTRibbonButton)

namespace {

constexpr int kPaneMargin = 9;  // horizontal; none vertically

}  // namespace

// The timers are killed with a null window, so the timer id is the key that leads back to a pane.
// The map holds bare pointers and owns no pane.
std::map<UINT_PTR, CKTRibbonStatusBarPane*>& CKTRibbonStatusBarPane::AnimationMap()
{
    static std::map<UINT_PTR, CKTRibbonStatusBarPane*> panes;
    return panes;
}

std::mutex& CKTRibbonStatusBarPane::AnimationLock()
{
    static std::mutex lock;
    return lock;
}

CKTRibbonStatusBarPane::CKTRibbonStatusBarPane() { InitPane(); }

CKTRibbonStatusBarPane::CKTRibbonStatusBarPane(UINT id, LPCSTR text, BOOL isStatic, HICON icon,
                                               LPCSTR almostLargeText, BOOL iconHasAlpha)
    : CKTRibbonButton(id, text, icon, FALSE, nullptr, FALSE, iconHasAlpha, 1, FALSE, nullptr)
{
    InitPane();
    m_strAlmostLargeText = almostLargeText != nullptr ? almostLargeText : "";
    m_bIsStatic = isStatic;
}

// Stopping here takes the pane out of the map, which would otherwise keep a pointer to a destroyed
// object.
CKTRibbonStatusBarPane::~CKTRibbonStatusBarPane() { StopAnimation(); }

void CKTRibbonStatusBarPane::InitPane()
{
    m_szMargin = InitialMargin();
    m_nStyle = 1;
}

CSize CKTRibbonStatusBarPane::InitialMargin() const { return CSize(Scale(kPaneMargin), 0); }

void CKTRibbonStatusBarPane::SetAlmostLargeText(LPCSTR text)
{
    m_strAlmostLargeText = text != nullptr ? text : "";
    InvalidateSize();
}

void CKTRibbonStatusBarPane::OnCalcTextSize(CDC* dc)
{
    if (dc == nullptr) return;
    // The label is measured each time: the sample replaces its width only.
    m_szTextSize = CSize(0, 0);
    CKTRibbonButton::OnCalcTextSize(dc);
    if (m_strAlmostLargeText.IsEmpty()) {
        m_bIsTextTruncated = FALSE;
        return;
    }
    const int sample = dc->GetTextExtent(m_strAlmostLargeText).cx;
    // The sample fixes the width whatever the label says: with a sample of 80 pixels, a label of
    // 120 counts as truncated and one of 50 does not, and both get 80.
    m_bIsTextTruncated = sample < m_szTextSize.cx;
    m_szTextSize.cx = sample;
    // An empty label may measure no height, so the sample supplies it.
    if (m_szTextSize.cy == 0) m_szTextSize.cy = dc->GetTextExtent(m_strAlmostLargeText).cy;
}

CKTToolBarImages* CKTRibbonStatusBarPane::BarImages() const
{
    auto* bar = dynamic_cast<CKTRibbonBar*>(m_pParentWnd);
    // An empty list counts as no list, so callers need only one null test.
    if (bar == nullptr || bar->GetImages().GetCount() == 0) return nullptr;
    return &bar->GetImages();
}

CSize CKTRibbonStatusBarPane::GetIntermediateSize(CDC* dc)
{
    CSize image(0, 0);
    const HWND host = GetHostHwnd();
    if (m_AnimationImages.GetCount() > 0) image = m_AnimationImages.ImageSize(FALSE, host);
    if (const CKTToolBarImages* images = BarImages(); images != nullptr && m_nSmallImageIndex >= 0) {
        const CSize listed = images->ImageSize(FALSE, host);
        // Width and height are taken separately, so the pane fits both the animation frames and
        // the listed image and keeps its size when one gives way to the other.
        image = CSize(std::max(image.cx, listed.cx), std::max(image.cy, listed.cy));
    }
    // An image alone decides the size and the text is left out: a 16 pixel wide image with margins
    // of 9 and no padding gives 18 + 16 = 34.
    if (!KTIsEmptySize(image) || image.cx != 0 || image.cy != 0)
        return CSize(m_szPadding.cx + 2 * m_szMargin.cx + image.cx, m_szPadding.cy + 2 * m_szMargin.cy + image.cy);
    CSize size = CKTRibbonButton::GetIntermediateSize(dc);
    size.cx -= GetTextGap() + 1;
    return size;
}

CString CKTRibbonStatusBarPane::GetToolTipText() const
{
    CString tip = CKTRibbonButton::GetToolTipText();
    // The pane's own text serves as the tip when the pane cannot show it in full, either cut to
    // the sample width or replaced by animation frames.
    if (tip.IsEmpty() && (m_bIsTextTruncated || m_AnimationImages.GetCount() > 0)) tip = m_strText;
    if (tip.IsEmpty() && !m_strDescription.IsEmpty()) tip = m_strText;
    return tip;
}

COLORREF CKTRibbonStatusBarPane::FillBackground(CDC* dc)
{
    // The visual manager reads the states from the pane itself, so they are changed for the call
    // and put back afterwards; without that, painting would lose the real hover, press and
    // disabled states.
    const DrawStates saved{m_bIsDisabled, m_bIsHighlighted, m_bIsPressed, m_bIsDroppedDown,
                           m_bMenuAreaHighlighted, m_bCommandAreaHighlighted};
    if (m_bIsStatic) {
        // A static pane is painted as neither hot, pressed nor disabled, whereas a disabled one
        // below keeps its disabled look.
        m_bIsPressed = m_bIsHighlighted = m_bIsDisabled = FALSE;
    } else if (m_bIsDisabled) {
        m_bIsPressed = m_bIsHighlighted = FALSE;
    }
    const COLORREF text = CKTVisualManager::Current()->DrawRibbonStatusBarPane(
        dc, dynamic_cast<CKTRibbonStatusBar*>(m_pParentWnd), this);
    RestoreStates(saved);
    return text;
}

// The caller's format is ignored, as the pane's alignment decides it. Only right alignment moves
// the rectangle in, by one margin.
int CKTRibbonStatusBarPane::DrawElementText(CDC* dc, const CString& text, CRect rect, UINT, COLORREF color)
{
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (m_nTextAlign == kAlignCenter) {
        format |= DT_CENTER;
    } else if (m_nTextAlign == kAlignRight) {
        format |= DT_RIGHT;
        rect.right -= m_szMargin.cx;
    }
    return CKTBaseRibbonElement::DrawElementText(dc, text, rect, format, color);
}

void CKTRibbonStatusBarPane::OnDraw(CDC* dc)
{
    if (dc == nullptr) return;
    const BOOL animated = m_AnimationImages.GetCount() > 0;
    // An animated pane takes the image path even with a large icon or without a small image.
    if (!animated && (m_hLargeIcon != nullptr || m_nSmallImageIndex < 0)) {
        CKTRibbonButton::OnDraw(dc);
        return;
    }
    if (m_rect.IsRectEmpty()) return;
    DrawImageContent(dc);
    DrawBorder(dc);
}

void CKTRibbonStatusBarPane::DrawImageContent(CDC* dc)
{
    // A frame of -1 means that no animation runs, and the pane's small image is used instead.
    const BOOL running = m_nCurrentFrame >= 0;
    const int index = running ? m_nCurrentFrame : m_nSmallImageIndex;
    // Animation frames, else the pane's image in the ribbon bar's image list.
    const CKTToolBarImages* images = running ? &m_AnimationImages : BarImages();
    if (images != nullptr && index >= 0 && index < images->GetCount()) {
        FillBackground(dc);
        images->DrawInRect(dc->GetSafeHdc(), m_rect, index, 1, 1);
        return;
    }
    // An index outside the list: the pane as a button without its text.
    const CString label = m_strText;
    // The base draws from the member text, so it is emptied for the call and restored right after.
    m_strText.Empty();
    CKTRibbonButton::OnDraw(dc);
    m_strText = label;
}

void CKTRibbonStatusBarPane::StopAnimation()
{
    // An id of 0 means no timer, which makes a repeated call harmless.
    if (m_nAnimationTimerId == 0) return;
    ::KillTimer(nullptr, m_nAnimationTimerId);
    {
        // The lock covers the erase only and is released before OnFinishAnimation, since the mutex
        // is not recursive and a handler that reached the map would block.
        std::lock_guard<std::mutex> hold(AnimationLock());
        AnimationMap().erase(m_nAnimationTimerId);
    }
    // The id and the frame are reset before the notification, so a handler sees the pane as
    // stopped and a nested call returns at once.
    m_nAnimationTimerId = 0;
    m_nCurrentFrame = -1;
    OnFinishAnimation();
    Redraw();
}

void CKTRibbonStatusBarPane::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    const auto* pane = dynamic_cast<const CKTRibbonStatusBarPane*>(&other);
    if (pane == nullptr) return;
    // The timer id and the current frame are not among the values copied here, so a copy does not
    // join a running animation.
    m_bIsStatic = pane->m_bIsStatic;
    m_bIsExtended = pane->m_bIsExtended;
    m_strAlmostLargeText = pane->m_strAlmostLargeText;
    m_nTextAlign = pane->m_nTextAlign;
    m_bIsTextTruncated = pane->m_bIsTextTruncated;
    pane->m_AnimationImages.CopyTo(m_AnimationImages);
    pane->m_AlternateAnimationImages.CopyTo(m_AlternateAnimationImages);
}

void CKTRibbonStatusBarPane::OnRTLChanged(BOOL) { m_AnimationImages.MirrorAll(); }
