/*
 * Implements what SVG elements have in common: lookups through the tree, copying, colour
 * operations and the parsing of shared values. Inherited values and document services are found by
 * following m_parent towards the root, which may be a CKTSVG holding the document's settings. The
 * public colour methods fill in an operation record and pass it through ApplyColorOperation to the
 * virtual VisitColorOperation, which ends in ChangeOwnColors; one set of finished elements travels
 * along. The font setters first turn the inherited format into the element's own and then change
 * that copy.
 */
#include "toolkit/graphics/svg/KTSVGBase.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGMask.h"
#include "toolkit/graphics/svg/KTSVGSymbol.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNAMIC(CKTSVGBase, CObject)

namespace {

constexpr int kSvgBoldWeight = 700;
constexpr int kSvgNormalWeight = 400;
constexpr double kSvgHeaviestWeight = 1000;
constexpr double kSvgBaselineShiftShare = 0.5;

CKTTransformMatrix SvgTranslation(double dx, double dy)
{
    // The six values follow the order of an SVG matrix(a b c d e f), so dx and dy are the offsets.
    CKTTransformMatrix matrix;
    for (double value : {1.0, 0.0, 0.0, 1.0, dx, dy}) matrix.AppendValue(value);
    return matrix;
}

}  // namespace

void CKTSVGBase::ResetAttributes()
{
    m_visible = 1;
    // -1 means not set, which lets the lookups go on to an ancestor; 0 is a real value, such as
    // fully transparent.
    m_opacity = m_strokeOpacity = m_fillOpacity = m_strokeWidth = -1;
    m_parent = nullptr;
    m_ownFont = 0;
    m_baselineShift = 0;
    m_startMarkerAngle = m_endMarkerAngle = 0;
    m_rotationCentreMode = 1;
}

CStringArray* CKTSVGBase::GetMessageList()
{
    return m_parent != nullptr ? m_parent->GetMessageList() : nullptr;
}

int CKTSVGBase::IsAlphaPass()
{
    return m_parent != nullptr ? m_parent->IsAlphaPass() : 0;
}

CKTSVGBase* CKTSVGBase::GetRoot()
{
    CKTSVGBase* element = this;
    while (element->m_parent != nullptr) element = element->m_parent;
    return element;
}

CKTSVGBase* CKTSVGBase::FindById(const CString& id, BOOL)
{
    // An element without an id never matches, not even when the id asked for is empty.
    return (!m_id.IsEmpty() && m_id == id) ? this : nullptr;
}

CKTSVGBase* CKTSVGBase::FindReferenced(const CString& id)
{
    CKTSVGBase* root = GetRoot();
    if (CKTSVGBase* found = root->FindById(id, FALSE)) return found;
    if (const auto* document = dynamic_cast<const CKTSVG*>(root); document != nullptr && document->FindsElementsBeingRead())
        return nullptr;
    // Each container is searched before its parent, so the innermost one that holds the id wins.
    for (CKTSVGBase* scope = this; scope != nullptr; scope = scope->m_parent)
        if (CKTSVGBase* found = scope->FindById(id, FALSE)) return found;
    return nullptr;
}

BOOL CKTSVGBase::FindStyle(const CString&, CKTSVGStyle&)
{
    return FALSE;
}

BOOL CKTSVGBase::ResolvePercent(double& value, BOOL horizontal, BOOL size)
{
    // The request climbs until an override answers it; when none does, value is left unchanged.
    return m_parent != nullptr ? m_parent->ResolvePercent(value, horizontal, size) : FALSE;
}

