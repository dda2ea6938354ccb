/*
 * Keeps a position within a range and lets the user change it by thumb, channel, zoom buttons or
 * keys. User input ends in ChangeByUser, which clamps the value, calls SetPos and then sends the
 * command; SetPos also moves the other sliders with the same ID on the ribbon bar.
 * UpdateAfterLayout splits the element's rectangle into labels, buttons and channel, and
 * UpdateThumbRect places the thumb on the channel. Hit testing and drawing read these rectangles,
 * so a layout must come before them. Positions are computed in 64 bits or double so that extreme
 * ranges do not overflow.
 */
#include "toolkit/ribbon/elements/KTRibbonSlider.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonSlider, CKTBaseRibbonElement)

namespace {

constexpr int kButtonSide = 18;    // scaled: the zoom buttons and the slider's height
constexpr int kLabelMargin = 3;    // scaled, on each side of a label
constexpr int kThumb = 10, kProgressThumb = 12;

// The value is bounded before the cast, so a 64-bit result outside int cannot lose its high bits.
int Clamp(int64_t value, int low, int high) { return int(std::min<int64_t>(std::max<int64_t>(value, low), high)); }

// A position moved by a step, in 64 bits: a range reaching the ends of int does not wrap.
int Moved(int position, int64_t step) { return Clamp(int64_t(position) + step, INT_MIN, INT_MAX); }

}  // namespace

CKTRibbonSlider::CKTRibbonSlider() { InitButtons(); }

CKTRibbonSlider::CKTRibbonSlider(UINT id, int width, DWORD style, int simplifiedStyle, BOOL hiddenInNormalMode)
    : m_nWidth(width), m_dwSliderStyle(style)
{
    m_nID = id;
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
    InitButtons();
}

void CKTRibbonSlider::InitButtons()
{
    // Each slider owns its two buttons and binds them to itself; CopyFrom calls this again before
    // it sets the copy's tips.
    m_btnMinus.Bind(this, TRUE);
    m_btnPlus.Bind(this, FALSE);
}

void CKTRibbonSlider::SetParentWnd(CWnd* window)
{
    CKTBaseRibbonElement::SetParentWnd(window);
    // The buttons are members that HitTest hands out as elements, so they need the window as well.
    m_btnMinus.SetParentWnd(window);
    m_btnPlus.SetParentWnd(window);
}

// ---- value ------------------------------------------------------------------------------------------------------

void CKTRibbonSlider::SetPos(int position, BOOL redraw)
{
    const int previous = m_nPos;
    // Input outside the range is moved to the nearer end: 150 in 0 to 100 becomes 100.
    m_nPos = std::min(std::max(position, m_nMin), m_nMax);
    UpdateThumbRect();
    if (!m_bSynchronizing) {
        if (CKTRibbonBar* bar = GetOwnerRibbonBar()) {
            CKTRibbonElementArray same;
            bar->GetElementsByID(m_nID, same);
            for (CKTBaseRibbonElement* element : same) {
                auto* copy = dynamic_cast<CKTRibbonSlider*>(element);
                if (copy == nullptr || copy == this) continue;
                // The flag stops the copy from updating its own namesakes, this slider included,
                // which would recurse without end.
                copy->m_bSynchronizing = TRUE;
                // The position goes on unclamped, since each copy applies its own range: 150
                // becomes 100 here but stays 150 in a copy ranging to 200.
                copy->SetPos(position, TRUE);
                copy->m_bSynchronizing = FALSE;
            }
        }
    }
    if (m_nPos != previous) OnPosChanged(previous);
    if (redraw) Redraw();
}

int CKTRibbonSlider::GetValueFromPoint(CPoint point) const
{
    // A range without room has one value to give, and an empty rectangle has no channel to measure
    // against.
    if (m_nMin >= m_nMax || m_rect.IsRectEmpty()) return m_nMin;
    const int64_t range = int64_t(m_nMax) - m_nMin;
    // In 64 bits against the whole channel: no divisor can be 0 or round away.
    if (!IsVertical()) {
        const int width = m_rectChannel.Width();
        if (width <= 0) return m_nPos;
        // With a channel from 100, 200 wide, and a range of 0 to 100, x = 150 gives 50 * 100 / 200
        // = 25. Points beyond the channel give values beyond the range, which ChangeByUser clamps.
        return Clamp(m_nMin + (int64_t(point.x) - m_rectChannel.left) * range / width, INT_MIN, INT_MAX);
    }
    const int height = m_rectChannel.Height();
    if (height <= 0) return m_nPos;
    // Vertically the lowest value is at the bottom, so the distance is taken upwards from there.
    return Clamp(m_nMin + (int64_t(m_rectChannel.bottom) - point.y) * range / height, INT_MIN, INT_MAX);
}

