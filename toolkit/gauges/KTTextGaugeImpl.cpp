/*
 * Draws a text with an optional smaller label after it, measures both for layout and keeps a text
 * brush for each colour theme. Setters store values and mark the object dirty; changes to the
 * font, label, scale or DPI also drop the two derived label formats, which the next measuring or
 * drawing call rebuilds. ApplyTextBrush takes a brush together with its half-opacity twin and
 * creates a default font when none is set, so callers pass it an empty brush just to be sure of a
 * font. The theme methods change the base's list and m_states together, since one index addresses
 * both.
 */
#include "toolkit/gauges/KTTextGaugeImpl.h"

#include <algorithm>

#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNCREATE(CKTTextGaugeImpl, CKTStaticGaugeImpl)

namespace {

constexpr LONG kRoleStaticText = 41;
constexpr double kLabelGap = 2.0;
// The widest a word-wrapping text is measured for its default size.
constexpr double kDefaultWrapWidth = 50.0;

// A copy of a brush at half its opacity (an empty brush stays empty).
CKTBrush HalfOpacity(const CKTBrush& source)
{
    CKTBrush half = source;
    // Relative to the source: a brush at opacity 0.6 gives 0.3.
    if (!source.IsEmpty()) half.SetOpacity(source.GetOpacity() / 2.0);
    return half;
}

CKTBrush BrushOfColor(const CKTColor& color)
{
    // An unforced ApplyTextBrush reads the empty brush as a request to keep the present one.
    return color.IsEmpty() ? CKTBrush() : CKTBrush(color, 1.0);
}

// A format without a font counts as not built yet, so resetting a derived format to a
// default-constructed one is enough to have it rebuilt.
BOOL HasFont(const CKTTextFormat& format)
{
    return !format.GetFamily().IsEmpty() && format.GetSize() != 0.0f;
}

}  // namespace

CKTTextGaugeImpl::CKTTextGaugeImpl(LPCSTR text, const CKTBrush& brush) : m_strText(text != nullptr ? text : "")
{
    Init();
    ApplyTextBrush(brush, TRUE);
}

CKTTextGaugeImpl::CKTTextGaugeImpl(LPCSTR text, const CKTColor& color) : m_strText(text != nullptr ? text : "")
{
    Init();
    ApplyTextBrush(BrushOfColor(color), FALSE);
}

void CKTTextGaugeImpl::Init()
{
    m_dwDrawFlags = kDrawDynamic;
    m_dblLabelSizeRatio = 0.5;
    m_bLabelOnBaseline = TRUE;
    m_states.SetOwner(this);
}

// ---- text, label and formats ----

void CKTTextGaugeImpl::ApplyTextBrush(const CKTBrush& brush, BOOL force)
{
    if (!brush.IsEmpty() || force) {
        // Both brushes are set in one step so that the two flash phases cannot drift apart.
        m_brText = brush;
        m_brTextBlink = HalfOpacity(brush);
    }
    // A format that has a family is left alone, so a font set by the caller survives brush
    // changes.
    if (!m_textFormat.GetFamily().IsEmpty()) return;
    LOGFONT font{};
    globalUtils.GetBoldFont(GetOwnerHwnd()).GetLogFont(&font);
    m_textFormat = CKTTextFormat(font);
    m_textFormat.SetTextAlignment(CKTTextFormat::kCentreText);
    m_textFormat.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
}

void CKTTextGaugeImpl::SetText(LPCSTR text, const CKTBrush& brush, BOOL redraw)
{
    m_strText = text != nullptr ? text : "";
    // Forced, so an empty brush clears the text brush; the colour overload keeps the present brush
    // when its colour is empty.
    ApplyTextBrush(brush, TRUE);
    SetDirty(TRUE, redraw);
}

void CKTTextGaugeImpl::SetText(LPCSTR text, const CKTColor& color, BOOL redraw)
{
    m_strText = text != nullptr ? text : "";
    ApplyTextBrush(BrushOfColor(color), FALSE);
    SetDirty(TRUE, redraw);
}

void CKTTextGaugeImpl::SetTextBrush(const CKTBrush& brush)
{
    ApplyTextBrush(brush, TRUE);
    SetDirty(TRUE, FALSE);
}

void CKTTextGaugeImpl::SetTextFormat(const CKTTextFormat& format)
{
    m_textFormat.Destroy(TRUE);
    m_textFormat = format;
    // Both formats are altered copies of m_textFormat. If they stayed, the label and the baseline
    // text would keep the old font.
    m_textFormatLabel = CKTTextFormat();
    m_textFormatBaseline = CKTTextFormat();
    SetDirty(TRUE, FALSE);
}

