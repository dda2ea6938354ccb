// The toolbar slider button: its control window on the toolbar, the
// buttons of one command kept in step, size, label and archive.
#include "toolkit/controls/KTToolbarSlider.h"

#include <algorithm>
#include <climits>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_SERIAL(CKTToolbarSlider, CKTToolbarButton, 1)

namespace {

constexpr int kSliderButtonMargin = 2;
constexpr int kSliderListInset = 5;
constexpr int kSliderListChannel = 2;
constexpr int kSliderListThumbHalf = 3;
constexpr int kSliderRoleSlider = 51;

HWND WindowOfSlider(const CWnd* window)
{
    return window != nullptr ? window->GetSafeHwnd() : nullptr;
}

// What a loaded archive may give the control: its own slider styles and the
// dialog-navigation bits; it stays a visible child without ticks.
constexpr DWORD kArchivedStyleBits = 0x0000FFFF | WS_GROUP | WS_TABSTOP;
// Wider than any screen: a stored width beyond it is damage.
constexpr int kMaxArchivedWidth = 32767;

}  // namespace

// The button has no parent yet, so the default size is scaled without a window; the control's own
// window is made later, in OnAttachToParent.
CKTToolbarSlider::CKTToolbarSlider()
    : m_wndSlider(*this), m_iWidth(globalUtils.ScaleIntForWindow(kDefaultWidth, nullptr)),
      m_nHeight(globalUtils.ScaleIntForWindow(kDefaultHeight, nullptr))
{
}

// The control style is added to whatever the caller passes, so a style of 0 still gives a visible
// child. A width other than 0 is taken as real pixels, without scaling.
CKTToolbarSlider::CKTToolbarSlider(UINT command, int image, DWORD style, int width)
    : CKTToolbarButton(command, image, nullptr, FALSE, FALSE), m_wndSlider(*this),
      m_iWidth(width != 0 ? width : globalUtils.ScaleIntForWindow(kDefaultWidth, nullptr)),
      m_dwStyle(style | kControlStyle), m_nHeight(globalUtils.ScaleIntForWindow(kDefaultHeight, nullptr))
{
}

// The window goes first, while the button its control refers to is still whole.
CKTToolbarSlider::~CKTToolbarSlider()
{
    if (m_wndSlider.GetSafeHwnd() != nullptr) m_wndSlider.DestroyWindow();
}

int CKTToolbarSlider::ScaledForParent(int value) const
{
    return globalUtils.ScaleIntForWindow(value, WindowOfSlider(m_pWndParent));
}

HWND CKTToolbarSlider::GetHwnd() const
{
    return m_wndSlider.GetSafeHwnd();
}

// ---------------------------------------------------------------- range and position

void CKTToolbarSlider::TakeRange(int minimum, int maximum)
{
    // The fields are set even without a window; OnAttachToParent hands them to the control when it
    // is made.
    m_nMin = minimum;
    m_nMax = maximum;
    if (m_wndSlider.GetSafeHwnd() != nullptr) m_wndSlider.SetRange(minimum, maximum, TRUE);
}

void CKTToolbarSlider::TakePos(int position)
{
    m_nValue = position;
    if (m_wndSlider.GetSafeHwnd() != nullptr) m_wndSlider.SendMessage(TBM_SETPOS, TRUE, position);
}

// Spreads the range to the other sliders of the command by TakeRange, not SetRange: two buttons
// calling each other's SetRange would never end.
void CKTToolbarSlider::SetRange(int minimum, int maximum)
{
    TakeRange(minimum, maximum);
    CObList same;
    CKTToolBar::FindButtonsByCommand(m_nID, same);
    for (POSITION at = same.GetHeadPosition(); at != nullptr;) {
        // The search goes by command, so it may also find buttons of another class; the cast turns
        // those into null.
        auto* other = DYNAMIC_DOWNCAST(CKTToolbarSlider, same.GetNext(at));
        if (other != nullptr && other != this) other->TakeRange(minimum, maximum);
    }
}