BOOL CKTRibbonSlider::ChangeByUser(int value)
{
    const int clamped = std::min(std::max(value, m_nMin), m_nMax);
    // FALSE means no command was sent: the value is already set, perhaps at the end of the range,
    // or the slider is disabled.
    if (clamped == m_nPos || IsDisabled()) return FALSE;
    // The position is stored first, so a command handler that asks for it reads the new value.
    SetPos(clamped, TRUE);
    NotifyCommand();
    return TRUE;
}

void CKTRibbonSlider::NotifyCommand()
{
    if (m_nID == 0 || m_nID == UINT(-1)) return;
    CWnd* owner = GetOwnerWindow();
    CWnd* target = owner != nullptr ? owner->GetParent() : nullptr;
    // SendMessage waits, so the handler has run before ChangeByUser returns. A position set by
    // program code through SetPos sends no command.
    if (target != nullptr && target->GetSafeHwnd() != nullptr) target->SendMessage(WM_COMMAND, m_nID, 0);
}

// ---- options ----------------------------------------------------------------------------------------------------

void CKTRibbonSlider::SetZoomButtons(BOOL show, LPCSTR zoomInTip, LPCSTR zoomOutTip)
{
    m_bZoomButtons = show;
    if (!show) return;
    m_btnPlus.SetToolTipText(zoomInTip);
    m_btnMinus.SetToolTipText(zoomOutTip);
}

void CKTRibbonSlider::SetExtraText(LPCSTR text, BOOL fixed)
{
    m_strExtraText = text != nullptr ? text : "";
    if (!fixed) return;
    m_strTemplateText = m_strExtraText;
    // -1 asks MeasureLabel to measure the template once and keep that width, so that "100%" given
    // as fixed still reserves its room when the text is later "5%".
    m_nExtraWidth = -1;
}

void CKTRibbonSlider::OnFontChanged()
{
    // Only a width taken from a template has to be measured again in the new font.
    if (!m_strTemplateText.IsEmpty()) m_nExtraWidth = -1;
}

BOOL CKTRibbonSlider::IsVertical() const
{
    // A menu copy and simplified mode lay even a vertical slider flat.
    return (m_dwSliderStyle & kVerticalStyle) != 0 && !IsMenuCopy() && !m_bSimplifiedMode;
}

// ---- geometry ---------------------------------------------------------------------------------------------------

CSize CKTRibbonSlider::MeasureLabel(CDC* dc, int which)
{
    const CString& shown = which == 0 ? m_strText : m_strExtraText;
    if (IsMenuCopy() || shown.IsEmpty() || dc == nullptr) return CSize(0, 0);
    const CString& measured = which == 1 && m_nExtraWidth < 0 ? m_strTemplateText : shown;
    CSize size = dc->GetTextExtent(measured);
    const BOOL noMargin = (m_dwSliderStyle & kVerticalStyle) != 0 && !m_bSimplifiedMode;
    if (!noMargin) size.cx += 2 * Scale(kLabelMargin);
    if (which == 1) {
        // A kept width replaces the measured one: if the template took 36 with margins, a shorter
        // text also returns 36. A width of 0 leaves the text's own size.
        if (m_nExtraWidth > 0)
            size.cx = m_nExtraWidth;
        else if (m_nExtraWidth < 0)
            m_nExtraWidth = size.cx;
    }
    return size;
}

CSize CKTRibbonSlider::GetRegularSize(CDC* dc)
{
    const BOOL vertical = IsVertical();
    const int side = Scale(kButtonSide);
    const int length = m_bWidthUnscaled ? m_nWidth : Scale(m_nWidth);
    int width = vertical ? std::max(m_nWidth, side) : length;
    int height = vertical ? length : kButtonSide;
    // A slider of vertical style laid flat takes a width of 50 in place of its own setting.
    if (IsMenuCopy() || m_bSimplifiedMode) width = (m_dwSliderStyle & kVerticalStyle) != 0 ? 50 : width;
    m_szLabels[0] = MeasureLabel(dc, 0);
    m_szLabels[1] = MeasureLabel(dc, 1);
    if (vertical) {
        // The width setting is scaled once; the scaled minimum and the labels are pixels already.
        width = std::max({Scale(std::max(m_nWidth, kButtonSide)), int(m_szLabels[0].cx), int(m_szLabels[1].cx)});
        if (m_bZoomButtons) height += 2 * side;
        return CSize(width, height);
    }
    height = side;
    // At a scale of 1, a width of 100, both buttons and 40 of labels come to 100 + 2 * 18 + 40 =
    // 176.
    if (m_bZoomButtons) width += 2 * height;
    width += m_szLabels[0].cx + m_szLabels[1].cx;
    return CSize(width, height);
}

