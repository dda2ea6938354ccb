// The tag cloud's model, weights, text formats, layout and drawing.
#include "toolkit/diagrams/KTDiagramClip.h"
#include "toolkit/diagrams/KTTagCloud.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualHelpers.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNCREATE(CKTTagCloud, CKTBaseVisualObject)

namespace {

const CKTColor kDefaultTextColor(0.0, 0.0, 0.0, 1.0);
const CKTColor kDefaultHighlightedColor(70.0 / 255.0, 130.0 / 255.0, 180.0 / 255.0, 1.0);
const CKTColor kDefaultFill(1.0, 1.0, 1.0, 1.0);
constexpr int kScrollBarStyleFlat = 0;
constexpr int kScrollBarStyleLook = 4;

// The regular screen font at twice its height, centred both ways.
CKTTextFormat DefaultBaseFormat()
{
    CKTTextFormat format;
    LOGFONT logFont{};
    CFont& font = globalData.fontRegular;
    // If the shared font is not available, the default-constructed format is used, with only the
    // alignments set.
    if (font.GetSafeHandle() != nullptr && font.GetLogFont(&logFont) != 0) {
        // Doubling keeps the sign, so a character height of -12 becomes -24 and not a cell height.
        logFont.lfHeight *= 2;
        format = CKTTextFormat(logFont);
    }
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    return format;
}

}  // namespace

// The range starts inverted, so the first tag added sets both its minimum and its maximum.
CKTTagCloud::CKTTagCloud()
    : m_dblMinValue(DBL_MAX),
      m_dblMaxValue(-DBL_MAX),
      m_textFormat(DefaultBaseFormat()),
      m_clrText(kDefaultTextColor),
      m_clrTextHighlighted(kDefaultHighlightedColor)
{
    m_brFill = CKTBrush(kDefaultFill);
    m_bIsInteractive = TRUE;
    m_ScrollBar.SetHorizontal(FALSE);
    m_ScrollBar.SetParentVisualObject(this);
    // Builds the format array at once, because GetWeightFormat needs at least one entry.
    UpdateTextFormats();
}

CKTTagCloud::~CKTTagCloud()
{
    RemoveAll();
}

// ---- the tags ----

void CKTTagCloud::Add(CKTTagCloudElement* tag)
{
    if (tag == nullptr) return;
    // The tag must come from new and be added once, since RemoveAll deletes each entry of the
    // insertion list.
    tag->m_pTagCloud = this;
    m_lstTags.AddTail(tag);
    InsertSorted(tag);
    // With the running bound as first argument, a value that is not a number compares false and
    // leaves the range alone.
    m_dblMinValue = std::min(m_dblMinValue, tag->m_dblValue);
    m_dblMaxValue = std::max(m_dblMaxValue, tag->m_dblValue);
    SetDirty(TRUE, FALSE);
    // A new value can move the range and with it the step of other tags, so weights are recomputed
    // together at the next layout.
    m_bRecalcWeights = TRUE;
}

void CKTTagCloud::RemoveAll()
{
    while (!m_lstTags.IsEmpty()) delete m_lstTags.RemoveHead();
    // The display list and the hot, pressed and focused pointers refer to the tags just deleted,
    // so they must be cleared along with the owning list.
    m_lstSortedTags.RemoveAll();
    m_dblMinValue = DBL_MAX;
    m_dblMaxValue = -DBL_MAX;
    m_pHotTag = m_pPressedTag = m_pFocusedTag = nullptr;
    SetDirty(TRUE, FALSE);
}

CKTTagCloudElement* CKTTagCloud::GetTagByIndex(int index) const
{
    // Index 0, which stands for the cloud itself, looks up -1 and gives null.
    const POSITION position = m_lstSortedTags.FindIndex(index - 1);
    return position != nullptr ? m_lstSortedTags.GetAt(position) : nullptr;
}

int CKTTagCloud::GetTagIndex(const CKTTagCloudElement* tag) const
{
    int index = 1;
    for (POSITION position = m_lstSortedTags.GetHeadPosition(); position != nullptr; ++index)
        if (m_lstSortedTags.GetNext(position) == tag) return index;
    return 0;
}

