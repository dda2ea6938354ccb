/*
 * Reads what linear and radial gradients share and fills gaps from the gradients they reference.
 * ReadGradient looks up the reference before the units, because missing units come from it, and
 * ends by inheriting along the chain. An id not found while reading is kept, and ResolveReferences
 * repeats the lookup and inheritance. Coordinates are handled apart: ReadGradientPoint, which
 * needs the units already settled, notes absent attributes, and InheritGradientPoint fills them.
 */
#include "toolkit/graphics/svg/KTSVGGradient.h"

#include <algorithm>

#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlElement.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

IMPLEMENT_DYNAMIC(CKTSVGGradient, CKTSVGBase)

CKTSVGGradient::CKTSVGGradient(int kind, int rotationCentreMode) : m_kind(kind)
{
    m_rotationCentreMode = rotationCentreMode;
}

void CKTSVGGradient::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* gradient = dynamic_cast<const CKTSVGGradient*>(&other);
    if (gradient == nullptr || gradient == this) return;
    m_brush.CopyPaintFrom(gradient->m_brush);
    m_stops.clear();
    m_stops = gradient->m_stops;
    m_userSpace = gradient->m_userSpace;
    m_unitsMissing = gradient->m_unitsMissing;
    m_spreadMethod = gradient->m_spreadMethod;
    m_spreadMissing = gradient->m_spreadMissing;
    m_kind = gradient->m_kind;
    for (int i = 0; i < 3; ++i) m_coordinates[i] = gradient->m_coordinates[i];
    // The copy starts without a chain; stops, units and spread that the source had inherited come
    // along as plain values.
    m_referencedGradient = nullptr;
}

void CKTSVGGradient::VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done, bool)
{
    // A gradient reached more than once in a pass changes once; a second visit would apply the
    // operation to colours already changed.
    if (!done.insert(this).second) return;
    operation.ApplyToBrush(m_brush);
    for (CKTBrushGradientStop& stop : m_stops) operation.ApplyToColor(stop.color);
}

int CKTSVGGradient::ReadStops(CKTXmlNodeList& children, std::vector<CKTBrushGradientStop>& stops)
{
    constexpr long kMaxStops = 4096;  // a bound on what a document can ask for
    stops.clear();
    // The cap applies to child nodes before filtering, so nodes other than "stop" count towards it
    // too.
    const long count = std::min(children.GetLength(), kMaxStops);
    for (long i = 0; i < count; ++i) {
        CKTXmlNode node;
        if (!children.GetItem(i, node) || node.GetNodeType() != NODE_ELEMENT || node.GetName() != "stop") continue;
        stops.push_back(SvgParseGradientStop(node.GetAttributeText("style"), node.GetAttributeText("stop-color"),
                                             node.GetAttributeText("stop-opacity"),
                                             node.GetAttributeText("offset")));
    }
    return static_cast<int>(stops.size());
}

namespace {

constexpr double kSvgGradientPercent = 100.0;

}  // namespace

void CKTSVGGradient::ReadGradient(CKTSVGBase* parent, CKTXmlNode& node)
{
    m_parent = parent;
    ReadStyleAttributes(node, FALSE);
    CString reference = node.GetAttributeText("xlink:href");
    if (reference.IsEmpty()) reference = node.GetAttributeText("href");
    if (!reference.IsEmpty()) {
        // Drops the leading "#": "#a" becomes "a".
        const CString id = reference.Mid(1);
        m_hrefReference = id;
        CKTSVGBase* found = FindReferenced(id);
        // Only an id that finds nothing is kept for ResolveReferences. An element that is not a
        // gradient leaves the reference null and is not looked up again.
        if (found == nullptr) m_unresolvedReference = id;
        else if (auto* gradient = dynamic_cast<CKTSVGGradient*>(found); gradient != this) m_referencedGradient = gradient;
    }
    ReadTransform(node, "gradientTransform", FALSE);
    const CString units = node.GetAttributeText("gradientUnits");
    m_unitsMissing = units.IsEmpty() ? 1 : 0;
    m_userSpace = units == "userSpaceOnUse" ? 1 : 0;
    if (m_unitsMissing != 0 && m_referencedGradient != nullptr) m_userSpace = m_referencedGradient->m_userSpace;
    const CString spread = node.GetAttributeText("spreadMethod");
    // Absent and unknown values both give kPad, but only an absent one sets the flag that lets
    // InheritFromChain replace it. An explicit "pad" therefore stays.
    m_spreadMissing = spread.IsEmpty() ? 1 : 0;
    m_spreadMethod = spread == "repeat" ? kRepeat : spread == "reflect" ? kReflect : kPad;
    CKTXmlNodeList children;
    if (node.GetChildNodes(children)) ReadStops(children, m_stops);
    InheritFromChain();
}