// A user's drag arrives here from the control's OnPosChanged. With buttons A and B of one command,
// dragging A to 40 stores 40 in A, moves B to 40 by TakePos, which sends no command, and then
// sends one WM_COMMAND.
void CKTToolbarSlider::SetPos(int position, BOOL notify)
{
    TakePos(position);
    CObList same;
    CKTToolBar::FindButtonsByCommand(m_nID, same);
    for (POSITION at = same.GetHeadPosition(); at != nullptr;) {
        auto* other = DYNAMIC_DOWNCAST(CKTToolbarSlider, same.GetNext(at));
        if (other != nullptr && other != this) other->TakePos(position);
    }
    // The command goes out last, when the sliders already agree, so its handler may read the
    // position from any of them. SendMessage runs that handler before SetPos returns. A button
    // without a window sends nothing.
    if (!notify || m_wndSlider.GetSafeHwnd() == nullptr) return;
    CWnd* owner = m_wndSlider.GetOwner() != nullptr ? m_wndSlider.GetOwner() : m_wndSlider.GetParent();
    if (owner != nullptr) owner->SendMessage(WM_COMMAND, m_nID, 0);
}

// ---------------------------------------------------------------- the control window

void CKTToolbarSlider::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    // A window already on this parent is kept. Another parent gets a new window made from the
    // stored fields, and a null parent leaves the button without one.
    if (m_wndSlider.GetSafeHwnd() != nullptr) {
        if (m_wndSlider.GetParent() == parent) return;
        m_wndSlider.DestroyWindow();
    }
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return;
    if (!m_wndSlider.Create(m_dwStyle, Rect(), parent, m_nID)) return;
    // A disabled window gets no mouse input, so in customize mode a click cannot move the slider.
    // SetStyle keeps to the same rule.
    if (KTToolBarClass::IsCustomizeMode()) m_wndSlider.EnableWindow(FALSE);
    m_wndSlider.SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(m_nMin, m_nMax));
    // Set after the range, because a trackbar limits a position to its current range: with a new
    // control's 0 to 100, a position of 150 would be cut to 100.
    m_wndSlider.SendMessage(TBM_SETPOS, TRUE, m_nValue);
    m_wndSlider.SetOwner(parent->GetTopLevelFrame());
}