BOOL CKTTagCloud::IsGreater(const CKTTagCloudElement* existing, const CKTTagCloudElement* tag) const
{
    if (m_nSortOrder == kSortByLabel) {
        // Upper-cased, so that the signs between "Z" and "a" sort after the letters.
        CString left = existing->m_strLabel, right = tag->m_strLabel;
        // MakeUpper changes the local copies, so the labels keep their case. The comparison is
        // strict, and InsertSorted relies on equal tags giving FALSE.
        return left.MakeUpper().Compare(right.MakeUpper()) > 0;
    }
    return existing->m_dblValue > tag->m_dblValue;
}

void CKTTagCloud::InsertSorted(CKTTagCloudElement* tag)
{
    if (m_nSortOrder == kSortNone) {
        m_lstSortedTags.AddTail(tag);
        return;
    }
    // Ascending order scans from the head and inserts before the first greater tag, so equal tags
    // keep their insertion order: a new 3 in 1, 3, 5 lands just before the 5.
    if (!m_bSortDescending) {
        for (POSITION position = m_lstSortedTags.GetHeadPosition(); position != nullptr;) {
            // GetNext moves the position on, so the current one is kept for the insertion.
            const POSITION at = position;
            if (IsGreater(m_lstSortedTags.GetNext(position), tag)) {
                m_lstSortedTags.InsertBefore(at, tag);
                return;
            }
        }
        m_lstSortedTags.AddTail(tag);
        return;
    }
    // Descending order scans from the tail and inserts after the first greater tag it meets. A new
    // 3 in 5, 3, 1 lands right after the 5, ahead of the older 3, which makes this order the exact
    // mirror of the ascending one.
    for (POSITION position = m_lstSortedTags.GetTailPosition(); position != nullptr;) {
        const POSITION at = position;
        if (IsGreater(m_lstSortedTags.GetPrev(position), tag)) {
            m_lstSortedTags.InsertAfter(at, tag);
            return;
        }
    }
    m_lstSortedTags.AddHead(tag);
}

// ---- settings ----

void CKTTagCloud::SetSortOrder(int order)
{
    if (order == m_nSortOrder) return;
    m_nSortOrder = order;
    // The display list is rebuilt by RecalcLayout, so until then GetTagByIndex and GetTagIndex
    // still answer in the old order.
    m_bResort = TRUE;
    SetDirty(TRUE, FALSE);
}

void CKTTagCloud::SetSortDescending(BOOL descending)
{
    if (descending == m_bSortDescending) return;
    m_bSortDescending = descending;
    m_bResort = TRUE;
    SetDirty(TRUE, FALSE);
}

void CKTTagCloud::SetMaxWeight(int count)
{
    m_nMaxWeight = count;
    // Formats are rebuilt now but weights only at the next layout; in between, the clamp in
    // GetWeightFormat keeps old weights within the new array.
    UpdateTextFormats();
    m_bRecalcWeights = TRUE;
}

void CKTTagCloud::SetFontSizeStep(double step)
{
    m_dblFontSizeStep = step;
    UpdateTextFormats();
}

void CKTTagCloud::SetTextFormat(const CKTTextFormat& format)
{
    m_textFormat.CopyFrom(format);
    UpdateTextFormats();
}

void CKTTagCloud::SetTextColor(const CKTColor& color)
{
    m_clrText = color;
    Redraw();
}

void CKTTagCloud::SetHorzMargin(double margin)
{
    // The given margin also becomes the base for later scale changes: 8 set here turns into 12
    // when the horizontal ratio becomes 1.5.
    m_dblHorzMargin = m_dblHorzMarginUnscaled = margin;
    SetDirty(TRUE, FALSE);
}

void CKTTagCloud::SetVertMargin(double margin)
{
    m_dblVertMargin = m_dblVertMarginUnscaled = margin;
    SetDirty(TRUE, FALSE);
}