int CKTRibbonSlider::ThumbLength() const { return Scale(m_clrOwn != COLORREF(-1) ? kProgressThumb : kThumb); }

// The channel starts as the whole rectangle and is cut from the outside in: labels, then zoom
// buttons, then half a thumb at each end. A flat slider 176 wide and 18 high with an extra label
// of 40 has 18 to 118 left after the buttons, and a thumb of 10 leaves 23 to 113.
void CKTRibbonSlider::UpdateAfterLayout(CDC* dc)
{
    CKTBaseRibbonElement::UpdateAfterLayout(dc);
    // Everything is cleared first, so that parts no longer shown, or a hidden slider, cannot be
    // hit at their old places.
    m_rectMinus.SetRectEmpty();
    m_rectPlus.SetRectEmpty();
    m_rectThumb.SetRectEmpty();
    m_rectLabel.SetRectEmpty();
    m_rectExtraLabel.SetRectEmpty();
    m_rectChannel = m_rect;
    m_btnMinus.SetRect(CRect());
    m_btnPlus.SetRect(CRect());
    if (m_rect.IsRectEmpty()) return;
    const BOOL vertical = IsVertical();
    if (!IsMenuCopy()) {
        m_szLabels[0] = MeasureLabel(dc, 0);
        m_szLabels[1] = MeasureLabel(dc, 1);
        CRect& channel = m_rectChannel;
        if (!vertical) {
            if (m_szLabels[0].cx != 0) {
                m_rectLabel = CRect(channel.left, channel.top, channel.left + m_szLabels[0].cx, channel.bottom);
                channel.left = m_rectLabel.right;
            }
            if (m_szLabels[1].cx != 0) {
                m_rectExtraLabel = CRect(channel.right - m_szLabels[1].cx, channel.top, channel.right, channel.bottom);
                channel.right = m_rectExtraLabel.left;
            }
        } else {
            if (m_szLabels[0].cy != 0) {
                m_rectLabel = CRect(channel.left, channel.bottom - m_szLabels[0].cy, channel.right, channel.bottom);
                channel.bottom = m_rectLabel.top;
            }
            if (m_szLabels[1].cy != 0) {
                m_rectExtraLabel = CRect(channel.left, channel.top, channel.right, channel.top + m_szLabels[1].cy);
                channel.top = m_rectExtraLabel.bottom;
            }
        }
    }
    if (m_bZoomButtons) {
        CRect& channel = m_rectChannel;
        if (!vertical) {
            const int side = channel.Height();
            m_rectMinus = CRect(channel.left, channel.top, channel.left + side, channel.bottom);
            m_rectPlus = CRect(channel.right - side, channel.top, channel.right, channel.bottom);
            channel.left += side;
            channel.right -= side;
        } else {
            const int side = Scale(kButtonSide);
            m_rectPlus = CRect(channel.left, channel.top, channel.right, channel.top + side);
            m_rectMinus = CRect(channel.left, channel.bottom - side, channel.right, channel.bottom);
            channel.top += side;
            channel.bottom -= side;
        }
        // Only a button with a tip gets a rectangle of its own; without one HitTest returns the
        // slider, and DrawZoomButton paints the area from the slider's state.
        if (!m_btnMinus.GetToolTipText().IsEmpty()) m_btnMinus.SetRect(m_rectMinus);
        if (!m_btnPlus.GetToolTipText().IsEmpty()) m_btnPlus.SetRect(m_rectPlus);
    }
    // Half the thumb, rounded up, so that the thumb does not stick out at either end: 10 gives 5,
    // 15 gives 8.
    const int half = int(ThumbLength() * 0.5 + 0.5);
    if (!vertical)
        m_rectChannel.DeflateRect(half, 0);
    else
        m_rectChannel.DeflateRect(0, half);
    UpdateThumbRect();
}