// Places the control inside the button's rectangle. A hidden control is skipped, so Show makes it
// visible before calling this.
void CKTToolbarSlider::OnMove()
{
    if (m_wndSlider.GetSafeHwnd() == nullptr || !m_wndSlider.IsWindowVisible() || Rect().IsRectEmpty()) return;
    CRect rect = Rect();
    rect.DeflateRect(kSliderButtonMargin, kSliderButtonMargin);
    // With a label below, the control keeps to the top part. At a height of 27 and a top of 0 it
    // spans 2 to 25, and Paint starts the label at 27 or lower.
    if (m_bText && !m_strText.IsEmpty() && m_bHorz) rect.bottom = rect.top + m_nHeight - 2 * kSliderButtonMargin;
    m_wndSlider.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_wndSlider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CKTToolbarSlider::OnSize(int width)
{
    m_iWidth = width;
    // The rectangle is changed first because OnMove places the control from it.
    CRect rect = Rect();
    rect.right = rect.left + width;
    SetRect(rect);
    OnMove();
}

void CKTToolbarSlider::Show(BOOL show)
{
    if (m_wndSlider.GetSafeHwnd() == nullptr) return;
    if (!show) {
        m_wndSlider.ShowWindow(SW_HIDE);
        return;
    }
    m_wndSlider.ShowWindow(SW_SHOWNOACTIVATE);
    OnMove();
}

void CKTToolbarSlider::SetStyle(UINT style)
{
    CKTToolbarButton::SetStyle(style);
    if (m_wndSlider.GetSafeHwnd() != nullptr)
        m_wndSlider.EnableWindow((style & kDisabled) == 0 && !KTToolBarClass::IsCustomizeMode());
}

BOOL CKTToolbarSlider::OnDpiChanged(int /*previousDpi*/, int /*newDpi*/)
{
    // Scaled afresh from the unscaled default, not from the current height, so repeated changes
    // pile up no rounding errors.
    m_nHeight = ScaledForParent(kDefaultHeight);
    return TRUE;
}

// ---------------------------------------------------------------- size and pictures

SIZE CKTToolbarSlider::CalcSize(CDC* dc, const CSize& /*defaultSize*/, BOOL horizontal)
{
    auto* toolbar = DYNAMIC_DOWNCAST(CKTToolBar, m_pWndParent);
    if (toolbar != nullptr && toolbar->GetSafeHwnd() != nullptr) horizontal = toolbar->IsHorizontal();
    m_bHorz = horizontal;
    const BOOL hasWindow = m_wndSlider.GetSafeHwnd() != nullptr;
    if (!m_bVisible) {
        // The control is a window of its own and would stay on the bar if just the button were
        // left out.
        if (hasWindow) m_wndSlider.ShowWindow(SW_HIDE);
        return SIZE{0, 0};
    }
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    if (hasWindow && !customizing) {
        m_wndSlider.ShowWindow(SW_SHOWNOACTIVATE);
        // ModifyStyle takes the bits to remove, then those to add, so a horizontal bar drops
        // TBS_VERT and a vertical one gains it.
        m_wndSlider.ModifyStyle(horizontal ? TBS_VERT : 0, horizontal ? 0 : TBS_VERT, SWP_FRAMECHANGED);
    }
    // Standing up, the slider swaps its sides and has no label: 150 by 27 becomes 27 wide and 150
    // high.
    if (!horizontal) return SIZE{m_nHeight, m_iWidth};
    m_sizeText = CSize(0, 0);
    if (m_bText && !m_strText.IsEmpty() && dc != nullptr) {
        CRect box(0, 0, m_iWidth, m_nHeight);
        // DT_CALCRECT measures without drawing: the text wraps at the button's width and the box
        // takes its height. A label 13 pixels high makes a 150 by 27 button 150 by 40.
        dc->DrawText(m_strText, box, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = box.Size();
    }
    return SIZE{m_iWidth, m_nHeight + m_sizeText.cy};
}

void CKTToolbarSlider::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
                             BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    // Without a visible control the base draws an ordinary button. Otherwise the control paints
    // itself, and this method adds just the label under a horizontal slider.
    if (m_wndSlider.GetSafeHwnd() == nullptr || !m_wndSlider.IsWindowVisible()) {
        CKTToolbarButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                grayDisabledButtons);
        return;
    }
    if (dc == nullptr || !horizontal || !m_bText || m_strText.IsEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const CSize extra = look->GetButtonExtraBorder();
    CRect area = rect;
    if (m_bExtraSize) area.DeflateRect(extra.cx / 2, extra.cy / 2);
    area.top += m_nHeight + extra.cy / 2;
    // A highlight outranks the other states: 2 for highlighted, 1 for checked or pressed, 0
    // otherwise.
    const int state = highlighted ? 2 : (m_nStyle & (kChecked | kPressed)) != 0 ? 1 : 0;
    const COLORREF previous = dc->SetTextColor(look->GetToolbarButtonTextColor(LookState(customizing), state));
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_strText, area, DT_CENTER | DT_WORDBREAK);
    dc->SetBkMode(mode);
    dc->SetTextColor(previous);
}

// Draws a still slider after the base's text, with no control window involved. In a row from 0 to
// 200 with a text width of 80, unscaled, the box runs from 80 to 200, the inset makes it 85 to
// 195, and the thumb spans 137 to 143.
int CKTToolbarSlider::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    const int textWidth = CKTToolbarButton::PaintInList(dc, rect, selected);
    if (dc == nullptr) return textWidth;
    const HWND parent = WindowOfSlider(m_pWndParent);
    CRect box = rect;
    box.left = std::min(rect.left + textWidth, static_cast<int>(rect.right) - 10);
    const int inset = globalUtils.ScaleIntForWindow(kSliderListInset, parent);
    box.DeflateRect(inset, 0);
    const int channelHeight = globalUtils.ScaleIntForWindow(kSliderListChannel, parent);
    CRect channel(box.left, box.CenterPoint().y - channelHeight / 2, box.right,
                  box.CenterPoint().y - channelHeight / 2 + channelHeight);
    dc->FillRect(channel, &globalData.brBtnFace);
    dc->Draw3dRect(channel, globalData.clrBtnShadow, globalData.clrBtnHilite);
    const int half = globalUtils.ScaleIntForWindow(kSliderListThumbHalf, parent);
    const CRect thumb(box.CenterPoint().x - half, rect.top + 1, box.CenterPoint().x + half, rect.bottom - 1);
    dc->FillSolidRect(thumb, CKTVisualManager::Current()->GetToolbarSliderColor(FALSE));
    dc->Draw3dRect(thumb, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
    return rect.Width();
}

// ---------------------------------------------------------------- tooltip and assistive clients