void CKTTagCloud::SetVisualManagerStyle(BOOL set, BOOL redraw)
{
    // Both branches replace the text, fill and highlight colours, so an application's own colours
    // have to be set after this call.
    m_bVisualManagerStyle = set;
    if (set) {
        // The system's colours stand in until a look answers.
        COLORREF text = globalData.clrWindowText;
        COLORREF window = globalData.clrWindow;
        COLORREF highlighted = globalData.clrHotLight;
        KTGetVisualQueries().GetTagCloudColors(text, window, highlighted);
        m_clrText = CKTColor::FromColorRef(text, 1.0);
        m_brFill = CKTBrush(CKTColor::FromColorRef(window, 1.0));
        m_clrTextHighlighted = CKTColor::FromColorRef(highlighted, 1.0);
        m_ScrollBar.SetStyle(kScrollBarStyleLook);
        m_ScrollBar.OnChangeVisualManager();
    } else {
        m_clrText = kDefaultTextColor;
        m_brFill = CKTBrush(kDefaultFill);
        m_clrTextHighlighted = kDefaultHighlightedColor;
        m_ScrollBar.SetStyle(kScrollBarStyleFlat);
    }
    if (redraw) Redraw();
}

void CKTTagCloud::OnChangeVisualManager()
{
    // Runs the setter again to fetch the new look's colours; a cloud with its own colours is left
    // alone.
    if (m_bVisualManagerStyle) SetVisualManagerStyle(TRUE, TRUE);
}

BOOL CKTTagCloud::HostHasFocus() const
{
    const HWND owner = GetOwnerHwnd();
    return owner != nullptr && KTGetVisualQueries().HostHasFocus(owner);
}

// ---- weights and formats ----

int CKTTagCloud::StepCount() const
{
    // A maximum of zero or less still gives one step, which keeps the divisor in UpdateWeights
    // above zero and the format array non-empty.
    return std::max(1, m_nMaxWeight);
}

const CKTTextFormat& CKTTagCloud::GetWeightFormat(int weight) const
{
    const int last = static_cast<int>(m_arTextFormats.GetSize()) - 1;
    // The returned reference points into the array and is good only until UpdateTextFormats
    // rebuilds it.
    return m_arTextFormats[std::clamp(weight, 0, last)];
}

void CKTTagCloud::UpdateWeights()
{
    if (m_lstTags.IsEmpty()) return;
    if (m_dblMinValue == DBL_MAX || m_dblMaxValue == -DBL_MAX) {
        for (POSITION position = m_lstTags.GetHeadPosition(); position != nullptr;) {
            const double value = m_lstTags.GetNext(position)->m_dblValue;
            m_dblMinValue = std::min(m_dblMinValue, value);
            m_dblMaxValue = std::max(m_dblMaxValue, value);
        }
    }
    const int steps = StepCount();
    // Values from 0 to 100 in 5 steps give a width of 20, so 45 falls in step 2 (45 / 20 = 2.25)
    // and 100 in the top step, 4.
    const double step = (m_dblMaxValue - m_dblMinValue) / steps;
    for (POSITION position = m_lstTags.GetHeadPosition(); position != nullptr;) {
        CKTTagCloudElement* tag = m_lstTags.GetNext(position);
        // WeightOf answers 1 when all values are equal, which has to come down to 0 when there is
        // a single step.
        tag->m_nWeight = std::min(steps - 1, WeightOf(tag->m_dblValue, step, steps));
    }
}

int CKTTagCloud::WeightOf(double value, double step, int steps) const
{
    // Equal values leave no range to divide by, so they all share one step.
    if (step == 0.0) return 1;
    // The largest value is the top step even when it is infinite; a value
    // that is not a number, or any quotient that is not, the lowest.
    if (value >= m_dblMaxValue) return steps - 1;
    const double quotient = (value - m_dblMinValue) / step;
    // Written as a negation so that a quotient that is not a number is caught too.
    if (!(quotient >= 0.0)) return 0;
    // The bound is tested before the cast, as rounding could reach the step count and converting a
    // double too large for an int is undefined.
    return quotient >= steps ? steps - 1 : static_cast<int>(quotient);
}