void CKTTextGaugeImpl::SetLabel(LPCSTR text, double sizeRatio, BOOL onBaseline, const CKTBrush& brush,
                                BOOL redraw)
{
    m_strLabel = text != nullptr ? text : "";
    m_bLabelOnBaseline = onBaseline;
    // A ratio of 0.05 is stored as 0.1 and one of 3 as 1.
    m_dblLabelSizeRatio = std::clamp(sizeRatio, kMinLabelRatio, kMaxLabelRatio);
    m_brLabel = brush;
    m_brLabelBlink = HalfOpacity(brush);
    // Must come before UpdateLabelFormats, which skips a format that already has a font and would
    // ignore the new ratio or baseline choice.
    m_textFormatLabel = CKTTextFormat();
    m_textFormatBaseline = CKTTextFormat();
    UpdateLabelFormats();
    SetDirty(TRUE, redraw);
}

void CKTTextGaugeImpl::UpdateLabelFormats()
{
    // When SetLabel clears the label it has just emptied both formats, so OnDraw falls back to
    // m_textFormat.
    if (m_strLabel.IsEmpty()) return;
    // The label's size is derived from m_textFormat, so its default font has to exist first.
    ApplyTextBrush(CKTBrush(), FALSE);
    if (!HasFont(m_textFormatLabel)) {
        m_textFormatLabel = m_textFormat;
        // A text font of size 24 with the ratio 0.5 gives a label of size 12.
        m_textFormatLabel.SetFontSize(static_cast<float>(m_textFormat.GetSize() * m_dblLabelSizeRatio));
        m_textFormatLabel.SetTextAlignment(CKTTextFormat::kLeading);
        if (m_bLabelOnBaseline) {
            m_textFormatLabel.SetParagraphAlignment(CKTTextFormat::kBottom);
            m_textFormatLabel.SetLayoutOption(TRUE);
        }
    }
    if (HasFont(m_textFormatBaseline) || !m_bLabelOnBaseline) return;
    // Text and label differ in font size, so both are aligned to the bottom of one box with the
    // same layout option. Changing only one of the two formats would break the shared baseline.
    m_textFormatBaseline = m_textFormat;
    m_textFormatBaseline.SetParagraphAlignment(CKTTextFormat::kBottom);
    m_textFormatBaseline.SetLayoutOption(TRUE);
}

// ---- visual states: the base's list and the text brush's, index-aligned ----

BOOL CKTTextGaugeImpl::GetStateColors(int state, CKTTextGaugeColors& colors) const
{
    if (!m_states.IsValid(state)) return FALSE;
    colors = m_states.GetAt(state);
    return TRUE;
}

BOOL CKTTextGaugeImpl::SelectColorTheme(int index, BOOL redraw)
{
    if (!m_states.IsValid(index)) return FALSE;
    // The base is told not to redraw, so that the repaint comes after the text brush has followed.
    CKTStaticGaugeImpl::SelectColorTheme(index, FALSE);
    CKTTextGaugeColors live;
    live.m_brText = m_brText;
    if (!m_states.Select(index, live)) return FALSE;
    // Unforced, so an empty brush coming out of Select leaves the present text brush in use.
    ApplyTextBrush(live.m_brText, FALSE);
    if (redraw) Redraw();
    return TRUE;
}

int CKTTextGaugeImpl::AddColorTheme(int baseTheme)
{
    CKTStaticGaugeImpl::AddColorTheme(baseTheme);
    CKTTextGaugeColors live;
    live.m_brText = m_brText;
    return m_states.Add(baseTheme, live);
}

BOOL CKTTextGaugeImpl::RemoveColorTheme(int index)
{
    // m_states decides first: when it refuses the index, the base's list is not touched and the
    // two stay aligned.
    if (!m_states.Remove(index)) return FALSE;
    return CKTStaticGaugeImpl::RemoveColorTheme(index);
}

void CKTTextGaugeImpl::UpdateColorTheme()
{
    CKTStaticGaugeImpl::UpdateColorTheme();
    CKTTextGaugeColors live;
    live.m_brText = m_brText;
    // SetText and SetTextBrush change m_brText without touching m_states; this carries the change
    // into the list.
    m_states.Store(live);
}

void CKTTextGaugeImpl::SetColorThemeCount(int count)
{
    if (count <= 0 || count == m_states.GetCount()) return;
    CKTStaticGaugeImpl::SetColorThemeCount(count);
    CKTTextGaugeColors live;
    live.m_brText = m_brText;
    m_states.SetCount(count, live);
}