void CKTSVGBase::CopyFrom(const CKTSVGBase& other)
{
    // Needed because m_transforms is cleared before it is assigned: copying an element onto itself
    // would lose its transforms. A new field must be added to the list below or clones lose it.
    // m_opacityChanged stays out because it points to brushes touched while the other element was
    // drawn.
    if (&other == this) return;
    m_id = other.m_id;
    m_classSelector = other.m_classSelector;
    m_elementName = other.m_elementName;
    m_opacity = other.m_opacity;
    m_strokeOpacity = other.m_strokeOpacity;
    m_stroke.CopyPaintFrom(other.m_stroke);
    m_effectiveStroke.CopyPaintFrom(other.m_effectiveStroke);
    m_strokeWidth = other.m_strokeWidth;
    m_strokeStyle.CopyFrom(other.m_strokeStyle);
    m_fillOpacity = other.m_fillOpacity;
    m_fill.CopyPaintFrom(other.m_fill);
    m_fillRule = other.m_fillRule;
    m_effectiveFill.CopyPaintFrom(other.m_effectiveFill);
    m_color.CopyPaintFrom(other.m_color);
    m_position = other.m_position;
    m_textFormat.CopyFrom(other.m_textFormat);
    m_baselineShift = other.m_baselineShift;
    m_ownFont = other.m_ownFont;
    m_visible = other.m_visible;
    m_transforms.clear();
    m_transforms = other.m_transforms;
    m_clipReference = other.m_clipReference;
    m_maskReference = other.m_maskReference;
    m_startMarker = other.m_startMarker;
    m_startMarkerPoint = other.m_startMarkerPoint;
    m_startMarkerAngle = other.m_startMarkerAngle;
    m_endMarker = other.m_endMarker;
    m_endMarkerPoint = other.m_endMarkerPoint;
    m_endMarkerAngle = other.m_endMarkerAngle;
    m_title = other.m_title;
    m_description = other.m_description;
    m_paintOrder = other.m_paintOrder;
    m_rotationCentreMode = other.m_rotationCentreMode;
}

CKTSVGBase* CKTSVGBase::Clone(CKTSVGBase* parent) const
{
    CRuntimeClass* runtimeClass = GetRuntimeClass();
    if (runtimeClass == RUNTIME_CLASS(CKTSVGSymbol)) runtimeClass = RUNTIME_CLASS(CKTSVGViewBox);
    // CreateObject gives null for a class that MFC cannot create dynamically, and the clone then
    // fails with null.
    CObject* created = runtimeClass->CreateObject();
    if (created == nullptr) return nullptr;
    auto* element = dynamic_cast<CKTSVGBase*>(created);
    if (element == nullptr) {
        delete created;
        return nullptr;
    }
    // The parent is set before the copy so that CopyFrom overrides already see the new place in
    // the tree, and again afterwards so that it holds whatever they did to the field.
    element->m_parent = parent;
    element->CopyFrom(*this);
    element->m_parent = parent;
    return element;
}

// ---- colour operations ----

void CKTSVGBase::ApplyColorOperation(const KTSvgColorOperation& operation)
{
    // The set lives for one operation only, so a second operation changes the same elements again.
    std::set<CKTSVGBase*> done;
    VisitColorOperation(operation, done, false);
}

void CKTSVGBase::Recolor(const CKTColor& from, const CKTColor& to, BOOL keepLightness)
{
    KTSvgColorOperation operation;
    operation.kind = KTSvgColorOperation::kRecolor;
    operation.from = from;
    operation.to = to;
    operation.keepLightness = keepLightness;
    ApplyColorOperation(operation);
}

void CKTSVGBase::ReplaceColor(const CKTColor& oldColor, const CKTColor& newColor)
{
    KTSvgColorOperation operation;
    operation.kind = KTSvgColorOperation::kReplaceColor;
    operation.from = oldColor;
    operation.to = newColor;
    ApplyColorOperation(operation);
}

void CKTSVGBase::InvertColors()
{
    KTSvgColorOperation operation;
    operation.kind = KTSvgColorOperation::kInvert;
    ApplyColorOperation(operation);
}

void CKTSVGBase::Desaturate(double amount)
{
    KTSvgColorOperation operation;
    operation.kind = KTSvgColorOperation::kDesaturate;
    operation.amount = amount;
    ApplyColorOperation(operation);
}

void CKTSVGBase::MakeDarker(double ratio)
{
    KTSvgColorOperation operation;
    operation.kind = KTSvgColorOperation::kMakeDarker;
    operation.amount = ratio;
    ApplyColorOperation(operation);
}

