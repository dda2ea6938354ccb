/*
 * Keeps a number in data object 0 and turns it into the text its cells show: fixed, exponential or
 * hexadecimal. A new value is either stored at once or held as pending while an animation runs
 * from 0 to 1, and is stored when that ends. SetDirty cuts such an animation short and stores the
 * pending value, so a property change never leaves a half-finished transition. Changes that affect
 * the layout go through Update, which recounts the cells and, with automatic sizing, refits the
 * font. Derived classes hook in through formatting, cell counting and OnValueChanging.
 */
#include "toolkit/gauges/KTNumericIndicatorImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/gauges/KTDigitSegments16.h"
#include "toolkit/gauges/KTDigitSegments7D.h"

IMPLEMENT_DYNCREATE(CKTNumericIndicatorImpl, CKTGaugeImpl)

namespace {

constexpr LONG kRoleStaticText = 41;
constexpr char kErrorWord[] = "Error";
// 2^63 and 2^64 as doubles: the limits of the 64-bit conversions.
const double kTwo63 = std::ldexp(1.0, 63);
const double kTwo64 = std::ldexp(1.0, 64);

CKTTextFormat NumericTextFormat()
{
    LOGFONT font{};
    globalUtils.GetBoldFont(nullptr).GetLogFont(&font);
    CKTTextFormat format(font);
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    return format;
}

// "%07X" or "%7X": the hexadecimal picture of a width.
CString HexPicture(BOOL zeros, int width)
{
    CString picture;
    picture.Format("%%%s%dX", zeros ? "0" : "", width);
    return picture;
}

}  // namespace

CKTNumericIndicatorImpl::CKTNumericIndicatorImpl(int style) : m_textFormat(NumericTextFormat())
{
    m_nFrameSize = 1;
    m_themes.SetOwner(this);
    // The value, animation and SetDirty code all work on data object 0, so it is added before
    // SetStyle, which calls SetDirty.
    AddData(new CKTGaugeDataObject);
    SetStyle(style, FALSE);
    m_fTextFormatSize = m_textFormat.GetSize();
    RecreateDigit();
}

CKTNumericIndicatorImpl::~CKTNumericIndicatorImpl() = default;

// ---- properties ----

void CKTNumericIndicatorImpl::SetStyle(int style, BOOL useVisualManager)
{
    // Setting the same style again changes nothing, so customised colours and margins survive. A
    // real change replaces both with the new style's defaults.
    if (style == m_nStyle) return;
    m_nStyle = style;
    m_Colors = CKTNumericIndicatorColors(style != kTextStyle, useVisualManager);
    SetDirty(TRUE, FALSE);
    // The margins are set before Update because the automatic font size is computed from them.
    m_dblMarginX = style == kSegmentStyle ? 1.0 : 2.0;
    m_dblMarginY = 2.0;
    Update(FALSE);
}

void CKTNumericIndicatorImpl::SetState(int state)
{
    m_nState = state;
    SetDirty(TRUE, FALSE);
}

void CKTNumericIndicatorImpl::RecreateDigit()
{
    m_pDigit.reset(CreateDigit());
}

// The caller owns the new digit; RecreateDigit hands it to m_pDigit. An unknown type gives a null
// digit, so drawing code has to test the pointer.
CKTDigit* CKTNumericIndicatorImpl::CreateDigit() const
{
    switch (m_nDigitType) {
    case kSegments7: return new CKTDigitSegments7(0.0);
    case kSegments7Dots: return new CKTDigitSegments7D(0.0);
    case kSegments16: return new CKTDigitSegments16(0.0);
    default: return nullptr;
    }
}

void CKTNumericIndicatorImpl::SetDigitType(int type)
{
    if (type == m_nDigitType) return;
    m_nDigitType = type;
    RecreateDigit();
    if (m_nStyle == kSegmentStyle) Update(TRUE);
}