// ---- copy, scale, sizes ----

void CKTTextGaugeImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTStaticGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTTextGaugeImpl*>(&source);
    // A source of another type has given its base part by now and has no text to offer. Copying
    // from itself ends here too.
    if (other == nullptr || other == this) return;
    m_strText = other->m_strText;
    m_strLabel = other->m_strLabel;
    m_brText = other->m_brText;
    m_brTextBlink = other->m_brTextBlink;
    m_brLabel = other->m_brLabel;
    m_brLabelBlink = other->m_brLabelBlink;
    m_textFormat = other->m_textFormat;
    m_textFormatLabel = other->m_textFormatLabel;
    m_textFormatBaseline = other->m_textFormatBaseline;
    m_dblLabelSizeRatio = other->m_dblLabelSizeRatio;
    m_bLabelOnBaseline = other->m_bLabelOnBaseline;
    m_states.CopyFrom(other->m_states);
}

void CKTTextGaugeImpl::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTStaticGaugeImpl::OnScaleRatioChanged(oldRatio);
    // A font has a single size, so unequal ratios are averaged: 2.0 across and 1.0 down scale it
    // by 1.5.
    const double scale = m_sizeScaleRatio.cx == m_sizeScaleRatio.cy
                             ? m_sizeScaleRatio.cx
                             : (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
    m_textFormat.ApplyScale(scale, TRUE);
    // Rebuilt later from the scaled m_textFormat, which keeps the label's ratio to the text.
    m_textFormatLabel = CKTTextFormat();
    m_textFormatBaseline = CKTTextFormat();
    SetDirty(TRUE, FALSE);
}

void CKTTextGaugeImpl::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which may replace m_nDPI. The font is scaled by new over old,
    // such as 144 / 96 = 1.5, and is left alone when there was no earlier DPI.
    const int old = m_nDPI;
    CKTStaticGaugeImpl::OnDpiChanged(dpi);
    if (old > 0) m_textFormat.ApplyScale(static_cast<double>(dpi) / old, FALSE);
    m_textFormatLabel = CKTTextFormat();
    m_textFormatBaseline = CKTTextFormat();
    SetDirty(TRUE, FALSE);
}

double CKTTextGaugeImpl::LabelExtra(CKTGraphicsManager* gm)
{
    if (m_strLabel.IsEmpty()) return 0.0;
    // Measuring can come before the first draw, so the label format is built here if needed.
    UpdateLabelFormats();
    return gm->GetTextSize(m_strLabel, m_textFormatLabel).cx +
           globalUtils.ScaleDoubleForWindow(kLabelGap, GetOwnerHwnd());
}

CKTSize CKTTextGaugeImpl::GetDefaultSize()
{
    CKTGraphicsManager* gm = KTGetVisualQueries().GetHostGraphicsManager(GetOwnerHwnd());
    if (gm == nullptr) return CKTSize();
    ApplyTextBrush(CKTBrush(), FALSE);
    // A wrapping text has no natural width of its own, so it is measured against a fixed one.
    CKTSize size = gm->GetTextSize(m_strText, m_textFormat, m_textFormat.IsWordWrap() ? kDefaultWrapWidth : 0.0);
    size.cx += LabelExtra(gm);
    return size;
}

CKTSize CKTTextGaugeImpl::GetContentSize(CKTGraphicsManager* gm)
{
    if (gm == nullptr) return CKTSize();
    ApplyTextBrush(CKTBrush(), FALSE);
    const BOOL wrap = m_textFormat.IsWordWrap();
    // The height of a wrapped text depends on the width, so nothing can be measured before the
    // indicator has one.
    if (wrap && m_rect.Width() <= 0.0) return CKTSize();
    CKTSize size = gm->GetTextSize(m_strText, m_textFormat, wrap ? m_rect.Width() : 0.0);
    size.cx += LabelExtra(gm);
    return size;
}

// ---- drawing ----