void CKTTagCloud::UpdateTextFormats()
{
    const int steps = StepCount();
    m_arTextFormats.RemoveAll();
    const float size = m_textFormat.GetSize();
    // A step no font size could take (not a number, infinite, beyond the
    // single-precision range) counts as automatic.
    const bool automatic = m_dblFontSizeStep == 0.0 || !(std::fabs(m_dblFontSizeStep) <= FLT_MAX);
    // An automatic step is the base size divided by the step count: size 20 in 5 steps gives 4,
    // and so sizes 12, 16, 20, 24 and 28.
    float delta = automatic ? size / static_cast<float>(steps) : static_cast<float>(m_dblFontSizeStep);
    // A negative size grows by moving away from zero, so an explicit step is turned round; the
    // automatic one already carries the sign of the size.
    if (!automatic && size < 0.0f) delta = -delta;
    // The base size belongs to the middle step. With an even count it sits above the middle: of 4
    // steps, two are smaller and one is larger.
    const int half = steps / 2;
    for (int i = 0; i < steps; ++i) {
        float stepSize = static_cast<float>(i - half) * delta + size;
        // A very large step can overflow single precision when multiplied, and that entry then
        // takes the base size.
        if (!std::isfinite(stepSize)) stepSize = size;
        // A step never shrinks below one unit, nor crosses into the other sign.
        if (size < 0.0f) stepSize = std::min(stepSize, -1.0f);
        else if (size > 0.0f) stepSize = std::max(stepSize, 1.0f);
        CKTTextFormat format(m_textFormat.GetFamily(), stepSize, m_textFormat.GetWeight(), m_textFormat.GetStyle(),
                             m_textFormat.GetLocale());
        // The constructor above does not take alignment, underline or strikethrough, so they are
        // carried over one by one.
        format.SetTextAlignment(m_textFormat.GetTextAlignment());
        format.SetParagraphAlignment(m_textFormat.GetParagraphAlignment());
        format.SetUnderline(m_textFormat.IsUnderline());
        format.SetStrikethrough(m_textFormat.IsStrikeOut());
        m_arTextFormats.Add(format);
    }
    SetDirty(TRUE, FALSE);
}

// ---- layout ----

void CKTTagCloud::RecalcLayout(CKTGraphicsManager* gm)
{
    m_ScrollBar.SetParentVisualObject(this);
    m_dblContentBottom = 0.0;
    m_ScrollBar.Reset();
    // Leaving here keeps the resort and weight flags set for the next layout.
    if (m_lstTags.IsEmpty() || gm == nullptr) return;
    if (m_bResort) {
        m_lstSortedTags.RemoveAll();
        for (POSITION position = m_lstTags.GetHeadPosition(); position != nullptr;)
            InsertSorted(m_lstTags.GetNext(position));
        m_bResort = FALSE;
    }
    // Weights must be current before measuring, because each tag's weight picks the format its
    // label is measured with.
    if (m_bRecalcWeights) {
        UpdateWeights();
        m_bRecalcWeights = FALSE;
    }
    const double h = m_dblHorzMargin, v = m_dblVertMargin;
    const double x0 = m_rect.left + h, xMax = m_rect.right - h;
    double x = x0, y = m_rect.top + v, rowHeight = 0.0;
    std::vector<CKTTagCloudElement*> row;
    const auto closeRow = [&]() {
        // Each tag in a row is stretched to the tallest one's height, while m_dblTextHeight keeps
        // the height of its own text.
        for (CKTTagCloudElement* tag : row) tag->m_rect.bottom = tag->m_rect.top + rowHeight;
        row.clear();
    };
    for (POSITION position = m_lstSortedTags.GetHeadPosition(); position != nullptr;) {
        CKTTagCloudElement* tag = m_lstSortedTags.GetNext(position);
        const CKTSize size = gm->GetTextSize(tag->m_strLabel, GetWeightFormat(tag->m_nWeight));
        tag->m_dblTextHeight = size.cy;
        const double w = size.cx + 2.0 * h, tagHeight = size.cy + 2.0 * v;
        // A row height above zero means the row already holds a tag, so a word wider than the
        // cloud still gets a row instead of leaving an empty one. In a cloud from 0 to 200 with
        // margin 5, tags 70 wide take 5..75 and 75..145; the third would end at 215, past 195, and
        // wraps to 5.
        if (rowHeight > 0.0 && x + w > xMax) {
            // The lambda reads rowHeight by reference, so the row must be closed before the height
            // is reset.
            closeRow();
            y += rowHeight;
            x = x0;
            rowHeight = 0.0;
        }
        tag->m_rect = CKTRect(x, x + w, y, y + tagHeight);
        rowHeight = std::max(rowHeight, tagHeight);
        x += w;
        row.push_back(tag);
        m_dblContentBottom = std::max(m_dblContentBottom, y + tagHeight);
    }
    // The bottom row's height becomes the scroll step.
    const double lastRowHeight = rowHeight;
    closeRow();
    // The content is measured from the cloud's own top.
    const double contentHeight = m_dblContentBottom - m_rect.top;
    if (contentHeight > m_rect.Height()) {
        m_ScrollBar.SetTotal(contentHeight);
        m_ScrollBar.SetStep(lastRowHeight);
        UpdateScrollBar();
    }
}