void CKTRibbonSlider::UpdateThumbRect()
{
    // An empty range would divide by zero below; it shows no thumb.
    if (m_nMin >= m_nMax || m_rect.IsRectEmpty()) {
        m_rectThumb.SetRectEmpty();
        return;
    }
    const int length = ThumbLength();
    const int half = int(length * 0.5 + 0.5);
    const BOOL vertical = IsVertical();
    const int span = vertical ? m_rectChannel.Height() : m_rectChannel.Width();
    // The thumb's centre stays on the channel even for a position left outside a changed range.
    const double ratio = (double(std::min(std::max(m_nPos, m_nMin), m_nMax)) - m_nMin) / (double(m_nMax) - m_nMin);
    // Channel 23 to 113, range 0 to 100, position 50: 90 * 0.5 gives 45, so a thumb of 10 runs
    // from 63 to 73 around the centre 68.
    const int offset = int(span * ratio + 0.5);
    m_rectThumb = m_rectChannel;
    if (!vertical) {
        m_rectThumb.DeflateRect(0, Scale(1));
        m_rectThumb.left = m_rectChannel.left + offset - half;
        m_rectThumb.right = m_rectThumb.left + length;
        return;
    }
    const int side = Scale(kButtonSide);
    // In a slider wider than a button the thumb is kept to the button's width and centred.
    if (m_rectThumb.Width() > side) {
        m_rectThumb.left = (m_rectThumb.left + m_rectThumb.right) / 2 - side / 2;
        m_rectThumb.right = m_rectThumb.left + side;
    }
    m_rectThumb.DeflateRect(Scale(1), 0);
    m_rectThumb.bottom = m_rectChannel.bottom + half - offset;
    m_rectThumb.top = m_rectThumb.bottom - length;
}

CRect CKTRibbonSlider::GetChannelDrawRect() const
{
    // The visible bar is thin, 2 or with an own colour 4 before scaling; m_rectChannel keeps its
    // full thickness for the mouse.
    const int half = Scale(m_clrOwn != COLORREF(-1) ? 2 : 1);
    CRect bar = m_rectChannel;
    if (!IsVertical()) {
        const int middle = (bar.top + bar.bottom) / 2;
        bar.top = middle - half;
        bar.bottom = middle + half;
    } else {
        const int middle = (bar.left + bar.right) / 2;
        bar.left = middle - half;
        bar.right = middle + half;
    }
    return bar;
}

CRect CKTRibbonSlider::GetFilledChannelRect() const
{
    // Only a slider with its own colour has a filled part; it runs from the low end to the thumb's
    // centre.
    if (m_clrOwn == COLORREF(-1) || m_rectThumb.IsRectEmpty()) return CRect();
    CRect filled = GetChannelDrawRect();
    if (!IsVertical())
        filled.right = m_rectThumb.CenterPoint().x;
    else
        filled.top = m_rectThumb.CenterPoint().y;
    return filled;
}

int CKTRibbonSlider::HitTestPart(CPoint point) const
{
    if (IsDisabled()) return kNoPart;
    // The thumb lies over the channel, so it is tested first; otherwise it could not be grabbed.
    if (m_rectThumb.PtInRect(point)) return kThumbPart;
    if (m_rectChannel.PtInRect(point)) return kChannelPart;
    if (m_rectMinus.PtInRect(point)) return kMinusPart;
    if (m_rectPlus.PtInRect(point)) return kPlusPart;
    return kNoPart;
}

CKTBaseRibbonElement* CKTRibbonSlider::HitTest(CPoint point)
{
    if (m_bZoomButtons && !IsDisabled()) {
        if (m_btnMinus.GetRect().PtInRect(point)) return &m_btnMinus;
        if (m_btnPlus.GetRect().PtInRect(point)) return &m_btnPlus;
    }
    return this;
}

// ---- mouse and keys ---------------------------------------------------------------------------------------------

void CKTRibbonSlider::OnLButtonDown(CPoint point)
{
    if (IsDisabled()) return;
    CKTBaseRibbonElement::OnLButtonDown(point);
    if (m_rectLabel.PtInRect(point) || m_rectExtraLabel.PtInRect(point)) return;
    m_nPressedPart = HitTestPart(point);
    // Hot and pressed start out equal; moving off changes only the hot part, and OnLButtonUp
    // compares the two.
    m_nHotPart = m_nPressedPart;
    Redraw();
}

