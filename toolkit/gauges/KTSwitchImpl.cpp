/*
 * Keeps the state of an on/off switch and turns clicks, keys and accessibility actions into
 * changes of it. The state takes its new value at once; the animation value then runs from 1 to 0
 * only to tell the drawing how far the thumb lags behind. Each input path changes the state first
 * and reports the click second, because the report is held or sent depending on whether a slide is
 * running by then. m_switchColors is the live colour set, which the theme methods exchange with
 * the list in m_colorStates while they keep the base class's own list in step.
 */
#include "toolkit/gauges/KTSwitchImpl.h"

#include <algorithm>

#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNCREATE(CKTSwitchImpl, CKTStaticGaugeImpl)

namespace {

constexpr LONG kRoleCheckButton = 44;
// Passed to StartAnimation as the transition type of the slide.
constexpr int kSmoothStop = 4;

// The default GUI font at the given DPI (its height is given for 96),
// centred both ways.
CKTTextFormat DefaultLabelFormat(int dpi)
{
    LOGFONT font{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    // The sign of lfHeight survives the scaling: -12 at 144 DPI becomes -18. A DPI of zero or less
    // leaves the stock height.
    if (dpi > 0) font.lfHeight = ::MulDiv(font.lfHeight, dpi, CKTBaseVisualObject::kDefaultDpi);
    CKTTextFormat format(font);
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    return format;
}

CKTStrokeStyle FocusStroke()
{
    CKTStrokeStyle stroke;
    stroke.SetDashStyle(CKTStrokeStyle::kDash);
    return stroke;
}

// A font has one size, so an uneven scale is averaged: 1.0 by 2.0 gives 1.5.
double MeanRatio(const CKTSize& ratio)
{
    return ratio.cx == ratio.cy ? ratio.cx : (ratio.cx + ratio.cy) / 2.0;
}

}  // namespace

// m_nDPI belongs to a base class, so it is already set when the label format is built from it.
CKTSwitchImpl::CKTSwitchImpl()
    : m_labelOn("On"), m_labelOff("Off"), m_textFormat(DefaultLabelFormat(m_nDPI)), m_focusStroke(FocusStroke())
{
    m_bIsInteractive = TRUE;
    m_dwDrawFlags = kDrawDynamic;
    m_colorStates.SetOwner(this);
}

CKTSwitchImpl::~CKTSwitchImpl() = default;

CKTSwitchColors CKTSwitchImpl::MakeColors(BOOL fromLook)
{
    CKTSwitchColors colors;
    if (fromLook) {
        // This mark makes OnChangeVisualManager rebuild the set when the look changes; a set
        // without it is left alone.
        colors.fromVisualManager = 1;
        colors.highlightStyle = 0;
        KTGaugeLook::FillSwitch(colors);
    }
    return colors;
}

// ---- state ----

void CKTSwitchImpl::SetState(BOOL on, BOOL redraw, BOOL animate)
{
    // Reduced to 0 or 1 so that the comparison with m_isOn holds for any non-zero argument.
    on = on != FALSE;
    if (on == m_isOn || m_rect.Width() < 1.0 || !m_bIsEnabled || !m_bIsVisible) animate = FALSE;
    m_isOn = on;
    // A slide still running is ended before a new one starts, since both would use the same
    // animation value.
    if (IsAnimationRunning()) StopAnimation(TRUE);
    if (animate && m_animationTime > 0) {
        SetDirty(TRUE, FALSE);
        // The time is passed in seconds, so 200 ms becomes 0.2. When the slide starts, its steps
        // do the redrawing and the redraw argument is not used; when it cannot start, the code
        // falls through to a plain change.
        if (StartAnimation(1.0, 0.0, m_animationTime / 1000.0, kSmoothStop, nullptr)) return;
    }
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetAnimationTime(int milliseconds)
{
    // A value of 5000 becomes 3000 and -5 becomes 0. The time is read when a slide starts, so one
    // already running keeps its own.
    m_animationTime = std::clamp(milliseconds, 0, kMaxAnimationTime);
}

void CKTSwitchImpl::OnAnimationValueChanged(double, double)
{
    Redraw();
}

void CKTSwitchImpl::OnAnimationFinished()
{
    Redraw();
    if (!m_pendingNotify.pending) return;
    // Cleared before the owner is told, so that a handler which changes the switch again does not
    // find the same click still pending.
    m_pendingNotify.pending = FALSE;
    // The base version is named because this class's NotifyOwner would toggle the switch again.
    CKTStaticGaugeImpl::NotifyOwner(m_pendingNotify.point);
}

// Needs the state change to be done already: a slide started by it holds the click for
// OnAnimationFinished. There is room for one held click, so a later one replaces it.
void CKTSwitchImpl::ReportClick(const CKTPoint& click)
{
    m_pendingNotify.point = click;
    m_pendingNotify.pending = IsAnimationRunning();
    if (!m_pendingNotify.pending) CKTStaticGaugeImpl::NotifyOwner(click);
}

void CKTSwitchImpl::Toggle(const CKTPoint& click)
{
    SetState(!m_isOn, TRUE, TRUE);
    ReportClick(click);
}

void CKTSwitchImpl::NotifyOwner(const CKTPoint& point)
{
    // A switch that is not interactive or is disabled keeps its state, and the click takes the
    // base class's path.
    if (!IsActive()) {
        CKTStaticGaugeImpl::NotifyOwner(point);
        return;
    }
    Toggle(point);
}

BOOL CKTSwitchImpl::OnKeyboardDown(UINT key, UINT repeat, UINT flags)
{
    if (!IsActive()) return CKTStaticGaugeImpl::OnKeyboardDown(key, repeat, flags);
    // A square switch is neither horizontal nor vertical, so only the space bar works on it.
    const BOOL horizontal = m_rect.Width() > m_rect.Height();
    const BOOL vertical = m_rect.Height() > m_rect.Width();
    BOOL wanted = m_isOn;
    if (key == VK_SPACE)
        wanted = !m_isOn;
    else if ((key == VK_LEFT && horizontal) || (key == VK_UP && vertical))
        wanted = FALSE;
    else if ((key == VK_RIGHT && horizontal) || (key == VK_DOWN && vertical))
        wanted = TRUE;
    // An arrow towards the end where the thumb already is counts as unhandled and goes to the base
    // class, as does any other key. On a 50 by 20 switch that is on, the right arrow changes
    // nothing here.
    if (wanted == m_isOn) return CKTStaticGaugeImpl::OnKeyboardDown(key, repeat, flags);
    // A key has no pointer position, so (-1, -1) is reported in its place.
    Toggle(CKTPoint(-1.0, -1.0));
    return TRUE;
}

// ---- sizes, scale and look ----

CKTSize CKTSwitchImpl::GetDefaultSize()
{
    // With labels the size follows the larger text in each direction, so toggling does not alter
    // it: texts of 20 by 12 and 24 by 12 give 36 by 15. Without a graphics manager nothing can be
    // measured and the size is empty.
    if (!m_drawLabels) return CKTSize(50.0, 20.0);
    CKTGraphicsManager* gm = KTGetVisualQueries().GetHostGraphicsManager(GetOwnerHwnd());
    if (gm == nullptr) return CKTSize();
    const CKTSize on = gm->GetTextSize(m_labelOn, m_textFormat);
    const CKTSize off = gm->GetTextSize(m_labelOff, m_textFormat);
    return CKTSize(1.5 * std::max(on.cx, off.cx), 1.25 * std::max(on.cy, off.cy));
}

void CKTSwitchImpl::ScaleTextFormat(double factor)
{
    if (factor > 0.0 && factor != 1.0) m_textFormat.ApplyScale(factor, FALSE);
}

void CKTSwitchImpl::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTStaticGaugeImpl::OnScaleRatioChanged(oldRatio);
    m_textFormat.ApplyScale(MeanRatio(m_sizeScaleRatio), TRUE);
    Redraw();
}

void CKTSwitchImpl::OnDpiChanged(UINT dpi)
{
    // Saved before the base class handles the change, because the font is scaled by new over old:
    // 96 to 144 gives 1.5. The check below also keeps a zero from being divided by.
    const int old = m_nDPI;
    CKTStaticGaugeImpl::OnDpiChanged(dpi);
    if (old > 0) ScaleTextFormat(static_cast<double>(dpi) / old);
    Redraw();
}

void CKTSwitchImpl::OnChangeVisualManager()
{
    if (m_switchColors.fromVisualManager == 0) return;
    m_switchColors = MakeColors(TRUE);
    Redraw();
}

// ---- options ----

void CKTSwitchImpl::SetSwitchColors(const CKTSwitchColors& colors, BOOL redraw)
{
    // Replaces the live set only; the list of states receives it when Store next runs.
    m_switchColors = colors;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetStyle(int style, BOOL redraw)
{
    if (style < 0 || style >= kStyleCount) return;
    m_styleKind = style;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetDrawLabels(BOOL on, BOOL redraw)
{
    m_drawLabels = on;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetDrawFocus(BOOL on, BOOL redraw)
{
    m_drawFocus = on;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetLabels(LPCSTR off, LPCSTR on, BOOL redraw)
{
    // A null label becomes an empty text. The "off" label comes first in the arguments, as in
    // SetTrackImages and SetHideThumb.
    m_labelOff = off != nullptr ? off : "";
    m_labelOn = on != nullptr ? on : "";
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetTextFormat(const CKTTextFormat& format, BOOL redraw)
{
    m_textFormat = format;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetTrackImages(const CKTImage& off, const CKTImage& on, BOOL redraw)
{
    m_offImage = off;
    m_onImage = on;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetThumbImage(const CKTImage& image, BOOL redraw)
{
    m_thumbImage = image;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetStretchImages(BOOL on, BOOL redraw)
{
    m_stretchImages = on;
    SetDirty(TRUE, redraw);
}

void CKTSwitchImpl::SetHideThumb(BOOL whenOff, BOOL whenOn, BOOL redraw)
{
    m_hideThumbOff = whenOff;
    m_hideThumbOn = whenOn;
    SetDirty(TRUE, redraw);
}

// ---- colour states: one switch colour set per state of the base ----

BOOL CKTSwitchImpl::GetStateColors(int state, CKTSwitchColors& colors) const
{
    if (!m_colorStates.IsValid(state)) return FALSE;
    colors = m_colorStates.GetAt(state);
    return TRUE;
}

BOOL CKTSwitchImpl::SelectColorTheme(int index, BOOL redraw)
{
    if (!m_colorStates.IsValid(index)) return FALSE;
    // The live set goes back to the list before Select overwrites m_switchColors, so changes made
    // to it since the last selection are kept.
    m_colorStates.Store(m_switchColors);
    m_colorStates.Select(index, m_switchColors);
    // The base class is told not to redraw, as its colours change before this class has marked
    // itself dirty; the caller's choice is applied once, below.
    CKTStaticGaugeImpl::SelectColorTheme(index, FALSE);
    m_nColorTheme = index;
    SetDirty(TRUE, redraw);
    return TRUE;
}

int CKTSwitchImpl::AddColorTheme(int baseTheme)
{
    // Both lists grow together so that an index means the same state in each.
    CKTStaticGaugeImpl::AddColorTheme(baseTheme);
    return m_colorStates.Add(baseTheme, m_switchColors);
}

BOOL CKTSwitchImpl::RemoveColorTheme(int index)
{
    // This list decides: if it refuses the index, the base class's list is not touched and the two
    // stay equally long.
    if (!m_colorStates.Remove(index)) return FALSE;
    CKTStaticGaugeImpl::RemoveColorTheme(index);
    // Removal can shift the current state, so the index is read back from the list.
    m_nColorTheme = m_colorStates.GetCurrent();
    return TRUE;
}

void CKTSwitchImpl::UpdateColorTheme()
{
    CKTStaticGaugeImpl::UpdateColorTheme();
    m_colorStates.Store(m_switchColors);
}

void CKTSwitchImpl::SetColorThemeCount(int count)
{
    if (count <= 0 || count == m_colorStates.GetCount()) return;
    CKTStaticGaugeImpl::SetColorThemeCount(count);
    m_colorStates.SetCount(count, m_switchColors);
}

// ---- copy ----

void CKTSwitchImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTStaticGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTSwitchImpl*>(&source);
    // A source of another kind has only its base part copied. The held click is not taken over, so
    // a copy does not report a click made on the source.
    if (other == nullptr || other == this) return;
    m_switchColors = other->m_switchColors;
    m_isOn = other->m_isOn;
    m_styleKind = other->m_styleKind;
    m_drawLabels = other->m_drawLabels;
    m_drawFocus = other->m_drawFocus;
    m_labelOn = other->m_labelOn;
    m_labelOff = other->m_labelOff;
    m_textFormat = other->m_textFormat;
    m_onImage = other->m_onImage;
    m_offImage = other->m_offImage;
    m_thumbImage = other->m_thumbImage;
    m_stretchImages = other->m_stretchImages;
    m_hideThumbOn = other->m_hideThumbOn;
    m_hideThumbOff = other->m_hideThumbOff;
    m_animationTime = other->m_animationTime;
    m_colorStates.CopyFrom(other->m_colorStates);
}

// ---- accessibility ----

HRESULT CKTSwitchImpl::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    // The switch has no child elements and answers for itself alone. The output is cleared first,
    // so the caller finds null on this path too.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    return KTAccessibleText(m_isOn ? m_labelOn : m_labelOff, value);
}

HRESULT CKTSwitchImpl::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    role->vt = VT_I4;
    role->lVal = kRoleCheckButton;
    return S_OK;
}

HRESULT CKTSwitchImpl::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    LONG bits = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (m_isOn) bits |= STATE_SYSTEM_CHECKED;
    // Focus belongs to the host window, so the switch reports itself focused and selected whenever
    // its host has focus.
    if (HostHasFocus()) bits |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
}

HRESULT CKTSwitchImpl::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    return KTAccessibleText("Toggle", action);
}

HRESULT CKTSwitchImpl::accDoDefaultAction(VARIANT child)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    if (!IsActive()) return S_OK;
    // Switches without a slide, so the click is reported before this call returns.
    SetState(!m_isOn, TRUE, FALSE);
    ReportClick(CKTPoint(-1.0, -1.0));
    return S_OK;
}

BOOL CKTSwitchImpl::HostHasFocus() const
{
    const HWND owner = GetOwnerHwnd();
    return owner != nullptr && KTGetVisualQueries().HostHasFocus(owner);
}