std::vector<CKTSVGGradient*> CKTSVGGradient::GetChain() const
{
    // A chain that comes back to a gradient already passed ends there.
    std::vector<CKTSVGGradient*> chain;
    for (CKTSVGGradient* link = m_referencedGradient; link != nullptr && link != this; link = link->m_referencedGradient) {
        // If a refers to b, b to c and c back to b, the chain of a is b, c. Without this test the
        // walk would circle between b and c for ever.
        if (std::find(chain.begin(), chain.end(), link) != chain.end()) break;
        chain.push_back(link);
    }
    return chain;
}

void CKTSVGGradient::InheritFromChain()
{
    for (const CKTSVGGradient* link : GetChain()) {
        // Each item comes from the nearest link that has it, so transforms and stops may come from
        // different gradients.
        if (m_transforms.empty() && !link->m_transforms.empty()) m_transforms = link->m_transforms;
        if (m_stops.empty() && !link->m_stops.empty()) m_stops = link->m_stops;
        if (m_spreadMissing != 0 && link->m_spreadMissing == 0) {
            m_spreadMethod = link->m_spreadMethod;
            m_spreadMissing = 0;
        }
    }
}

void CKTSVGGradient::ResolveReferences()
{
    if (m_unresolvedReference.IsEmpty()) return;
    const size_t stopCount = m_stops.size();
    CKTSVGBase* found = FindReferenced(m_unresolvedReference);
    // Emptied whatever the lookup gave, so a second call returns at once.
    m_unresolvedReference.Empty();
    auto* gradient = dynamic_cast<CKTSVGGradient*>(found);
    if (gradient == nullptr || gradient == this) return;
    m_referencedGradient = gradient;
    if (m_unitsMissing != 0) m_userSpace = gradient->m_userSpace;
    InheritFromChain();
    // Stops are inherited only into an empty list, so a larger count means the gradient had none
    // and now has some to build a brush from.
    if (m_stops.size() > stopCount) BuildBrush();
}

void CKTSVGGradient::ReadGradientPoint(CKTXmlNode& node, LPCSTR xName, LPCSTR yName, double defaultX,
                                       double defaultY, KTSvgGradientCoordinate& coordinate)
{
    coordinate.xMissing = node.GetAttributeText(xName).IsEmpty() ? 1 : 0;
    coordinate.yMissing = node.GetAttributeText(yName).IsEmpty() ? 1 : 0;
    int xAbsolute = 0;
    int yAbsolute = 0;
    double x = node.ReadNumber(xName, defaultX, &xAbsolute, 1);
    double y = node.ReadNumber(yName, defaultY, &yAbsolute, 1);
    int mask = 0;
    // Bit 1 of the mask marks x and bit 2 marks y as absolute; a zero value gets no bit.
    if (m_userSpace != 0) {
        if (xAbsolute != 0 && x != 0) mask |= 1;
        if (yAbsolute != 0 && y != 0) mask |= 2;
        // When just one of the pair is relative, it is divided by 100, so 50 becomes 0.5. When
        // both are relative they stay as ReadNumber returned them.
        if (xAbsolute != 0 || yAbsolute != 0) {
            if (xAbsolute == 0) x /= kSvgGradientPercent;
            if (yAbsolute == 0) y /= kSvgGradientPercent;
        }
    }
    coordinate.point.x = x;
    coordinate.point.y = y;
    coordinate.point.units = mask;
}

void CKTSVGGradient::InheritGradientPoint(int index, double fallbackX, double fallbackY)
{
    KTSvgGradientCoordinate& coordinate = m_coordinates[index];
    bool needX = coordinate.xMissing != 0;
    bool needY = coordinate.yMissing != 0;
    for (const CKTSVGGradient* link : GetChain()) {
        // An index means different points in the two kinds (1 is a linear end but a radial focus),
        // so the other kind is passed over while the walk goes on behind it.
        if (link->m_kind != m_kind) continue;
        const KTSvgGradientCoordinate& inherited = link->m_coordinates[index];
        if (needX && inherited.xMissing == 0) {
            coordinate.point.x = inherited.point.x;
            // The units bit must travel with its value: own units 3 and inherited units 0 give 2,
            // which leaves the y bit alone.
            coordinate.point.units = (coordinate.point.units & ~1) | (inherited.point.units & 1);
            needX = false;
        }
        if (needY && inherited.yMissing == 0) {
            coordinate.point.y = inherited.point.y;
            coordinate.point.units = (coordinate.point.units & ~2) | (inherited.point.units & 2);
            needY = false;
        }
    }
    if (needX) coordinate.point.x = fallbackX;
    if (needY) coordinate.point.y = fallbackY;
}

int CKTSVGGradient::GetExtendMode() const
{
    return m_spreadMethod == kRepeat ? CKTBrush::kWrap : m_spreadMethod == kReflect ? CKTBrush::kMirror : CKTBrush::kClamp;
}
