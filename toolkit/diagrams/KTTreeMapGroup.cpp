// A tree-map group: its children, their totals and colours, margins, the
// two layout rules, the caption band and the labels.
#include "toolkit/diagrams/KTDiagramClip.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTTreeMap.h"

IMPLEMENT_DYNAMIC(CKTTreeMapGroup, CKTBaseTreeMapNode)

namespace {

// A marker rather than a size: SetRect looks further up the tree when it finds this margin.
const CKTSize kInheritMargin(-1.0, -1.0);

// What a value weighs in totals and areas: a negative value, an infinite one
// or one that is not a number counts as 0 (no area can be given to it).
double AreaWeight(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}
const CKTColor kShadowColor(0.0, 0.0, 0.0, 1.0);

// The regular font, centred both ways, not clipped.
CKTTextFormat DefaultGroupFormat()
{
    // If the shared font has not been created or cannot be read, the default format's font stays.
    CKTTextFormat format;
    LOGFONT logFont{};
    CFont& font = globalData.fontRegular;
    if (font.GetSafeHandle() != nullptr && font.GetLogFont(&logFont) != 0) format = CKTTextFormat(logFont);
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    format.SetClipText(FALSE);
    return format;
}

}  // namespace

CKTTreeMapGroup::CKTTreeMapGroup() = default;

CKTTreeMapGroup::CKTTreeMapGroup(const CKTBrush& brFill, LPCTSTR label, const CKTColor& clrText,
                                 const CKTTextFormat* format, DWORD_PTR userData)
    : CKTBaseTreeMapNode(0.0, label, userData), m_brText(clrText, 1.0)
{
    // The node starts with value 0, because a group's value is the total its children add. The
    // caption band is a darker shade of the same fill.
    m_brFill = brFill;
    m_brCaptionFill = CKTBrush(brFill.GetColor(), 1.0);
    m_brCaptionFill.MakeDarker(kCaptionDarken);
    if (format != nullptr)
        m_textFormat.CopyFrom(*format);
    else
        m_textFormat = DefaultGroupFormat();
}

CKTTreeMapGroup::~CKTTreeMapGroup()
{
    // Not RemoveAll, which would pass the lost total upward. When a parent is deleting its
    // children, that would re-sort the very array it is walking.
    DeleteChildren();
}

CKTBaseTreeMapNode* CKTTreeMapGroup::GetChild(int index) const
{
    return index >= 0 && index < GetChildCount() ? m_arChildren[index] : nullptr;
}

int CKTTreeMapGroup::GetDepth() const
{
    int depth = 0;
    for (const CKTTreeMapGroup* group = m_pParent; group != nullptr; group = group->m_pParent) ++depth;
    return depth;
}

// Binary search for the place that keeps the order. Among 9, 5, 5, 2 a new 5 gets index 1, so a
// newcomer goes before its equals.
int CKTTreeMapGroup::InsertionIndex(double value) const
{
    // The children are ordered largest first: the first one not above value.
    int low = 0, high = GetChildCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_arChildren[middle]->m_dblValue <= value)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void CKTTreeMapGroup::AddChild(CKTBaseTreeMapNode* node)
{
    if (node == nullptr) return;
    // The place depends on the raw value, while the total below takes only the weight. A child of
    // -4 is kept at the end and adds nothing.
    m_arChildren.InsertAt(InsertionIndex(node->m_dblValue), node);
    node->m_pParent = this;
    const double added = AreaWeight(node->m_dblValue);
    m_dblValue += added;
    // The root leaves its children the fills they came with; other groups shade theirs from their
    // own fill.
    if (!m_bIsRoot) Recolour();
    // A subgroup that arrives with children already carries their total, so a single amount brings
    // all ancestors up to date.
    if (added > 0.0) PropagateGrowth(added);
}

void CKTTreeMapGroup::Recolour()
{
    const int count = GetChildCount();
    for (int j = 0; j < count; ++j) {
        CKTBrush brush(m_brFill);
        // The first and largest child keeps the group's fill and later ones get lighter. Since j
        // stays below count, the full spread is not reached. Shades depend on rank and count, so
        // every insertion or re-sort redoes them.
        brush.MakeLighter(j * kRecolourSpread / count);
        m_arChildren[j]->m_brFill = brush;
    }
}