BOOL CKTToolbarSlider::OnUpdateToolTip(CWnd* bar, int /*index*/, CToolTipCtrl* tooltip, LPCSTR text)
{
    if (m_wndSlider.GetSafeHwnd() == nullptr || bar == nullptr || tooltip == nullptr) return TRUE;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // The control covers the button and takes the mouse itself, so it is added as a tool by its
    // handle, and TTF_SUBCLASS lets the tooltip watch its mouse messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = bar->GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(m_wndSlider.GetSafeHwnd());
    tool.lpszText = const_cast<LPSTR>(text != nullptr ? text : "");
    tooltip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return TRUE;
}

BOOL CKTToolbarSlider::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    CKTToolbarButton::FillAccData(window, data);
    if (m_wndSlider.GetSafeHwnd() == nullptr) return TRUE;
    data.m_strAccValue.Format("%d", m_nValue);
    data.m_strAccDefAction.Empty();
    data.m_nAccRole = kSliderRoleSlider;
    return TRUE;
}

// ---------------------------------------------------------------- archive and copies

void CKTToolbarSlider::SerializeButton(CArchive& archive)
{
    // The base's data comes first in both directions, and the reads below must follow the order of
    // the writes.
    CKTToolbarButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        archive << m_iWidth << static_cast<int>(m_dwStyle) << m_nMin << m_nMax << m_nValue
                << static_cast<int>(m_wndSlider.HasZoomButtons()) << m_wndSlider.GetZoomRepeatInterval()
                << m_wndSlider.GetZoomStep() << static_cast<int>(m_wndSlider.IsFillMode())
                << static_cast<int>(m_wndSlider.GetFillColor()) << m_wndSlider.GetReverseFlags()
                << static_cast<int>(m_wndSlider.m_bClickPositionsThumb);
        return;
    }
    int width = 0, style = 0, minimum = 0, maximum = 0, position = 0;
    int zoom = 0, interval = 0, step = 0, fill = 0, fillColor = 0, reverse = 0, click = 0;
    archive >> width >> style >> minimum >> maximum >> position >> zoom >> interval >> step >> fill >> fillColor >>
        reverse >> click;
    // A damaged width takes the default, as a width of 0 does when the button is made.
    m_iWidth = width > 0 && width <= kMaxArchivedWidth ? width : globalUtils.ScaleIntForWindow(kDefaultWidth, nullptr);
    // A stored 0x88010001 loads as 0x50010011: the mask drops the popup and disabled bits, and the
    // control style puts back visible, child and no ticks.
    m_dwStyle = (static_cast<DWORD>(style) & kArchivedStyleBits) | kControlStyle;
    // A reversed range, or one wider than an int can count (its span would
    // overflow wherever a value is placed on the channel), is damage too.
    const long long span = static_cast<long long>(maximum) - minimum;
    // For example, -2000000000 to 2000000000 spans 4000000000, more than INT_MAX, and falls back
    // to 0 to 100, as 10 to 5 does with its span of -5.
    if (span < 0 || span > INT_MAX) minimum = kDefaultMin, maximum = kDefaultMax;
    // These setters also reach live sliders of the same command, so they take the loaded values
    // too. The range comes before the position, and FALSE keeps loading from sending a command.
    SetRange(minimum, maximum);
    SetPos(position, FALSE);
    m_wndSlider.EnableZoomButtons(zoom, interval, step);
    m_wndSlider.SetFillMode(fill, static_cast<COLORREF>(fillColor));
    m_wndSlider.SetReverseDirection(reverse);
    m_wndSlider.m_bClickPositionsThumb = click;
}

// Copies settings, not the window: the copy gets its own in OnAttachToParent, which applies the
// range and position. The fields are written directly, so other buttons of the command are not
// touched. From a source of another class just the base's part is taken.
void CKTToolbarSlider::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTToolbarSlider, &other);
    if (source == nullptr) return;
    m_iWidth = source->m_iWidth;
    m_dwStyle = source->m_dwStyle;
    m_nMin = source->m_nMin;
    m_nMax = source->m_nMax;
    m_nValue = source->m_nValue;
    const CKTToolbarSliderCtrl& slider = source->m_wndSlider;
    m_wndSlider.EnableZoomButtons(slider.HasZoomButtons(), slider.GetZoomRepeatInterval(), slider.GetZoomStep());
    m_wndSlider.SetFillMode(slider.IsFillMode(), slider.GetFillColor());
    m_wndSlider.SetReverseDirection(slider.GetReverseFlags());
    m_wndSlider.m_bClickPositionsThumb = slider.m_bClickPositionsThumb;
}