void CKTNumericIndicatorImpl::SetFormat(int format)
{
    if (format == m_nFormat) return;
    m_nFormat = format;
    Update(FALSE);
}

// These setters do not compare with the old value: even an unchanged one reaches SetDirty and so
// ends a running animation. They do not recount the cells either.
#define KT_NUMERIC_SETTER(name, field, type) \
    void CKTNumericIndicatorImpl::name(type value) \
    { \
        field = value; \
        SetDirty(TRUE, FALSE); \
    }
KT_NUMERIC_SETTER(SetAlignHorz, m_nAlignHorz, int)
KT_NUMERIC_SETTER(SetAlignVert, m_nAlignVert, int)
KT_NUMERIC_SETTER(SetDecimals, m_nDecimals, int)
KT_NUMERIC_SETTER(SetSeparatorWidth, m_nSeparatorWidth, int)
KT_NUMERIC_SETTER(SetSign, m_bSign, BOOL)
KT_NUMERIC_SETTER(SetDecimalPoint, m_bDecimalPoint, BOOL)
KT_NUMERIC_SETTER(SetLeadingZeros, m_bLeadingZeros, BOOL)
KT_NUMERIC_SETTER(SetInvisibleSegments, m_bInvisibleSegments, BOOL)
#undef KT_NUMERIC_SETTER

void CKTNumericIndicatorImpl::SetTextFormat(const CKTTextFormat& format)
{
    m_textFormat.Destroy(TRUE);
    m_textFormat = format;
    // The size as given is remembered before automatic sizing overwrites it, so that
    // SetTextFormatAutoSize(FALSE) can restore it.
    m_fTextFormatSize = m_textFormat.GetSize();
    if (m_bTextFormatAutoSize) m_textFormat.SetFontSize(CalcAutoFontSize());
    SetDirty(TRUE, FALSE);
}

void CKTNumericIndicatorImpl::SetTextFormatAutoSize(BOOL on)
{
    m_bTextFormatAutoSize = on;
    m_textFormat.SetFontSize(on ? CalcAutoFontSize() : m_fTextFormatSize);
    SetDirty(TRUE, FALSE);
}

void CKTNumericIndicatorImpl::Update(BOOL redraw)
{
    // Both branches recount the cells: the automatic size gets there through CalcAutoFontSize.
    if (m_nStyle == kTextStyle && m_bTextFormatAutoSize)
        SetTextFormatAutoSize(TRUE);
    else
        RecalcCells();
    SetDirty(TRUE, redraw);
}

int CKTNumericIndicatorImpl::GetSeparatorWidth() const
{
    return m_nStyle == kSegmentStyle && !m_bSegmentGaps ? 0 : m_nSeparatorWidth;
}