void CKTRibbonSlider::OnMouseMove(CPoint point)
{
    if (IsDisabled()) return;
    const int hot = HitTestPart(point);
    if (hot != m_nHotPart) {
        m_nHotPart = hot;
        Redraw();
    }
    // Only a grabbed thumb follows the mouse; a press on the channel takes effect on release.
    if (m_bIsPressed && m_nPressedPart == kThumbPart) ChangeByUser(GetValueFromPoint(point));
}

void CKTRibbonSlider::OnLButtonUp(CPoint point)
{
    const int pressed = m_nPressedPart;
    // Cleared before any return, so a slider disabled during the press does not go on repeating or
    // dragging.
    m_nPressedPart = kNoPart;
    if (IsDisabled() || pressed == kNoPart) return;
    m_nHotPart = HitTestPart(point);
    // Releasing over another part cancels a press on a button or the channel; a dragged thumb
    // keeps the value it reached.
    if (m_nHotPart != pressed) return;
    switch (pressed) {
    case kPlusPart: ChangeByUser(Moved(m_nPos, m_nPageSize)); break;
    // Widened before the minus sign, as the lowest int has no positive counterpart in int.
    case kMinusPart: ChangeByUser(Moved(m_nPos, -int64_t(m_nPageSize))); break;
    default: ChangeByUser(GetValueFromPoint(point)); break;
    }
}

BOOL CKTRibbonSlider::QueryAutoRepeat(int&) { return m_nPressedPart == kPlusPart || m_nPressedPart == kMinusPart; }

BOOL CKTRibbonSlider::OnAutoRepeat()
{
    if (m_nPressedPart == kPlusPart) return ChangeByUser(Moved(m_nPos, m_nPageSize));
    if (m_nPressedPart == kMinusPart) return ChangeByUser(Moved(m_nPos, -int64_t(m_nPageSize)));
    return FALSE;
}

BOOL CKTRibbonSlider::OnProcessKey(UINT key)
{
    const BOOL vertical = IsVertical();
    // The value for the key along the slider's direction; FALSE for a key it does not take.
    int value = m_nPos;
    const int step = vertical ? -1 : 1;  // keys that move "forward" horizontally move down vertically
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        if (vertical) return FALSE;
        value = Moved(m_nPos, key == VK_RIGHT ? 1 : -1);
        break;
    case VK_UP:
    case VK_DOWN:
        if (!vertical) return FALSE;
        value = Moved(m_nPos, key == VK_UP ? 1 : -1);
        break;
    // Home goes to the left end or to the top, and the top is the highest value.
    case VK_HOME: value = vertical ? m_nMax : m_nMin; break;
    case VK_END: value = vertical ? m_nMin : m_nMax; break;
    // With a page of 10, Page Up moves by -10 horizontally but by +10 vertically, where step is
    // -1.
    case VK_PRIOR: value = Moved(m_nPos, -int64_t(step) * m_nPageSize); break;
    case VK_NEXT: value = Moved(m_nPos, int64_t(step) * m_nPageSize); break;
    case VK_ADD:
    case VK_SUBTRACT:
        if (!m_bZoomButtons) return FALSE;
        value = Moved(m_nPos, int64_t(key == VK_ADD ? step : -step) * m_nPageSize);
        break;
    default: return FALSE;
    }
    ChangeByUser(value);
    // The key counts as taken even when the position could not move.
    return TRUE;
}

// ---- drawing ----------------------------------------------------------------------------------------------------

void CKTRibbonSlider::DrawZoomButton(CDC* dc, int which)
{
    CKTRibbonSliderZoomButton& button = which == 0 ? m_btnPlus : m_btnMinus;
    if (!button.GetRect().IsRectEmpty()) {
        button.OnDraw(dc);
        return;
    }
    const int part = which == 0 ? kPlusPart : kMinusPart;
    const CRect& area = which == 0 ? m_rectPlus : m_rectMinus;
    CKTVisualManager::Current()->DrawRibbonZoomButton(dc, this, area, which == 1,
                                                      m_bIsHighlighted && m_nHotPart == part,
                                                      m_bIsPressed && m_nPressedPart == part, IsDisabled());
}