void CKTTextGaugeImpl::DrawLabel(CKTGraphicsManager* gm, const CKTTextFormat& format, CKTRect& text)
{
    // Relies on OnDraw for a label that is not empty and for current formats. It also moves the
    // text box, so the text must be drawn after this call.
    const double w = gm->GetTextSize(m_strLabel, m_textFormatLabel).cx;
    const double g = globalUtils.ScaleDoubleForWindow(kLabelGap, GetOwnerHwnd());
    const CKTSize shown = gm->GetTextSize(m_strText, format);
    const CString zeros(CString('0', m_strText.GetLength()));
    // For "1.5" the width of "000" is the rival, and the wider of the two places the label.
    const double wide = std::max(shown.cx, gm->GetTextSize(zeros, format).cx);
    const double h = shown.cy;
    if (m_bLabelOnBaseline) {
        // Asks m_textFormat, because the baseline format passed in is bottom-aligned whatever the
        // user chose.
        const int align = m_textFormat.GetParagraphAlignment();
        if (align == CKTTextFormat::kTop) {
            text.bottom = text.top + 0.75 * h;
        } else if (align == CKTTextFormat::kCentreParagraph) {
            // For a box from 0 to 100 and a text height of 20, the middle is 50 and the box
            // becomes 35 to 55.
            text.top = (text.top + text.bottom) / 2.0 - 0.75 * h;
            text.bottom = text.top + h;
        }
    }
    // Kept before the text box moves, as the limit the label has to start before.
    const double right = text.right;
    CKTRect label = text;
    switch (format.GetTextAlignment()) {
    case CKTTextFormat::kLeading:
        label.left = text.left + wide + g;
        break;
    case CKTTextFormat::kTrailing:
        // With the right edge at 100, a label 10 wide and a gap of 2, the text ends at 88 and the
        // label starts at 90.
        text.right -= g + w;
        label.left = text.right + g;
        break;
    default:
        // Moving the box left by half the label's width makes room for the label. For a box from 0
        // to 100, w 10, wide 40 and g 2, the box becomes -5 to 95 and the label starts at 45 + 20
        // + 2 = 67.
        text.Offset(-w / 2.0, 0.0);
        label.left = (text.left + text.right) / 2.0 + wide / 2.0 + g;
        break;
    }
    if (label.left >= right) return;
    const CKTBrush& brush = m_bFlashOn ? m_brLabelBlink : m_brLabel;
    // A label without a brush borrows the text's. HalfOpacity keeps an empty brush empty, so the
    // fallback works in both flash phases.
    gm->DrawText(m_strLabel, label, m_textFormatLabel, brush.IsEmpty() ? (m_bFlashOn ? m_brTextBlink : m_brText) : brush);
}

void CKTTextGaugeImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (gm == nullptr || !m_bIsVisible || m_rect.Width() == 0.0 || m_rect.Height() == 0.0 || m_strText.IsEmpty() ||
        !DrawsInPass(flags))
        return;
    CKTRect rect = m_rect;
    if (m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    gm->FillRectangle(rect, m_brFill);
    UpdateLabelFormats();
    // UpdateLabelFormats returns early without a label, so the default font is ensured here as
    // well.
    ApplyTextBrush(CKTBrush(), FALSE);
    // A reference to the member, so the clip option switched off for scrolling has to be put back
    // afterwards.
    CKTTextFormat& format = HasFont(m_textFormatBaseline) ? m_textFormatBaseline : m_textFormat;
    const CKTBrush& brush = m_bFlashOn ? m_brTextBlink : m_brText;
    CKTRect text = rect;
    const double d = m_dblScrollOffset;
    const BOOL clipped = format.IsClipText();
    if (d != 0.0) {
        if (m_bScrollHorizontal)
            text.Offset(-d, 0.0);
        else
            text.Offset(0.0, -d);
        // The format would clip to the shifted box, so its own clipping gives way to a clip on the
        // indicator's rectangle.
        if (clipped) format.SetClipText(FALSE);
        gm->SetClipRect(rect, CKTGraphicsManager::kReplace);
    }
    if (!m_strLabel.IsEmpty()) DrawLabel(gm, format, text);
    gm->DrawText(m_strText, text, format, brush);
    if (d != 0.0) {
        // Released before the outline, whose stroke may reach past the rectangle.
        gm->ReleaseClipArea();
        if (clipped) format.SetClipText(TRUE);
    }
    gm->DrawRectangle(rect, m_brOutline, (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0);
    SetDirty(FALSE, FALSE);
}

// ---- accessibility ----

HRESULT CKTTextGaugeImpl::get_accName(VARIANT child, BSTR* name)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    // A name given to the object wins over the text it shows.
    const CString text = GetName().IsEmpty() ? m_strText : GetName();
    if (text.IsEmpty()) return S_FALSE;
    return KTAccessibleText(text, name);
}

HRESULT CKTTextGaugeImpl::get_accRole(VARIANT child, VARIANT* role)
{
    const HRESULT result = CKTStaticGaugeImpl::get_accRole(child, role);
    // The base checks the arguments; its role is replaced only after it has succeeded.
    if (SUCCEEDED(result) && role != nullptr) {
        role->vt = VT_I4;
        role->lVal = kRoleStaticText;
    }
    return result;
}
