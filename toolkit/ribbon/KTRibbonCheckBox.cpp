/*
 * Measures and draws a ribbon button as a box or switch with its label on one side.
 * GetIntermediateSize sets the margin that GetBoxRect later reads, so measuring has to come before
 * drawing; OnDraw then places the label in the space the box leaves. The visual manager supplies
 * the box size and the marks, with sizes taken while the host window is pushed as the painting
 * window.
 */
#include "toolkit/ribbon/KTRibbonCheckBox.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonCheckBox, CKTRibbonButton)

namespace {

// Makes the host window the one the look scales its sizes for while it lives.
class HostDpiScope {
public:
    explicit HostDpiScope(HWND window) : m_window(window)
    {
        // The result is kept so that the destructor pops only what was really pushed; a null
        // window pushes nothing.
        m_pushed = window != nullptr && globalData.PushPaintingWindow(window);
    }
    ~HostDpiScope()
    {
        if (m_pushed) globalData.PopPaintingWindow(m_window);
    }
    // A copy would pop the same window a second time, so copying is ruled out.
    HostDpiScope(const HostDpiScope&) = delete;
    HostDpiScope& operator=(const HostDpiScope&) = delete;

private:
    HWND m_window;
    BOOL m_pushed = FALSE;
};

}  // namespace

CKTRibbonCheckBox::CKTRibbonCheckBox(UINT id, LPCSTR text, int style, BOOL boxOnLeft, int simplifiedStyle,
                                     BOOL hiddenInNormalMode)
    : CKTRibbonButton(id, text, -1, -1, FALSE, 1, FALSE), m_nCheckStyle(style), m_bBoxOnLeft(boxOnLeft)
{
    // These two fields are inherited, so they can't stand in the initialiser list and are set
    // here.
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

int CKTRibbonCheckBox::GetCheckState() const
{
    if (m_bIsChecked == 2) return 2;
    // A pressed box already shows the mark while it is hot: an unchecked box gives 1 during the
    // press and 0 again once it is neither highlighted nor focused. The indeterminate state is
    // settled above and ignores the press.
    return m_bIsChecked || (m_bIsPressed && IsHot()) ? 1 : 0;
}

CSize CKTRibbonCheckBox::GetBoxSize() const
{
    HostDpiScope scope(GetHostHwnd());
    CSize box(0, 0);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_nCheckStyle == kSwitch)
        look->GetRibbonSwitchSize(box);
    else
        look->GetCheckBoxSize(box);
    // Each side is rounded to the nearest whole pixel: 13 becomes 16.25 and so 16, while 20
    // becomes 25.
    if (m_bSimplifiedMode) box = CSize(int(std::lround(box.cx * 1.25)), int(std::lround(box.cy * 1.25)));
    return box;
}

CSize CKTRibbonCheckBox::GetIntermediateSize(CDC* dc)
{
    m_szMargin = CSize(Scale(2), Scale(3));
    OnCalcTextSize(dc);
    const CSize box = GetBoxSize();
    // The taller of box and text sets the height, the vertical margin counts twice and the
    // horizontal one once. With a margin of 2 by 3, no padding, a 60 by 16 text and a 13 by 13
    // box, the size is 85 by 22.
    const int height = std::max(int(box.cy), int(m_szTextSize.cy)) + 2 * int(m_szMargin.cy) + int(m_szPadding.cy);
    const int width = m_szTextSize.cx + m_szMargin.cx + m_szPadding.cx + 10 + box.cx;
    return CSize(width, height);
}

CRect CKTRibbonCheckBox::GetBoxRect() const
{
    const CSize box = GetBoxSize();
    CRect inner = m_rect;
    inner.DeflateRect(m_szMargin);
    // The box sits one pixel inside the margin on its side and is centred vertically. In a
    // rectangle from 0 to 22 with a margin of 3, a box 13 high gets its top at 11 - 6 = 5 and its
    // bottom at 18.
    const int left = m_bBoxOnLeft ? inner.left + 1 : inner.right - 1 - box.cx;
    int top = (inner.top + inner.bottom) / 2 - box.cy / 2;
    if (m_bTabElement) top += Scale(2);
    return CRect(left, top, left + box.cx, top + box.cy);
}

void CKTRibbonCheckBox::DrawCheckMark(CDC* dc, CRect rect)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL hot = IsHot();
    const BOOL pushed = m_bIsPressed && hot;
    // A switch has just on and off, so the indeterminate value 2 draws as on. It also gets the
    // plain pressed state, while the check box counts as pushed only when it is hot too.
    if (m_nCheckStyle == kSwitch)
        look->DrawRibbonSwitch(dc, rect, m_bIsChecked != 0, hot, m_bIsPressed, !m_bIsDisabled);
    else if (m_nCheckStyle == kCheckBox)
        look->DrawCheckBox(dc, rect, GetCheckState(), hot, pushed, !m_bIsDisabled);
}