void CKTSVGBase::MakeLighter(double ratio)
{
    KTSvgColorOperation operation;
    operation.kind = KTSvgColorOperation::kMakeLighter;
    operation.amount = ratio;
    ApplyColorOperation(operation);
}

void CKTSVGBase::AdjustAlphaColors()
{
    KTSvgColorOperation operation;
    // Despite the method's name this is the grayscale operation, and the alpha pass flag is not
    // consulted.
    operation.kind = KTSvgColorOperation::kGrayscale;
    ApplyColorOperation(operation);
}

BOOL CKTSVGBase::IsColorTarget()
{
    auto* root = dynamic_cast<CKTSVG*>(GetRoot());
    // Without a CKTSVG at the root there is no filter, so every element is a target.
    if (root == nullptr || root->m_idFilter.empty()) return TRUE;
    for (CKTSVGBase* element = this; element != nullptr; element = element->m_parent) {
        // Elements without an id are passed over and depend on their ancestors. With "icon" in the
        // filter, an unnamed path inside the group "icon" is a target, while one beside that group
        // is not.
        if (element->m_id.IsEmpty()) continue;
        if (std::find(root->m_idFilter.begin(), root->m_idFilter.end(), element->m_id) != root->m_idFilter.end())
            return TRUE;
    }
    return FALSE;
}

bool CKTSVGBase::HasFillInAncestry()
{
    for (CKTSVGBase* element = this; element != nullptr; element = element->m_parent)
        if (element->m_fill.HasPaint() || element->m_fill.m_currentColor != 0) return true;
    return false;
}

void CKTSVGBase::ApplyDefaultFill()
{
    // The default fill is otherwise only implied, and an operation could not change it. Once an
    // element has taken it, its descendants find a fill in their ancestry and take none
    // themselves.
    if (HasFillInAncestry()) return;
    auto* root = dynamic_cast<CKTSVG*>(GetRoot());
    const CKTColor color = root != nullptr ? root->m_defaultFillColor : CKTColor(0, 0, 0, 1.0);
    m_fill.SetColor(color, 1.0);
}

void CKTSVGBase::VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                                     bool forced)
{
    ChangeOwnColors(operation, done, forced);
}

void CKTSVGBase::ChangeOwnColors(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done, bool forced)
{
    if (!forced && !IsColorTarget()) return;
    if (done.insert(this).second) {
        // Must come before the brushes are changed, so that the operation also acts on a default
        // fill just taken.
        ApplyDefaultFill();
        operation.ApplyToBrush(m_stroke);
        operation.ApplyToBrush(m_fill);
        operation.ApplyToBrush(m_color);
    }
    if (m_maskReference.IsEmpty()) return;
    // This element entered the set before its mask is looked up, so two masks that refer to each
    // other do not recurse for ever.
    auto* mask = dynamic_cast<CKTSVGMask*>(GetRoot()->FindById(m_maskReference, FALSE));
    // A mask shared by several elements changes once, its subtree counted as a target.
    if (mask != nullptr && mask != this && done.count(mask) == 0) mask->VisitColorOperation(operation, done, true);
}

// ---- values ----

BOOL CKTSVGBase::ReadTransform(CKTXmlNode& node, const CString& name, BOOL append)
{
    // Without append the old list goes even when the attribute turns out empty, so FALSE does not
    // mean that the list is unchanged.
    if (!append) m_transforms.clear();
    const CString text = node.GetAttributeText(name);
    if (text.IsEmpty()) return FALSE;
    SvgParseTransformList(text, m_rotationCentreMode, m_transforms);
    return TRUE;
}

