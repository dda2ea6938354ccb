/*
 * Turns a circular gauge into a progress ring. Level bar 0 on a closed scale holds the progress,
 * and two text sub-gauges inside the ring show the value and the caption. Colour changes pass
 * through ApplyColors, which creates the bar and texts on its first run and updates them
 * afterwards. SetProgressValue clamps a value, then sets text and bar. In marquee style the bar
 * stays full and the motion comes either from a periodic timer on pointer 0 or from a set of
 * separately animated dots.
 */
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/description/KTVisualTags.h"

IMPLEMENT_DYNCREATE(CKTCircularProgressIndicatorImpl, CKTCircularGaugeImpl)

namespace {

constexpr LONG kRoleProgressBar = 48;
constexpr int kThemeDimGray = 1;
constexpr int kThemeLook = 5;
constexpr UINT kKeySpace = 32;
constexpr UINT kKeyEnter = 13;
constexpr double kMaxMarqueeDots = 256.0;

// Divisors of the smaller side giving the automatic bar width by style.
double AutomaticDivisor(int shape, BOOL small)
{
    switch (shape) {
    case CKTCircularProgressIndicatorOptions::kArc:
    case CKTCircularProgressIndicatorOptions::kGradientRing: return 30.0;
    case CKTCircularProgressIndicatorOptions::kDots: return small ? 5.0 : 15.0;
    case CKTCircularProgressIndicatorOptions::kLines:
    case CKTCircularProgressIndicatorOptions::kSegments: return small ? 5.0 : 10.0;
    case CKTCircularProgressIndicatorOptions::kAnimatedDots: return small ? 6.0 : 16.0;
    default: return 15.0;
    }
}

// The bar width option as a length: negative and non-finite widths are 0 (automatic).
double BarWidthOption(double width)
{
    return std::isfinite(width) ? std::max(width, 0.0) : 0.0;
}

// Whether a picture holds a conversion ("%%" is a plain percent sign).
BOOL HasConversion(const CString& picture)
{
    for (int i = 0; i < picture.GetLength(); ++i) {
        if (picture[i] != '%') continue;
        // Skips both signs of a pair, so "%%d" holds no conversion while "%%%d" does. A single
        // sign at the very end counts as a conversion.
        if (i + 1 < picture.GetLength() && picture[i + 1] == '%') {
            ++i;
            continue;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL UsesDots(int shape)
{
    return shape == CKTCircularProgressIndicatorOptions::kAnimatedDots;
}

// A text indicator's format at a font size.
void SetFontSize(CKTTextGaugeImpl* text, double size)
{
    CKTTextFormat format = text->GetTextFormat();
    format.SetFontSize(static_cast<float>(size));
    text->SetTextFormat(format);
}

}  // namespace

// Strips the gauge down to a bare ring, then sets range and colours. The colour theme call creates
// level bar 0 and the two texts by way of ApplyColors, so code that needs them must come after it.
CKTCircularProgressIndicatorImpl::CKTCircularProgressIndicatorImpl()
{
    m_states.SetOwner(this);
    m_nFrameSize = 0;
    SetCapSize(0.0);
    // Without a label format and with both tick sizes 0, DrawScale finds no marks or labels to
    // draw.
    if (CKTGaugeScaleObject* scale = CKTGaugeImpl::GetScale(0)) scale->m_strLabelFormat.Empty();
    SetTickMarkSize(0.0, TRUE, 0);
    SetTickMarkSize(0.0, FALSE, 0);
    SetRange(0.0, 100.0);
    SetColorTheme(kThemeLook);
}

CKTCircularProgressIndicatorImpl::~CKTCircularProgressIndicatorImpl()
{
    // The dots were started with a pointer to this object, so they are stopped while it is still
    // whole.
    StopMarqueeMechanisms();
}

// ---- colours ----

void CKTCircularProgressIndicatorImpl::SetColorTheme(int theme)
{
    m_Colors.m_brFill = CKTBrush();
    CKTCircularGaugeColors& gauge = GetColors();
    gauge.LoadStyle(theme);
    if (theme == kThemeDimGray) {
        gauge.m_brText = CKTBrush(CKTColor(105.0 / 255.0, 105.0 / 255.0, 105.0 / 255.0));
        gauge.m_brPointerOutline = gauge.m_brText;
    }
    Colors colors;
    colors.m_brFill = gauge.m_brFill;
    colors.m_brFrameOutline = gauge.m_brFrameOutline;
    colors.m_brValue = gauge.m_brPointerOutline;
    colors.m_brProgressFill = gauge.m_brPointerOutline;
    colors.m_brLabel = gauge.m_brText;
    ApplyColors(colors);
}

void CKTCircularProgressIndicatorImpl::OnChangeVisualManager()
{
    // A changed look matters just to an indicator that follows the visual manager and has no entry
    // of its own state list selected; otherwise the reload would overwrite those colours.
    if (!GetColors().IsVisualManagerTheme() || m_states.IsValid(m_states.GetCurrent())) return;
    SetColorTheme(kThemeLook);  // redraws
}

// Takes over a full set of colours and passes them to the bar, the texts and the gauge. It can run
// repeatedly: the parts are created once and recoloured on later calls.
void CKTCircularProgressIndicatorImpl::ApplyColors(const Colors& colors)
{
    m_Colors = colors;
    m_brFocus = m_Colors.m_brProgressFill;
    m_brPressed = m_Colors.m_brFill;
    // The pressed face is derived from the normal one: a dark fill gets lighter and a light fill
    // darker, so the change shows on both. An empty fill has nothing to shade and takes a fixed
    // grey.
    if (m_brPressed.IsEmpty())
        m_brPressed = CKTBrush(CKTColor(211.0 / 255.0, 211.0 / 255.0, 211.0 / 255.0), 0.5);
    else if (m_brPressed.GetColor().IsDark())
        m_brPressed.MakeLighter(0.1);
    else
        m_brPressed.MakeDarker(0.05);
    if (GetLevelBarsCount() == 0) {
        AddLevelBar(CKTBrush(), CKTBrush(), m_Colors.m_brProgressFill, 0, BarWidthOption(m_Options.m_dblProgressWidth),
                    0.0);
    } else if (!m_Colors.m_brProgressFill.IsEmpty()) {
        // An empty progress brush leaves the bar in its previous colour.
        GetLevelBar(0)->m_brValue = m_Colors.m_brProgressFill;
    }
    // Value and caption texts are created together below, so a value text that is not null implies
    // a caption text. LayoutTexts relies on the same rule.
    if (m_pValueText != nullptr) {
        m_pValueText->SetTextBrush(m_Colors.m_brValue);
        ApplyLabel();
        m_pCaptionText->SetTextBrush(m_Colors.m_brLabel);
    } else {
        m_pValueText = new CKTTextGaugeImpl(FormatValue(0.0), m_Colors.m_brValue);
        CKTTextFormat format = m_pValueText->GetTextFormat();
        format.SetTextAlignment(CKTTextFormat::kCentreText);
        format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
        format.SetFontWeight(200);
        m_pValueText->SetTextFormat(format);
        ApplyLabel();
        AddSubGauge(m_pValueText, kSubCentre, CKTSize());
        m_pCaptionText = new CKTTextGaugeImpl(m_strCaption, m_Colors.m_brLabel);
        CKTTextFormat caption = m_pCaptionText->GetTextFormat();
        caption.SetTextAlignment(CKTTextFormat::kCentreText);
        caption.SetWordWrap(TRUE);
        caption.SetFontWeight(200);
        m_pCaptionText->SetTextFormat(caption);
        AddSubGauge(m_pCaptionText, kSubCentre, CKTSize());
    }
    CKTCircularGaugeColors& gauge = GetColors();
    gauge.m_brFill = m_Colors.m_brFill;
    gauge.m_brFrameOutline = m_Colors.m_brFrameOutline;
    // With its theme brushes empty, DrawPointer leaves out a gauge pointer that has none of its
    // own, while pointer 0 remains available as the marquee's timer.
    gauge.m_brPointerFill = CKTBrush();
    gauge.m_brPointerOutline = CKTBrush();
    SetDirty(TRUE, TRUE);
}

void CKTCircularProgressIndicatorImpl::ApplyLabel()
{
    if (m_pValueText == nullptr) return;
    m_pValueText->SetLabel(m_Options.m_strLabel, m_Options.m_dblLabelSizeRatio, m_Options.m_bLabelOnBaseline,
                           m_Colors.m_brTrailingSign);
}

// ---- options ----

void CKTCircularProgressIndicatorImpl::SetOptions(const Options& options)
{
    if (options == m_Options) return;
    const BOOL running = m_bMarqueeRunning;
    const double speed = m_dblMarqueeSpeed;
    if (running) {
        // Both mechanisms stop, whatever the old style started.
        StopMarqueeMechanisms();
        // Must be cleared, or the restart further down would see no change of state and return
        // without starting anything.
        m_bMarqueeRunning = FALSE;
    }
    const BOOL texts = options.m_strValueFormat != m_Options.m_strValueFormat ||
                       options.m_strLabel != m_Options.m_strLabel ||
                       options.m_dblLabelSizeRatio != m_Options.m_dblLabelSizeRatio ||
                       options.m_bLabelOnBaseline != m_Options.m_bLabelOnBaseline;
    double start = 0.0;
    double finish = 100.0;
    GetRange(start, finish);
    m_Options = options;
    SetRange(start, finish);
    // A marquee shows a full bar, other styles an empty one. This comes before the text update,
    // which formats the value held by the bar.
    if (GetLevelBarsCount() > 0) SetLevelBarValue(m_Options.m_bMarqueeStyle ? finish : start, 0, 0, FALSE);
    if (texts) UpdateValueText(), ApplyLabel();
    // A marquee that ran goes on with the new style's mechanism.
    if (running && m_Options.m_bMarqueeStyle) SetMarqueeRunning(TRUE, speed);
    UpdateBarWidth(m_rect);
    SetDirty(TRUE, TRUE);
}

void CKTCircularProgressIndicatorImpl::SetCaption(LPCSTR text)
{
    // A null text counts as an empty caption.
    const CString caption(text != nullptr ? text : "");
    if (caption == m_strCaption) return;
    m_strCaption = caption;
    if (m_pCaptionText != nullptr) m_pCaptionText->SetText(m_strCaption, CKTColor());
    SetDirty(TRUE, TRUE);
}

// ---- value ----

void CKTCircularProgressIndicatorImpl::GetRange(double& start, double& finish) const
{
    start = 0.0;
    finish = 100.0;
    if (GetScalesCount() == 0) return;
    start = GetScaleStart(0);
    finish = GetScaleFinish(0);
}

// Scale 0 is set up as a closed circle and other scales go straight to the base. The flag marks
// the nested call, which without it would come back here endlessly.
void CKTCircularProgressIndicatorImpl::SetRange(double start, double finish, int scale)
{
    // The closed scale sets its range through here: that call is the base's.
    if (scale != 0 || m_bClosingRange) {
        CKTCircularGaugeImpl::SetRange(start, finish, scale);
        return;
    }
    m_bClosingRange = TRUE;
    SetClosedScale(start, finish, 90.0);
    m_bClosingRange = FALSE;
    SetDirty(TRUE, TRUE);
}

// The bar is the one place where the progress is kept; without a bar the progress is 0.
double CKTCircularProgressIndicatorImpl::GetProgressValue() const
{
    const CKTGaugeLevelBarObject* bar = GetLevelBar(0);
    return bar != nullptr ? bar->m_dblValue : 0.0;
}

// Formats the distance from the start as a percentage of the range, not the value itself: on 0 to
// 200 a value of 50 with "%.0f%%" gives "25%". On a range from 100 down to 0, a value of 75 gives
// 25 as well.
CString CKTCircularProgressIndicatorImpl::FormatValue(double value) const
{
    const CString& format = m_Options.m_strValueFormat;
    // A picture of one character or none is shown as it stands. This also guarantees the two
    // characters that the test of the ending reads.
    if (format.GetLength() <= 1) return format;
    double start = 0.0;
    double finish = 100.0;
    GetRange(start, finish);
    const double range = std::fabs(finish - start);
    const double percent = range == 0.0 ? 0.0 : std::fabs(value - start) * 100.0 / range;
    CString picture = format;
    const int n = picture.GetLength();
    // A single percent sign at the end would start an unfinished conversion, so it is dropped:
    // "%.0f%" becomes "%.0f". A doubled sign stays and prints as one.
    if (picture[n - 1] == '%' && picture[n - 2] != '%') picture = picture.Left(n - 1);
    // The caller's picture takes the one number or none; any other
    // would be given the wrong arguments, and shows nothing.
    if (!IsSafeNumberFormat(picture) && HasConversion(picture)) return CString();
    CString text;
    // A picture without a conversion, such as "100%%", ignores the argument.
    text.Format(picture, percent);
    return text;
}

void CKTCircularProgressIndicatorImpl::UpdateValueText()
{
    if (m_pValueText == nullptr || m_Options.m_strValueFormat.IsEmpty()) return;
    m_pValueText->SetText(FormatValue(GetProgressValue()), CKTColor());
}

// Returns the value before the change, or 0 in marquee style, where the call has no effect.
double CKTCircularProgressIndicatorImpl::SetProgressValue(double value, UINT animationTime)
{
    if (m_Options.m_bMarqueeStyle) return 0.0;
    const double previous = GetProgressValue();
    if (std::isnan(value)) return previous;  // no value: nothing changes
    double start = 0.0;
    double finish = 100.0;
    GetRange(start, finish);
    // The bounds are sorted first because a range may run downwards and clamp needs the lower one
    // in front. On 0 to 100, 150 becomes 100.
    const double clamped = std::clamp(value, std::min(start, finish), std::max(start, finish));
    // The text is given the target value directly instead of reading it back from a bar that may
    // be animated towards it.
    if (m_pValueText != nullptr && !m_Options.m_strValueFormat.IsEmpty())
        m_pValueText->SetText(FormatValue(clamped), CKTColor());
    SetLevelBarValue(clamped, 0, animationTime, TRUE);
    RaiseValueChanged();
    return previous;
}

double CKTCircularProgressIndicatorImpl::SetStep(double step)
{
    const double old = m_dblStep;
    m_dblStep = step;
    return old;
}

// A stored step of 0 means automatic when the caller asks for that: one unit in the direction of
// the range, and -1 when start and finish are equal.
double CKTCircularProgressIndicatorImpl::GetStep(BOOL automatic) const
{
    if (!automatic || m_dblStep != 0.0) return m_dblStep;
    double start = 0.0;
    double finish = 100.0;
    GetRange(start, finish);
    return start < finish ? 1.0 : -1.0;
}

// ---- layout ----

void CKTCircularProgressIndicatorImpl::SetRect(const CKTRect& rect, BOOL redraw)
{
    CKTCircularGaugeImpl::SetRect(rect, redraw);
    UpdateBarWidth(rect);
}

// Works out the bar width from the smaller side of the rectangle and decides whether the indicator
// counts as small. LayoutTexts and the marquee timer read that flag later, so it has to follow
// each change of size.
void CKTCircularProgressIndicatorImpl::UpdateBarWidth(const CKTRect& rect)
{
    const double a = std::min(rect.Width(), rect.Height());
    const HWND owner = GetOwnerHwnd();
    // Set before the automatic width, whose divisor depends on it. A rectangle without a positive
    // side does not count as small.
    m_bIsSmall = a > 0.0 && a < globalUtils.ScaleDoubleForWindow(kSmallSide, owner);
    CKTGaugeLevelBarObject* bar = GetLevelBar(0);
    if (bar == nullptr) return;
    double w = BarWidthOption(m_Options.m_dblProgressWidth);
    // Widths between 0 and 1 are fractions of a quarter of the side: 0.5 on a side of 200 gives
    // 25. From 1 upwards the width is a length.
    if (w > 0.0 && w < 1.0) w *= a * 0.25;
    if (w == 0.0)
        w = std::max(globalUtils.ScaleDoubleForWindow(2.0, owner), a / AutomaticDivisor(m_Options.m_nShape, m_bIsSmall));
    bar->SetWidth(w);
}

double CKTCircularProgressIndicatorImpl::GetBarWidth() const
{
    const CKTGaugeLevelBarObject* bar = GetLevelBar(0);
    return bar != nullptr ? bar->GetWidth() : 0.0;
}

BOOL CKTCircularProgressIndicatorImpl::RecalcLayout(CKTGraphicsManager*)
{
    LayoutTexts();
    return FALSE;
}

// The square inside the bar holds the value text (raised by a third of the
// side when a caption follows) and the caption. A square with no positive
// side shows neither: its font size would come out negative.
void CKTCircularProgressIndicatorImpl::LayoutTexts()
{
    if (m_pValueText == nullptr) return;
    CKTRect r = m_rect;
    r.Offset(m_ptScrollOffset.x, m_ptScrollOffset.y);
    // The texts keep two units clear of the bar. A 200 by 200 rectangle with a bar of 13 leaves a
    // square of side 200 - 2 * 15 = 170.
    const double g = GetLevelBarsCount() > 0 ? GetBarWidth() + 2.0 : 0.0;
    r.Inflate(-g, -g);
    const double s = std::min(r.Width(), r.Height());
    const CKTPoint c = r.CenterPoint();
    const CKTRect square(c.x - s / 2.0, c.x + s / 2.0, c.y - s / 2.0, c.y + s / 2.0);
    const BOOL room = s > 0.0;
    const BOOL valueShown = room && !m_Options.m_bMarqueeStyle && !m_Options.m_strValueFormat.IsEmpty() && !m_bIsSmall;
    const BOOL captionShown = room && !m_strCaption.IsEmpty() && !m_bIsSmall;
    m_pValueText->SetVisible(valueShown);
    m_pCaptionText->SetVisible(captionShown);
    if (valueShown) {
        CKTRect rect = square;
        // With side 170 and a caption, the value gets the upper 113.3 and a font size of 45.3.
        // Testing the caption string is enough, as a shown value already means there is room for
        // both.
        if (!m_strCaption.IsEmpty()) rect.bottom -= s / 3.0;
        m_pValueText->SetRect(rect, FALSE);
        SetFontSize(m_pValueText, 0.4 * rect.Height());
    }
    if (captionShown) {
        CKTTextFormat format = m_pCaptionText->GetTextFormat();
        // Below a value the caption takes the middle half of the bottom third and starts at its
        // top; alone it is centred in the whole square.
        if (valueShown) {
            m_pCaptionText->SetRect(CKTRect(c.x - s / 4.0, c.x + s / 4.0, square.bottom - s / 3.0, square.bottom), FALSE);
            format.SetParagraphAlignment(CKTTextFormat::kTop);
        } else {
            m_pCaptionText->SetRect(square, FALSE);
            format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
        }
        format.SetFontSize(static_cast<float>(0.1 * s));
        m_pCaptionText->SetTextFormat(format);
    }
}

// ---- visual states: the indicator's own colour list ----

BOOL CKTCircularProgressIndicatorImpl::SelectColorTheme(int index, BOOL redraw)
{
    // Select works on a copy, so a refused index leaves the live colours untouched.
    Colors live = m_Colors;
    if (!m_states.Select(index, live)) return FALSE;
    ApplyColors(live);
    if (redraw) Redraw();
    return TRUE;
}

int CKTCircularProgressIndicatorImpl::AddColorTheme(int baseTheme)
{
    // A negative base theme is taken as 0.
    return m_states.Add(std::max(baseTheme, 0), m_Colors);
}

BOOL CKTCircularProgressIndicatorImpl::RemoveColorTheme(int index)
{
    return m_states.Remove(index);
}

void CKTCircularProgressIndicatorImpl::UpdateColorTheme()
{
    m_states.Store(m_Colors);
}

void CKTCircularProgressIndicatorImpl::SetColorThemeCount(int count)
{
    m_states.SetCount(count, m_Colors);
}

// Copies options, caption and colours after the base data. The marquee's running flag and its dots
// are not taken over here.
void CKTCircularProgressIndicatorImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTCircularGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTCircularProgressIndicatorImpl*>(&source);
    if (other == nullptr || other == this) return;
    m_strCaption = other->m_strCaption;
    m_Options = other->m_Options;
    m_brFocus = other->m_brFocus;
    m_brPressed = other->m_brPressed;
    m_bIsSmall = other->m_bIsSmall;
    m_dblStep = other->m_dblStep;
    if (m_pCaptionText != nullptr) m_pCaptionText->SetText(m_strCaption, CKTColor());
    // Comes after the options, which it reads for the label and for a newly created bar. It also
    // derives the focus and pressed brushes again.
    ApplyColors(other->m_Colors);
    m_states.CopyFrom(other->m_states);
}

// ---- interaction ----

BOOL CKTCircularProgressIndicatorImpl::InsideDisc(const CKTPoint& point) const
{
    CKTRect rect = m_rect;
    rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    const CKTPoint c = rect.CenterPoint();
    return std::hypot(point.x - c.x, point.y - c.y) <= std::min(rect.Width(), rect.Height()) / 2.0;
}

BOOL CKTCircularProgressIndicatorImpl::OnMouseDown(int button, const CKTPoint& point)
{
    // While a press is being held, further buttons are swallowed and do not reach the gauge.
    if (m_bPressed) return TRUE;
    if (IsInteractiveGauge() && button == 0 && InsideDisc(point)) {
        m_bPressed = TRUE;
        SetDirty(TRUE, TRUE);
        return TRUE;
    }
    return CKTCircularGaugeImpl::OnMouseDown(button, point);
}

// Completes a click. Releasing another button keeps the press alive, and releasing outside the
// disc ends it without telling the owner.
void CKTCircularProgressIndicatorImpl::OnMouseUp(int button, const CKTPoint& point)
{
    if (!IsInteractiveGauge() || !m_bPressed) {
        CKTCircularGaugeImpl::OnMouseUp(button, point);
        return;
    }
    if (button != 0) return;
    // Cleared before NotifyOwner, so that the owner's handler already finds the indicator
    // released.
    m_bPressed = FALSE;
    SetDirty(TRUE, TRUE);
    if (InsideDisc(point)) NotifyOwner(point);
}

void CKTCircularProgressIndicatorImpl::OnCancelMode()
{
    if (!m_bPressed) {
        CKTCircularGaugeImpl::OnCancelMode();
        return;
    }
    // A cancelled press ends without notifying the owner.
    m_bPressed = FALSE;
    SetDirty(TRUE, TRUE);
}

BOOL CKTCircularProgressIndicatorImpl::OnKeyboardDown(UINT key, UINT repeat, UINT flags)
{
    if (key == kKeySpace || key == kKeyEnter) {
        // A key has no mouse position, so the owner receives (-1, -1) in its place.
        NotifyOwner(CKTPoint(-1, -1));
        return TRUE;
    }
    return CKTCircularGaugeImpl::OnKeyboardDown(key, repeat, flags);
}

BOOL CKTCircularProgressIndicatorImpl::HasFocusRing() const
{
    const HWND owner = GetOwnerHwnd();
    CKTVisualQueries& queries = KTGetVisualQueries();
    // Focus counts just when the owner window is a progress indicator host; a focused window of
    // another kind shows no ring.
    return owner != nullptr && queries.GetVisualHostKind(owner) == kProgressIndicatorHost &&
           queries.HostHasFocus(owner);
}

// ---- accessibility ----

HRESULT CKTCircularProgressIndicatorImpl::get_accValue(VARIANT child, BSTR* value)
{
    // Child elements are left to the gauge; the indicator answers for itself alone.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CKTCircularGaugeImpl::get_accValue(child, value);
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    CString text;
    // A marquee has no progress to report, so its caption is read out. Without a value format the
    // raw value is given in range units: 50 on 0 to 200 reads 50.000000, where a format would have
    // shown 25.
    if (m_Options.m_bMarqueeStyle)
        text = m_strCaption;
    else if (!m_Options.m_strValueFormat.IsEmpty())
        text = FormatValue(GetProgressValue());
    else
        text.Format("%f", GetProgressValue());
    return KTAccessibleText(text, value);
}

HRESULT CKTCircularProgressIndicatorImpl::get_accRole(VARIANT child, VARIANT* role)
{
    // The base validates and fills the result first; the role is then replaced for the indicator
    // itself.
    const HRESULT result = CKTCircularGaugeImpl::get_accRole(child, role);
    if (SUCCEEDED(result) && role != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = kRoleProgressBar;
    }
    return result;
}

HRESULT CKTCircularProgressIndicatorImpl::get_accState(VARIANT child, VARIANT* state)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    if (state == nullptr) return E_INVALIDARG;
    state->vt = VT_I4;
    // An indicator that takes no input reports read-only and none of the focus or pressed bits.
    if (!IsInteractiveGauge()) {
        state->lVal = STATE_SYSTEM_READONLY;
        return S_OK;
    }
    LONG bits = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (m_bPressed) bits |= STATE_SYSTEM_PRESSED;
    if (HasFocusRing()) bits |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    state->lVal = bits;
    return S_OK;
}

// ---- marquee ----

const CKTCircularProgressMarqueeObject* CKTCircularProgressIndicatorImpl::GetMarqueeObject(int index) const
{
    return index >= 0 && index < GetMarqueeObjectCount() ? m_arMarqueeObjects[index].get() : nullptr;
}

// Stops the timer and the dots alike without asking which one the current style uses, so it also
// works while the style is changing.
void CKTCircularProgressIndicatorImpl::StopMarqueeMechanisms()
{
    if (CKTGaugeDataObject* data = GetPointer(0))
        if (data->IsAnimationRunning()) data->StopAnimation(TRUE);
    for (auto& dot : m_arMarqueeObjects) dot->StopAnimation(FALSE);
}

// Starts one of two drives: the dots style animates separate objects, and other shapes step
// m_dblMarqueePos with a timer on pointer 0.
void CKTCircularProgressIndicatorImpl::StartMarqueeMechanism(double speed)
{
    // A speed that makes no finite period runs at the default one.
    if (!std::isfinite(100.0 * speed)) speed = 0.0;
    if (!UsesDots(m_Options.m_nShape)) {
        double interval = m_bIsSmall ? 0.01 : 0.03;
        // A higher speed shortens the tick: 0.5 gives 0.05. The clamp keeps the interval above 0
        // even for speeds of 1 and more.
        if (speed > 0.0) interval = (1.0 - std::clamp(speed, 0.001, 0.9999)) * 0.1;
        if (CKTGaugeDataObject* data = GetPointer(0)) data->StartPeriodicTimer(interval);
        return;
    }
    // One dot per 20 units of width, at least 4; a few hundred at most, each
    // dot being an animation with a timer of its own.
    const int n = static_cast<int>(std::clamp(std::trunc(m_rect.Width() / 20.0), 4.0, kMaxMarqueeDots));
    // Dots that exist are reused; the loop creates those the resize added as null.
    m_arMarqueeObjects.resize(static_cast<std::size_t>(n));
    for (auto& dot : m_arMarqueeObjects)
        if (dot == nullptr) dot = std::make_unique<CKTCircularProgressMarqueeObject>();
    // The default period is 1.5; a speed of 0.02 gives 2.
    m_dblMarqueePeriod = speed <= 0.0 ? 1.5 : 100.0 * speed;
    RestartMarqueeObjects();
}

void CKTCircularProgressIndicatorImpl::SetMarqueeRunning(BOOL run, double speed)
{
    // Does nothing outside marquee style or when the state would not change. Both sides are
    // reduced to true or false, because a BOOL may hold other non-zero values.
    if (!m_Options.m_bMarqueeStyle || (run != FALSE) == (m_bMarqueeRunning != FALSE)) return;
    // Set before the start, since RestartMarqueeObjects checks this flag to decide between
    // starting and stopping the dots.
    m_bMarqueeRunning = run;
    m_dblMarqueeSpeed = speed;
    m_dblMarqueePos = 0.0;
    if (run)
        StartMarqueeMechanism(speed);
    else
        StopMarqueeMechanisms();
    SetDirty(TRUE, TRUE);
}

void CKTCircularProgressIndicatorImpl::OnStopAnimations()
{
    if (m_bMarqueeRunning) StopMarquee();
}

// Begins a new round: the finish count returns to 0 and each dot starts with its own index and the
// common period. When the marquee is no longer running, the dots are stopped instead.
void CKTCircularProgressIndicatorImpl::RestartMarqueeObjects()
{
    m_nMarqueeFinished = 0;
    for (int i = 0; i < GetMarqueeObjectCount(); ++i) {
        if (m_bMarqueeRunning)
            m_arMarqueeObjects[i]->Start(this, i, m_dblMarqueePeriod);
        else
            m_arMarqueeObjects[i]->StopAnimation(FALSE);
    }
    Redraw();
}

void CKTCircularProgressIndicatorImpl::OnMarqueeStep()
{
    // 100 ticks make one turn; the sum of a hundred hundredths is kept as 1.
    m_dblMarqueePos += 0.01;
    if (m_dblMarqueePos > 1.0 + 1e-9) m_dblMarqueePos = 0.0;
    Redraw();
    // The indicator may have no host window, and then the redraw above is all that happens.
    // Otherwise RDW_UPDATENOW paints the step at once, without waiting for the next paint message.
    if (m_pHost == nullptr) return;
    const HWND window = m_pHost->GetHostWindow();
    if (window == nullptr) return;
    const CRect rect = m_pHost->GetHostRect();
    ::RedrawWindow(window, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTCircularProgressIndicatorImpl::OnMarqueeObjectFinished()
{
    // The next round starts when half of the dots are done, rounded down: the fifth of 10, or the
    // second of 5.
    if (++m_nMarqueeFinished >= GetMarqueeObjectCount() / 2) RestartMarqueeObjects();
}

void CKTCircularProgressIndicatorImpl::OnAnimationValueChanged(CKTVisualDataObject* data)
{
    // During a marquee the ticks of pointer 0 are steps of the motion, so they are kept from the
    // gauge, which would handle them as value changes.
    if (m_bMarqueeRunning && data == GetPointer(0)) {
        OnMarqueeStep();
        return;
    }
    CKTCircularGaugeImpl::OnAnimationValueChanged(data);
}

void CKTCircularProgressIndicatorImpl::OnAnimationFinished(CKTVisualDataObject* data)
{
    // Tests the style and not the running flag, because SetMarqueeRunning has cleared that flag by
    // the time it stops the timer.
    if (data == GetPointer(0) && m_Options.m_bMarqueeStyle) {
        m_dblMarqueePos = 0.0;
        return;
    }
    CKTCircularGaugeImpl::OnAnimationFinished(data);
}