double CKTNumericIndicatorImpl::MeanScale() const
{
    return (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
}

float CKTNumericIndicatorImpl::CalcAutoFontSize()
{
    // The count has to be fresh, since a derived class may let it follow the text.
    RecalcCells();
    const int n = m_nCells;
    if (n <= 0) return 0.0f;
    const CKTRect content = GetContentRect();
    const double cell =
        (content.Width() - 2.0 * m_dblMarginX - GetSeparatorWidth() * m_sizeScaleRatio.cx * (n - 1)) / n;
    // Two thirds of the smaller cell side. Content of 100 by 30 with a margin of 2, four cells and
    // no gaps gives cells of 24, so the size is 24 * 2 / 3 = 16.
    return static_cast<float>(std::min(cell, content.Height()) * 2.0 / 3.0);
}

// ---- value ----

BOOL CKTNumericIndicatorImpl::SetIndicatorValue(double value, BOOL redraw, UINT animationTime, int transition)
{
    CKTVisualDataObject* data = GetDataObject(0);
    if (data == nullptr) return TRUE;
    // A running animation is first completed with its pending value, so the new change starts from
    // where the old one was heading.
    if (data->IsAnimationRunning()) {
        data->StopAnimation(FALSE);
        data->SetValue(m_dblPendingValue);
        m_dblOpacityFactor = 1.0;
        m_dblAnimationProgress = 0.0;
        if (redraw) Redraw();
    }
    m_dblAnimationProgress = 0.0;
    m_dblPendingValue = 0.0;
    const double old = data->GetValue();
    if (value == old) return TRUE;
    // Called before the value is stored or animated, and not at all for an equal value. The
    // date-time indicator drops its cached pictures here.
    OnValueChanging(old, value);
    // The animation carries progress only, and the old value stays in the data object until the
    // end. The time comes in milliseconds, so 250 becomes 0.25. If the animation does not start,
    // the value is stored directly below.
    if (animationTime != 0 && data->StartAnimation(0.0, 1.0, animationTime / 1000.0, transition, nullptr)) {
        m_dblPendingValue = value;
        return TRUE;
    }
    data->SetValue(value);
    if (redraw) Redraw();
    return TRUE;
}

void CKTNumericIndicatorImpl::SetDirty(BOOL dirty, BOOL redraw)
{
    CKTVisualDataObject* data = GetDataObject(0);
    if (dirty && data != nullptr && data->IsAnimationRunning()) {
        // Stopped first, so that SetIndicatorValue does not take its own path for a running
        // animation. The redraw that follows happens whatever the redraw argument says, because
        // the shown value has changed.
        data->StopAnimation(FALSE);
        m_dblOpacityFactor = 1.0;
        m_dblAnimationProgress = 0.0;
        SetIndicatorValue(m_dblPendingValue, FALSE, 0, 1);
        m_bIsDirty = TRUE;
        Redraw();
        return;
    }
    m_bIsDirty = dirty;
    if (dirty && redraw) Redraw();
}

void CKTNumericIndicatorImpl::OnAnimationValueChanged(CKTVisualDataObject* data)
{
    if (data == nullptr) return;
    m_dblAnimationProgress = data->GetAnimationValue();
    Redraw();
}

void CKTNumericIndicatorImpl::OnAnimationFinished(CKTVisualDataObject*)
{
    m_dblOpacityFactor = 1.0;
    m_dblAnimationProgress = 0.0;
    // The pending value is passed by value, so it survives SetIndicatorValue resetting the member
    // to 0.
    SetIndicatorValue(m_dblPendingValue, TRUE, 0, 1);
}

// ---- formatting ----

int CKTNumericIndicatorImpl::FormatCells() const
{
    // The count may be set to anything; text building and layout use this bounded one, which also
    // limits the padding loops.
    return std::clamp(m_nCells, 0, kMaxCells);
}

int CKTNumericIndicatorImpl::FormatDecimals() const
{
    return std::clamp(m_nDecimals, 0, kMaxDecimals);
}

// FALSE when the value has no integer of the format: not finite, outside
// the 64-bit range, or (64-bit format) below 0.
BOOL CKTNumericIndicatorImpl::FormatHex(double value, CString& text) const
{
    const int n = FormatCells();
    const double whole = std::trunc(value);
    if (!std::isfinite(whole)) return FALSE;
    uint64_t bits = 0;
    if (m_nFormat == kHex32) {
        if (whole < -kTwo63 || whole >= kTwo63) return FALSE;
        // The 32-bit format keeps the low 32 bits: -1 becomes FFFFFFFF and 2^32 becomes 0.
        bits = static_cast<uint64_t>(static_cast<int64_t>(whole)) & 0xFFFFFFFFull;
    } else {
        if (whole < 0.0 || whole >= kTwo64) return FALSE;
        bits = whole >= kTwo63 ? static_cast<uint64_t>(whole - kTwo63) + (1ull << 63) : static_cast<uint64_t>(whole);
    }
    const unsigned high = static_cast<unsigned>(bits >> 32);
    const unsigned low = static_cast<unsigned>(bits & 0xFFFFFFFFull);
    if (high == 0) {
        text.Format(HexPicture(m_bLeadingZeros, n), low);
    } else {
        CString lowText;
        // The low half always takes eight digits, or its zeros would be lost. 0x100000002 in ten
        // cells with leading zeros is "01" followed by "00000002".
        lowText.Format("%08X", low);
        text.Format(HexPicture(m_bLeadingZeros, std::max(n - 8, 0)), high);
        text += lowText;
    }
    text.Trim();
    return TRUE;
}

void CKTNumericIndicatorImpl::FormatDecimal(double value, CString& text) const
{
    const int n = FormatCells();
    const int d = FormatDecimals();
    const BOOL segments = m_nStyle == kSegmentStyle;
    if (!m_bSign) value = std::fabs(value);
    const BOOL negative = value < 0.0;
    // With leading zeros the sign is dropped here and put back during padding, so that it stands
    // in front of the zeros.
    if (m_bLeadingZeros) value = std::fabs(value);
    const BOOL point = d >= 1 && m_bDecimalPoint;
    // The sign takes a cell, but with segment digits the point shares one with a digit, so the
    // text may be one character longer than the cells.
    int w = n - (m_bSign ? 1 : 0) + (segments && point ? 1 : 0);
    CString picture;
    if (m_nFormat == kExponential) {
        // Precision gives way when the cells are few. Ten cells with sign, point and segments
        // leave w = 10, so at most 10 - 1 - 6 = 3 decimals.
        const int p = std::min(d, std::max(w - (point ? 1 : 0) - 6, 0));
        picture.Format("%%.%de", p);
    } else {
        if (!segments && !point) ++w;
        picture.Format("%%%d.%df", std::clamp(w, 0, kMaxCells + 2), d);
    }
    text.Format(picture, value);
    text.Trim();
    if (!m_bLeadingZeros && !(segments && m_bInvisibleSegments)) return;
    const BOOL hasPoint = text.FindOneOf(".,") >= 0;
    // Example with six segment cells, two decimals, sign, point and leading zeros: -3.5 first
    // gives "3.50" and the target is 7. Three characters are missing, one of them the sign, so the
    // result is "-003.50".
    const int target = n + (hasPoint && (segments || !m_bDecimalPoint) ? 1 : 0);
    if (text.GetLength() < target) {
        CString padded;
        int missing = target - text.GetLength();
        if (m_bSign && m_bLeadingZeros) {
            padded += negative ? '-' : ' ';
            --missing;
        }
        for (int i = 0; i < missing; ++i) padded += m_bLeadingZeros ? '0' : ' ';
        text = padded + text;
    } else if (m_bSign && m_bLeadingZeros && negative) {
        // No room is left for padding, but the minus removed earlier still has to return. The text
        // may then outgrow the cells, which IsOverflow reports.
        text = "-" + text;
    }
}

void CKTNumericIndicatorImpl::FormatValue(double value, CString& text) const
{
    text.Empty();
    // No format holds NaN or an infinity: the cells show the error word.
    if (!std::isfinite(value)) {
        text = kErrorWord;
        return;
    }
    if (m_nFormat == kHex32 || m_nFormat == kHex64) {
        if (!FormatHex(value, text)) text = kErrorWord;
        return;
    }
    FormatDecimal(value, text);
}

BOOL CKTNumericIndicatorImpl::IsOverflow(const CString& text) const
{
    int length = text.GetLength();
    // The point takes no segment cell of its own, so "123.45" fits five cells.
    if (m_nStyle == kSegmentStyle && m_nFormat != kHex32 && m_nFormat != kHex64 && m_nDecimals >= 1 &&
        m_bDecimalPoint && text.FindOneOf(".,") >= 0)
        --length;
    // The cells laid out, not the count asked for: a text longer than they are
    // would lose its leading characters.
    return FormatCells() < length;
}

void CKTNumericIndicatorImpl::SetErrorText(CString& text) const
{
    if (m_nState == kOff || m_nState == kNotReady || text.IsEmpty()) return;
    const int n = m_nCells;
    // The word is cut to fit: "E" for up to two cells, "Err" for three or four, "Error" from five
    // on. Text that is already empty stays empty, and the off and not-ready states keep theirs.
    const int k = n <= 2 ? 1 : (n <= 4 ? 3 : 5);
    text = CString(kErrorWord).Left(k);
    if (m_nStyle == kSegmentStyle && m_bInvisibleSegments)
        while (text.GetLength() < FormatCells()) text = " " + text;
}

BOOL CKTNumericIndicatorImpl::IsDigitChar(char c) const
{
    if (c >= '0' && c <= '9') return TRUE;
    // In the hexadecimal formats the letters A to F count as digits in either case, which includes
    // the 'E' of the error word.
    if (m_nFormat != kHex32 && m_nFormat != kHex64) return FALSE;
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// ---- accessibility ----

HRESULT CKTNumericIndicatorImpl::get_accValue(VARIANT child, BSTR* value)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CKTGaugeImpl::get_accValue(child, value);
    if (value == nullptr) return E_INVALIDARG;
    CString text;
    // Reads the stored value, so during an animation the old value is still reported.
    FormatValue(GetValue(0), text);
    text.Trim();
    // Indexed by the state, so the entries have to follow the order of the state constants; the
    // range test below guards the lookup.
    static const char* const kSuffix[] = {"", " - ERROR", " - OFF", " - NOT READY"};
    if (m_nState >= kError && m_nState <= kNotReady) text += kSuffix[m_nState];
    return KTAccessibleText(text, value);
}

HRESULT CKTNumericIndicatorImpl::get_accRole(VARIANT child, VARIANT* role)
{
    const HRESULT result = CKTGaugeImpl::get_accRole(child, role);
    if (SUCCEEDED(result) && role != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = kRoleStaticText;
    }
    return result;
}

// ---- input ----

BOOL CKTNumericIndicatorImpl::OnMouseDown(int button, const CKTPoint& point)
{
    if (button != 0 || !IsInteractiveGauge()) return CKTGaugeImpl::OnMouseDown(button, point);
    // The press is only noted here; the owner is notified on release, and a release without a
    // noted press goes to the base class.
    m_bPressed = TRUE;
    return TRUE;
}

void CKTNumericIndicatorImpl::OnMouseUp(int button, const CKTPoint& point)
{
    if (button != 0 || !m_bPressed || !IsInteractiveGauge()) {
        CKTGaugeImpl::OnMouseUp(button, point);
        return;
    }
    // Cleared before the owner is notified, so its handler already finds the press finished.
    m_bPressed = FALSE;
    NotifyOwner(point);
}

void CKTNumericIndicatorImpl::OnMouseMove(const CKTPoint& point)
{
    if (!m_bPressed) CKTGaugeImpl::OnMouseMove(point);
}

void CKTNumericIndicatorImpl::OnCancelMode()
{
    if (m_bPressed)
        m_bPressed = FALSE;
    else
        CKTGaugeImpl::OnCancelMode();
}

BOOL CKTNumericIndicatorImpl::SetCursorForHit(const CKTPoint& point)
{
    if (!IsInteractiveGauge()) return CKTGaugeImpl::SetCursorForHit(point);
    ::SetCursor(GetHandCursor(globalData));
    return TRUE;
}

// ---- changes from outside ----

void CKTNumericIndicatorImpl::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTGaugeImpl::OnScaleRatioChanged(oldRatio);
    if (!m_bTextFormatAutoSize) m_textFormat.ApplyScale(MeanScale(), TRUE);
    SetDirty(TRUE, FALSE);
}