void CKTRibbonSlider::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bZoomButtons) {
        DrawZoomButton(dc, 0);
        DrawZoomButton(dc, 1);
    }
    look->DrawRibbonSliderChannel(dc, this, GetChannelDrawRect());
    if (!m_rectThumb.IsRectEmpty()) {
        // Hovering over the channel also lights the thumb, since a click there moves it.
        const BOOL hot = (m_bIsHighlighted && (m_nHotPart == kThumbPart || m_nHotPart == kChannelPart)) || m_bIsFocused;
        look->DrawRibbonSliderThumb(dc, this, m_rectThumb, hot, m_bIsPressed && m_nPressedPart == kThumbPart,
                                    IsDisabled());
    }
    const COLORREF old = dc->GetTextColor();
    if (m_bOnStatusBar)
        dc->SetTextColor(look->GetRibbonStatusBarTextColor(m_pParentWnd));
    else if (IsDisabled())
        dc->SetTextColor(look->GetRibbonDisabledTextColor(TRUE));
    const UINT format = IsVertical() ? DT_CENTER | DT_SINGLELINE : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!m_rectLabel.IsRectEmpty() && !m_strText.IsEmpty()) DrawElementText(dc, m_strText, m_rectLabel, format);
    if (!m_rectExtraLabel.IsRectEmpty() && !m_strExtraText.IsEmpty())
        DrawElementText(dc, m_strExtraText, m_rectExtraLabel, format);
    dc->SetTextColor(old);
}

void CKTRibbonSlider::OnDrawOnList(CDC* dc, const CString& text, int textOffset, CRect rect)
{
    if (dc == nullptr) return;
    // The sample shows the slider's plain look: its colour and disabled state are put aside for
    // the look's calls and restored at the end, so no return may come in between.
    const COLORREF color = m_clrOwn;
    const BOOL disabled = m_bIsDisabled;
    m_clrOwn = COLORREF(-1);
    m_bIsDisabled = FALSE;
    const BOOL vertical = IsVertical();
    const int margin = Scale(3);
    const int strip = vertical ? Scale(20) : 2 * rect.Height();
    rect.right -= margin;
    CRect textRect(rect.left + textOffset, rect.top, rect.right - strip, rect.bottom);
    textRect.DeflateRect(margin, 0);
    dc->DrawText(m_strText.IsEmpty() ? text : m_strText, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const CRect sample(rect.right - strip, rect.top, rect.right, rect.bottom);
    const CPoint centre = sample.CenterPoint();
    CRect channel, thumb;
    if (!vertical) {
        channel = CRect(sample.left, centre.y - 1, sample.right, centre.y + 1);
        thumb = CRect(centre.x - 2, sample.top + 1, centre.x + 2, sample.bottom - 1);
    } else {
        channel = CRect(centre.x - 1, sample.top + 1, centre.x + 1, sample.bottom - 1);
        thumb = CRect(sample.left + 1, centre.y - 2, sample.right - 1, centre.y + 3);
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    look->DrawRibbonSliderChannel(dc, this, channel);
    look->DrawRibbonSliderThumb(dc, this, thumb, FALSE, FALSE, FALSE);
    m_clrOwn = color;
    m_bIsDisabled = disabled;
}

// ---- copies and accessibility -----------------------------------------------------------------------------------

void CKTRibbonSlider::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    const auto* slider = dynamic_cast<const CKTRibbonSlider*>(&other);
    if (slider == nullptr) return;
    // The fields are set directly, not through SetPos, so copying moves no other slider and does
    // not call OnPosChanged.
    m_nMin = slider->m_nMin;
    m_nMax = slider->m_nMax;
    m_nPos = slider->m_nPos;
    m_bZoomButtons = slider->m_bZoomButtons;
    m_nWidth = slider->m_nWidth;
    m_dwSliderStyle = slider->m_dwSliderStyle;
    InitButtons();
    m_btnMinus.SetToolTipText(slider->m_btnMinus.m_strToolTip);
    m_btnPlus.SetToolTipText(slider->m_btnPlus.m_strToolTip);
    m_bWidthUnscaled = slider->m_bWidthUnscaled;
    m_strExtraText = slider->m_strExtraText;
    m_strTemplateText = slider->m_strTemplateText;
    m_nExtraWidth = slider->m_nExtraWidth;
    m_clrOwn = slider->m_clrOwn;
}

void CKTRibbonSlider::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTBaseRibbonElement::FillAccessibilityData(host, data);
    data.m_nAccRole = ROLE_SYSTEM_SLIDER;
    data.m_strAccDefAction.Empty();
    int state = 0;
    if (IsDisabled())
        state |= STATE_SYSTEM_UNAVAILABLE;
    else if (m_bIsHighlighted || m_bIsFocused)
        state |= STATE_SYSTEM_FOCUSED;
    if (m_rect.IsRectEmpty()) state |= STATE_SYSTEM_INVISIBLE;
    data.m_bAccState = state;
    data.m_strAccValue.Format("%d", m_nPos);
}