void CKTTreeMapGroup::PropagateGrowth(double delta)
{
    CKTTreeMapGroup* child = this;
    for (CKTTreeMapGroup* parent = m_pParent; parent != nullptr; child = parent, parent = parent->m_pParent) {
        parent->m_dblValue += delta;
        // At each level the child's value has just changed, so its place among its siblings may be
        // wrong. The negative amount from RemoveAll is handled the same way.
        parent->Resort(child);
    }
}

void CKTTreeMapGroup::Resort(CKTBaseTreeMapNode* child)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (m_arChildren[i] != child) continue;
        // Taken out first, because the binary search needs the remaining children in order and
        // this one may break it.
        m_arChildren.RemoveAt(i);
        m_arChildren.InsertAt(InsertionIndex(child->m_dblValue), child);
        if (!m_bIsRoot) Recolour();
        return;
    }
}

void CKTTreeMapGroup::RemoveAll()
{
    // Saved now, as DeleteChildren sets the total to 0.
    const double removed = m_dblValue;
    DeleteChildren();
    // The ancestors were given this total as it grew; they give it back.
    if (removed != 0.0) PropagateGrowth(-removed);
}

void CKTTreeMapGroup::DeleteChildren()
{
    for (int i = 0; i < GetChildCount(); ++i) delete m_arChildren[i];
    m_arChildren.RemoveAll();
    m_dblValue = 0.0;
}

// ---- geometry ----

void CKTTreeMapGroup::SetRect(const CKTRect& rect)
{
    // Finds the nearest group, starting with this one, that has a margin of its own. If none has,
    // the rectangle is used in full.
    const CKTTreeMapGroup* source = this;
    while (source != nullptr && source->m_szMargin == kInheritMargin) source = source->m_pParent;
    m_rect = rect;
    if (source == nullptr) return;
    const CKTSize& margin = source->m_szMargin;
    // The margin comes off every side: from 0 to 100 across with a margin of 2 leaves 2 to 98.
    m_rect = CKTRect(rect.left + margin.cx, rect.right - margin.cx, rect.top + margin.cy, rect.bottom - margin.cy);
}

CKTBaseTreeMapNode* CKTTreeMapGroup::HitTest(const CKTPoint& point)
{
    if (!m_rect.PtInRect(point)) return nullptr;
    for (int i = 0; i < GetChildCount(); ++i)
        if (CKTBaseTreeMapNode* hit = m_arChildren[i]->HitTest(point)) return hit;
    // The point is in the group but on none of its children, so it lies on the caption, a gap or
    // an area without children.
    return this;
}

int CKTTreeMapGroup::LayoutType() const
{
    const CKTTreeMapGroup* root = this;
    while (root->m_pParent != nullptr) root = root->m_pParent;
    // A tree whose top group belongs to no map uses the split layout.
    return root->m_pTreeMap != nullptr ? root->m_pTreeMap->GetLayoutType() : CKTTreeMap::kLayoutSplit;
}

double CKTTreeMapGroup::SumOf(int first, int last) const
{
    double total = 0.0;
    for (int i = first; i <= last; ++i) total += AreaWeight(m_arChildren[i]->m_dblValue);
    return total;
}

void CKTTreeMapGroup::RecalcLayout(CKTGraphicsManager* gm)
{
    if (GetChildCount() == 0 || m_rect.IsEmpty() || gm == nullptr) return;
    CKTRect r = m_rect;
    if (!m_strLabel.IsEmpty()) {
        const double height = gm->GetTextSize(m_strLabel, m_textFormat).cy;
        // The caption takes its height from the measured label, and the children share what is
        // left below it.
        m_rectCaption = CKTRect(r.left, r.right, r.top, r.top + height + kCaptionPadding);
        r.top = m_rectCaption.bottom;
    } else {
        m_rectCaption = CKTRect();
    }
    const int last = GetChildCount() - 1;
    if (LayoutType() != CKTTreeMap::kLayoutSlices)
        LayoutSplit(gm, 0, last, r);
    else
        LayoutSlices(gm, 0, last, r, GetDepth() % 2 == 0);
}

void CKTTreeMapGroup::LayoutSlices(CKTGraphicsManager* gm, int first, int last, const CKTRect& r, BOOL sideBySide)
{
    const double total = SumOf(first, last);
    double x = r.left, y = r.top;
    for (int i = first; i <= last; ++i) {
        CKTBaseTreeMapNode* child = m_arChildren[i];
        const double value = AreaWeight(child->m_dblValue);
        // A child without weight gets an empty rectangle, which keeps it out of drawing.
        if (!(value > 0.0) || !(total > 0.0) || !std::isfinite(total)) {
            child->m_rect = CKTRect();
            continue;
        }
        if (sideBySide) {
            // Shares follow weight: a width of 200 with weights 3 and 1 gives 150 and 50. The
            // running edge ignores the margin that a group child takes off inside its SetRect, so
            // neighbours still meet here.
            const double next = x + r.Width() / total * value;
            child->SetRect(CKTRect(x, next, r.top, r.bottom));
            x = next;
        } else {
            const double next = y + r.Height() / total * value;
            child->SetRect(CKTRect(r.left, r.right, y, next));
            y = next;
        }
        child->RecalcLayout(gm);
    }
}