BOOL CKTSVGBase::ApplyTransforms(CKTGraphicsManager& manager) const
{
    // Returning before the push matters: on FALSE the caller must not pop.
    if (m_transforms.empty()) return FALSE;
    manager.PushTransform();
    for (const CKTTransformMatrix& matrix : m_transforms) {
        if (!SvgTransformHasCentre(matrix)) {
            manager.MultiplyTransform(matrix);
            continue;
        }
        const CKTPoint& centre = matrix.GetCentre();
        // Same order as SVG's rotate(a cx cy): for the centre (10, 20) it is translate(10, 20),
        // the matrix, then translate(-10, -20), which keeps that point in place. Swapping the two
        // translations would move the element.
        manager.MultiplyTransform(SvgTranslation(centre.x, centre.y));
        manager.MultiplyTransform(matrix);
        manager.MultiplyTransform(SvgTranslation(-centre.x, -centre.y));
    }
    return TRUE;
}

double CKTSVGBase::ReadLength(CKTXmlNode& node, const CString& name, BOOL horizontal, BOOL size, double defaultValue)
{
    const CString text = node.GetAttributeText(name);
    double value = SvgParseLength(text, defaultValue);
    // Without a viewport to measure against, "50%" becomes 0 instead of passing as 50 user units.
    // A missing attribute contains no percent sign, so its default value stands.
    if (text.Find('%') >= 0 && value != 0.0 && !ResolvePercent(value, horizontal, size)) value = 0.0;
    return value;
}

void CKTSVGBase::EnsureOwnTextFormat()
{
    if (m_ownFont != 0) return;
    // The inherited format is fetched before m_ownFont is set, while the lookup still passes this
    // element by. It is a snapshot: later font changes in an ancestor no longer reach this
    // element.
    const CKTTextFormat resolved = GetTextFormat();
    m_textFormat.CopyFrom(resolved);
    m_ownFont = 1;
}

void CKTSVGBase::SetFontWeight(const CString& text)
{
    // Returns before an own format is made, so the element goes on following its ancestors.
    if (text == "inherit") return;
    EnsureOwnTextFormat();
    int weight = kSvgNormalWeight;
    if (text == "bold") {
        weight = kSvgBoldWeight;
    } else if (text != "normal" && text != "bolder" && text != "lighter") {
        const double number = SvgParseNumber(text, 0.0);
        // NaN is caught first because converting it to int is undefined. The clamp makes 1500 into
        // 1000 and -50 into 0, and a weight of 0 becomes 400 below. "bolder" and "lighter" also
        // give 400, whatever the inherited weight is.
        weight = std::isnan(number) ? 0 : static_cast<int>(std::clamp(number, 0.0, kSvgHeaviestWeight));
    }
    m_textFormat.SetFontWeight(weight != 0 ? weight : kSvgNormalWeight);
}

void CKTSVGBase::SetFontStyle(const CString& text)
{
    if (text == "inherit") return;
    EnsureOwnTextFormat();
    // Text other than "italic" and "oblique" sets 0, replacing an inherited slant.
    m_textFormat.SetFontStyle(text == "italic" ? 2 : text == "oblique" ? 1 : 0);
}

void CKTSVGBase::SetTextDecoration(const CString& text)
{
    EnsureOwnTextFormat();
    if (text == "underline") m_textFormat.SetUnderline(TRUE);
    else if (text == "line-through") m_textFormat.SetStrikethrough(TRUE);
}

void CKTSVGBase::SetTextAnchor(const CString& text)
{
    EnsureOwnTextFormat();
    // The codes are 0 for start, 1 for end and 2 for middle; other text keeps the alignment copied
    // from the inherited format.
    if (text == "start") m_textFormat.SetTextAlignment(0);
    else if (text == "end") m_textFormat.SetTextAlignment(1);
    else if (text == "middle") m_textFormat.SetTextAlignment(2);
}

void CKTSVGBase::SetBaselineShift(const CString& text)
{
    // The shift is worked out from the size in force now, so the font size has to be set
    // beforehand. At size 12 "sub" gives 6 and "super" -6, as y grows downwards in SVG; any other
    // text gives 0.
    const double size = GetTextFormat().GetSize();
    if (text == "sub") m_baselineShift = kSvgBaselineShiftShare * size;
    else if (text == "super") m_baselineShift = -kSvgBaselineShiftShare * size;
    else m_baselineShift = 0;
}