void CKTRibbonCheckBox::DrawMenuCheckMark(CDC* dc, CRect rect)
{
    CKTVisualManager::Current()->DrawRibbonCheckMark(dc, this, rect);
}

void CKTRibbonCheckBox::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    // Kept for the whole drawing, so the marks are scaled for the same window as the box measured
    // in GetBoxRect.
    HostDpiScope scope(GetHostHwnd());
    CKTVisualManager* look = CKTVisualManager::Current();
    const CRect box = GetBoxRect();
    DrawCheckMark(dc, box);

    // The value -1 marks a colour that nobody has chosen.
    COLORREF color = (COLORREF)-1;
    COLORREF selected = (COLORREF)-1;
    if (m_bIsDisabled) {
        selected = IsOnQAT() ? look->GetRibbonButtonTextColor(TRUE, this) : look->GetRibbonDisabledTextColor(TRUE);
    }
    // Either branch yields the colour the device context had before, so one restore after the text
    // serves both cases.
    const COLORREF previous = selected != (COLORREF)-1 ? dc->SetTextColor(selected) : dc->GetTextColor();
    // The status bar's colour applies only when no disabled colour was picked, so a disabled box
    // there keeps its disabled look.
    if (m_bOnStatusBar && selected == (COLORREF)-1)
        color = look->GetRibbonStatusBarTextColor(m_pParentWnd);
    else if (!m_bIsDisabled && (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) && IsOnQAT())
        color = globalData.clrBtnText;

    CRect text = m_rect;
    // The label starts four pixels from the box: a box on the left that ends at 26 puts the text
    // at 30.
    if (m_bBoxOnLeft)
        text.left = box.right + 4;
    else
        text.right = box.left - 4;
    if (m_bTabElement) text.OffsetRect(0, Scale(2));
    DrawElementText(dc, m_strText, text, DT_SINGLELINE | DT_VCENTER | (m_bBoxOnLeft ? DT_LEFT : DT_RIGHT), color);
    dc->SetTextColor(previous);

    if (m_bIsFocused) {
        CRect focus = text;
        // Moves the focus frame two pixels towards the box, whichever side that is on.
        focus.OffsetRect(m_bBoxOnLeft ? -2 : 2, 0);
        focus.DeflateRect(0, 2);
        // DrawFocusRect depends on the text and background colours of the device context, so both
        // are fixed for the call and put back afterwards.
        const COLORREF oldText = dc->SetTextColor(RGB(255, 255, 255));
        const COLORREF oldBack = dc->SetBkColor(RGB(0, 0, 0));
        dc->DrawFocusRect(focus);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
    }
}

void CKTRibbonCheckBox::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    // The style and side are taken over only from another check box; other elements supply just
    // the button's part.
    if (const auto* box = dynamic_cast<const CKTRibbonCheckBox*>(&other)) {
        m_nCheckStyle = box->m_nCheckStyle;
        m_bBoxOnLeft = box->m_bBoxOnLeft;
    }
}

void CKTRibbonCheckBox::DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect)
{
    if (dc == nullptr) return;
    const BOOL disabled = m_bIsDisabled;
    // A list row is drawn as enabled even if the command is disabled at the moment. The real state
    // is put back at the end, so a new return in between would have to restore it as well.
    m_bIsDisabled = FALSE;
    const int side = std::min(imageWidth, rect.Height());
    const CPoint centre(rect.left + imageWidth / 2, rect.CenterPoint().y);
    // The far edges are the near ones plus the side, not the centre plus half, so an odd side
    // keeps its full size: 15 runs from 7 before the centre to 8 after it.
    DrawMenuCheckMark(dc, CRect(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side,
                                centre.y - side / 2 + side));
    CRect textRect = rect;
    textRect.left += imageWidth;
    textRect.DeflateRect(3, 0);
    DrawElementText(dc, text, textRect, GetTextFormatFlags());
    m_bIsDisabled = disabled;
}

void CKTRibbonCheckBox::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    data.m_nAccRole = ROLE_SYSTEM_CHECKBUTTON;
    // Mixed replaces checked instead of joining it. A switch is left out, as it has no
    // indeterminate look.
    if (m_nCheckStyle == kCheckBox && m_bIsChecked == 2) {
        data.m_bAccState = (data.m_bAccState & ~STATE_SYSTEM_CHECKED) | STATE_SYSTEM_MIXED;
    }
    // The indeterminate value 2 is non-zero, so its action is "Uncheck" too.
    data.m_strAccDefAction = m_bIsChecked ? "Uncheck" : "Check";
}