void CKTNumericIndicatorImpl::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which receives the new DPI. The font is scaled by the quotient:
    // from 96 to 144 it grows by 1.5. An automatic size is not scaled here.
    const int old = m_nDPI;
    CKTGaugeImpl::OnDpiChanged(dpi);
    if (!m_bTextFormatAutoSize && old > 0) m_textFormat.ApplyScale(static_cast<double>(dpi) / old, FALSE);
    SetDirty(TRUE, TRUE);
}

void CKTNumericIndicatorImpl::OnRectChanged(const CKTRect&, BOOL)
{
    if (m_bTextFormatAutoSize) m_textFormat.SetFontSize(CalcAutoFontSize());
    SetDirty(TRUE, FALSE);
}

void CKTNumericIndicatorImpl::OnChangeVisualManager()
{
    // Colours that did not come from the look are left alone when it changes.
    if (!m_Colors.m_bVisualManagerColors) return;
    m_Colors = CKTNumericIndicatorColors(m_nStyle != kTextStyle, TRUE);
    Redraw();
}

void CKTNumericIndicatorImpl::OnSettingChange(UINT, LPCTSTR)
{
    Update(FALSE);
}

// ---- copy and colour themes ----

void CKTNumericIndicatorImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTNumericIndicatorImpl*>(&source);
    // A source of another class contributes only what the base class copied.
    if (other == nullptr || other == this) return;
    m_nCells = other->m_nCells;
    m_nDecimals = other->m_nDecimals;
    m_nSeparatorWidth = other->m_nSeparatorWidth;
    m_bSegmentGaps = other->m_bSegmentGaps;
    m_bSign = other->m_bSign;
    m_bDecimalPoint = other->m_bDecimalPoint;
    m_bLeadingZeros = other->m_bLeadingZeros;
    m_dblUnlitOpacity = other->m_dblUnlitOpacity;
    m_bInvisibleSegments = other->m_bInvisibleSegments;
    m_Colors = other->m_Colors;
    m_nStyle = other->m_nStyle;
    m_nFormat = other->m_nFormat;
    m_nDigitType = other->m_nDigitType;
    // The digit is built anew from the copied type, so the two indicators never share one.
    RecreateDigit();
    m_textFormat.Destroy(TRUE);
    m_textFormat = other->m_textFormat;
    m_dblMarginX = other->m_dblMarginX;
    m_dblMarginY = other->m_dblMarginY;
    m_bTextFormatAutoSize = other->m_bTextFormatAutoSize;
    m_fTextFormatSize = other->m_fTextFormatSize;
    m_nState = other->m_nState;
    m_nAlignHorz = other->m_nAlignHorz;
    m_nAlignVert = other->m_nAlignVert;
    m_themes.CopyFrom(other->m_themes);
    // Comes last, so that the count is made with all the copied settings.
    RecalcCells();
}

BOOL CKTNumericIndicatorImpl::SelectColorTheme(int index, BOOL redraw)
{
    // A failed selection leaves the remembered index as it was and redraws nothing.
    if (!m_themes.Select(index, m_Colors)) return FALSE;
    m_nColorTheme = index;
    if (redraw) Redraw();
    return TRUE;
}

int CKTNumericIndicatorImpl::AddColorTheme(int baseTheme)
{
    return m_themes.Add(baseTheme, m_Colors);
}

BOOL CKTNumericIndicatorImpl::RemoveColorTheme(int index)
{
    if (!m_themes.Remove(index)) return FALSE;
    // Removing a theme can shift the current index, so it is read back from the list.
    m_nColorTheme = m_themes.GetCurrent();
    return TRUE;
}

void CKTNumericIndicatorImpl::UpdateColorTheme()
{
    m_themes.Store(m_Colors);
}

void CKTNumericIndicatorImpl::SetColorThemeCount(int count)
{
    // A count of zero or less, or the present one, is ignored.
    if (count <= 0 || count == m_themes.GetCount()) return;
    m_themes.SetCount(count, m_Colors);
}