void CKTTagCloud::UpdateScrollBar()
{
    if (m_dblContentBottom - m_rect.top > m_rect.Height()) {
        const double width = globalUtils.GetSystemMetricsForWindow(GetOwnerHwnd(), SM_CXVSCROLL);
        m_ScrollBar.SetHorizontal(FALSE);
        m_ScrollBar.SetRect(CKTRect(m_rect.right - width, m_rect.right, m_rect.top, m_rect.bottom));
    } else {
        // An empty rectangle takes the bar away when the rows fit.
        m_ScrollBar.SetRect(CKTRect());
    }
}

// ---- drawing ----

void CKTTagCloud::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (gm == nullptr) return;
    // Setters only mark the cloud dirty; the layout waits until here because measuring text needs
    // a graphics manager.
    if (m_bIsDirty) {
        RecalcLayout(gm);
        SetDirty(FALSE, FALSE);
    }
    // The layout above is done even for a pass without the dynamic flag, which then draws nothing.
    if ((flags & kDrawDynamic) == 0) return;
    gm->FillRectangle(m_rect, m_brFill);
    for (POSITION position = m_lstSortedTags.GetHeadPosition(); position != nullptr;) {
        CKTTagCloudElement* tag = m_lstSortedTags.GetNext(position);
        if (!KTRectsMeet(tag->m_rect, clip)) continue;
        tag->OnDraw(this, gm, GetWeightFormat(tag->m_nWeight), tag == m_pPressedTag, tag == m_pHotTag);
    }
    // Drawn last so that the bar lies over the tags at the right edge.
    m_ScrollBar.OnDraw(gm);
}

void CKTTagCloud::SetRect(const CKTRect& rect, BOOL redraw)
{
    // Marked before the base call, so that a redraw started there already finds the layout out of
    // date.
    SetDirty(TRUE, FALSE);
    CKTBaseVisualObject::SetRect(rect, redraw);
}

// ---- scaling ----

void CKTTagCloud::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which may replace it.
    const int old = m_nDPI;
    CKTBaseVisualObject::OnDpiChanged(dpi);
    // Going from 96 to 144 gives 1.5, so a margin of 5 becomes 7.5. Without a previous value
    // nothing is scaled.
    const double ratio = old > 0 ? static_cast<double>(dpi) / old : 1.0;
    m_textFormat.ApplyScale(ratio, FALSE);
    UpdateTextFormats();
    m_dblHorzMargin *= ratio;
    m_dblVertMargin *= ratio;
    SetDirty(TRUE, FALSE);
}

void CKTTagCloud::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTBaseVisualObject::OnScaleRatioChanged(oldRatio);
    m_textFormat.ApplyScale(m_sizeScaleRatio.cy, TRUE);
    UpdateTextFormats();
    // Margins are computed from their unscaled values, so repeated changes do not add up: 5
    // becomes 10 at ratio 2 and exactly 5 again at ratio 1.
    m_dblHorzMargin = m_dblHorzMarginUnscaled * m_sizeScaleRatio.cx;
    m_dblVertMargin = m_dblVertMarginUnscaled * m_sizeScaleRatio.cy;
    SetDirty(TRUE, FALSE);
}