void CKTTreeMapGroup::LayoutSplit(CKTGraphicsManager* gm, int first, int last, const CKTRect& rect)
{
    // The first part recurses (it holds the largest values, so at most half
    // the children); the rest is laid out in this loop.
    CKTRect r = rect;
    double total = SumOf(first, last);
    // Example with weights 6, 3, 2, 1 in 120 by 80. The 6 reaches half of 12 alone and gets 0 to
    // 60 across; the rest starts at 61. That is 59 by 80, so the 3 gets the top 40, and the last
    // two share 59 by 39 side by side.
    while (last - first >= 2) {
        if (!(total > 0.0) || !std::isfinite(total)) {
            for (int i = first; i <= last; ++i) m_arChildren[i]->m_rect = CKTRect();
            return;
        }
        int k = first;
        double sum = AreaWeight(m_arChildren[k]->m_dblValue);
        while (sum < total * 0.5 && k < last - 1) sum += AreaWeight(m_arChildren[++k]->m_dblValue);
        CKTRect head = r, rest = r;
        // Cuts across the longer side, which keeps the parts from becoming thin strips.
        if (r.Width() > r.Height()) {
            head.right = r.left + r.Width() * sum / total;
            rest.left = head.right + 1.0;
        } else {
            head.bottom = r.top + r.Height() * sum / total;
            rest.top = head.bottom + 1.0;
        }
        LayoutSplit(gm, first, k, head);
        first = k + 1;
        r = rest;
        // The remaining weight is carried along instead of being summed again on each pass.
        total -= sum;
    }
    // One or two children are left; a single one fills the whole rectangle.
    LayoutSlices(gm, first, last, r, r.Width() > r.Height());
}

// ---- scaling ----

void CKTTreeMapGroup::OnScaleRatioChanged(double ratio)
{
    for (int i = 0; i < GetChildCount(); ++i) m_arChildren[i]->OnScaleRatioChanged(ratio);
    m_textFormat.ApplyScale(ratio, TRUE);
}

void CKTTreeMapGroup::OnDpiChanged(double ratio)
{
    for (int i = 0; i < GetChildCount(); ++i) m_arChildren[i]->OnDpiChanged(ratio);
    // Caption height is measured with this format, so the bands fit the new size only after
    // another layout.
    m_textFormat.ApplyScale(ratio, FALSE);
}

// ---- drawing ----

void CKTTreeMapGroup::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, const CKTBrush& lineBrush)
{
    // Children lie within their group, so one outside the clip is skipped with its whole subtree.
    if (gm == nullptr || m_rect.IsEmpty() || !KTRectsMeet(m_rect, clip)) return;
    if (!m_rectCaption.IsEmpty()) {
        gm->FillRectangle(m_rectCaption, m_brCaptionFill);
        DrawLabel(gm, m_strLabel, m_rectCaption, m_brText, m_textFormat);
    }
    for (int i = 0; i < GetChildCount(); ++i) m_arChildren[i]->OnDraw(gm, clip, lineBrush);
}

void CKTTreeMapGroup::DrawLabel(CKTGraphicsManager* gm, const CString& label, const CKTRect& rect,
                                const CKTBrush& text, const CKTTextFormat& format)
{
    // A format that neither clips nor shortens would spill over the neighbours, so a label that
    // does not fit is left out altogether: text 80 wide is not drawn in a band of 60.
    if (!format.IsClipText() && !format.HasEllipsis()) {
        const CKTSize size = gm->GetTextSize(label, format);
        if (size.cx > rect.Width() || size.cy > rect.Height()) return;
    }
    CKTRect shadow = rect;
    shadow.Offset(1.0, 1.0);
    // The shadow goes first, one unit down and right, so that the text covers it and stays
    // readable on light fills.
    gm->DrawText(label, shadow, format, CKTBrush(kShadowColor, 1.0));
    gm->DrawText(label, rect, format, text);
}
