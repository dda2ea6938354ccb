// CKTSVGGroup: reading a container's children from XML and making the
// copies "use" elements insert.
#include <algorithm>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGClipPath.h"
#include "toolkit/graphics/svg/KTSVGEllipse.h"
#include "toolkit/graphics/svg/KTSVGGroup.h"
#include "toolkit/graphics/svg/KTSVGLine.h"
#include "toolkit/graphics/svg/KTSVGLinearGradient.h"
#include "toolkit/graphics/svg/KTSVGMarker.h"
#include "toolkit/graphics/svg/KTSVGMask.h"
#include "toolkit/graphics/svg/KTSVGPath.h"
#include "toolkit/graphics/svg/KTSVGPolygon.h"
#include "toolkit/graphics/svg/KTSVGRadialGradient.h"
#include "toolkit/graphics/svg/KTSVGRect.h"
#include "toolkit/graphics/svg/KTSVGSymbol.h"
#include "toolkit/graphics/svg/KTSVGText.h"
#include "toolkit/graphics/svg/KTSVGViewBox.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

namespace {

constexpr double kSvgUsePercent = 100.0;

void SvgAddMessage(CStringArray* messages, LPCSTR format, const CString& argument)
{
    if (messages == nullptr) return;
    CString message;
    message.Format(format, static_cast<LPCSTR>(argument));
    messages->Add(message);
}

// The elements an element holds, itself included.
long SvgCountElements(const CKTSVGBase& element)
{
    // Text runs are elements too but live in m_runs, not m_children, so they are added separately;
    // a text with two plain runs counts 3.
    long count = 1;
    if (const auto* group = dynamic_cast<const CKTSVGGroup*>(&element))
        for (const auto& child : group->m_children) count += SvgCountElements(*child);
    if (const auto* text = dynamic_cast<const CKTSVGText*>(&element))
        for (const auto& run : text->m_runs) count += SvgCountElements(*run);
    return count;
}

// The levels an element holds below itself.
int SvgSubtreeDepth(const CKTSVGBase& element)
{
    // A leaf gives 0, and a group holding one rectangle gives 1.
    int depth = 0;
    if (const auto* group = dynamic_cast<const CKTSVGGroup*>(&element))
        for (const auto& child : group->m_children) depth = std::max(depth, 1 + SvgSubtreeDepth(*child));
    if (const auto* text = dynamic_cast<const CKTSVGText*>(&element))
        for (const auto& run : text->m_runs) depth = std::max(depth, 1 + SvgSubtreeDepth(*run));
    return depth;
}

int SvgReadDepth(const CKTSVGBase& element)
{
    int depth = 0;
    // The root has depth 0 and its direct children depth 1.
    for (const CKTSVGBase* ancestor = element.m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) ++depth;
    return depth;
}

// A "use" element's reference, the "#" dropped.
CString SvgUseReference(CKTXmlNode& use)
{
    CString reference = use.GetAttributeText("xlink:href");
    if (reference.IsEmpty()) reference = use.GetAttributeText("href");
    return reference.IsEmpty() ? reference : reference.Mid(1);
}

CKTTransformMatrix SvgUseMatrix(double a, double b, double c, double d, double e, double f)
{
    CKTTransformMatrix matrix;
    // The order is that of an SVG matrix: the linear part a, b, c, d, then the translation e, f.
    for (double value : {a, b, c, d, e, f}) matrix.AppendValue(value);
    return matrix;
}

}  // namespace

CKTSVGGroup::CKTSVGGroup(CKTSVGBase* parent, CKTXmlNode& node, int defs)
{
    // The parent must be set before ReadChildren, which climbs through it to the document and its
    // limits.
    m_parent = parent;
    m_defs = defs;
    ReadStyleAttributes(node, FALSE);
    ReadChildren(node);
}

int CKTSVGGroup::ReadChildren(CKTXmlNode& node)
{
    DeleteChildren();
    CStringArray* messages = GetMessageList();
    auto* root = dynamic_cast<CKTSVG*>(GetRoot());
    // Asks for the level the children would take: a group directly under the root asks for 2. A
    // refusal leaves the group empty but still returns 1.
    if (root != nullptr && !root->MayNestAt(SvgReadDepth(*this) + 1)) return 1;
    CKTXmlNodeList children;
    if (!node.GetChildNodes(children)) return 1;
    const long count = children.GetLength();
    for (long i = 0; i < count; ++i) {
        CKTXmlNode child;
        if (!children.GetItem(i, child) || child.GetNodeType() != NODE_ELEMENT) continue;
        // Reserved before the element is made, so "title", "style" and unsupported elements use up
        // the limit too. Once it is refused, the remaining siblings are dropped.
        if (root != nullptr && !root->ReserveElements(1)) break;
        // The child's constructor has read its whole subtree by the time the child is stored here.
        AddChild(CreateChild(child.GetName(), child, messages));
    }
    return 1;
}

CKTSVGBase* CKTSVGGroup::CreateChild(const CString& name, CKTXmlNode& node, CStringArray* messages)
{
    if (name == "g" || name == "a") return new CKTSVGGroup(this, node, 0);
    if (name == "defs") return new CKTSVGGroup(this, node, 1);
    if (name == "svg") return new CKTSVG(this, node);
    if (name == "symbol") return new CKTSVGSymbol(this, node);
    if (name == "circle" || name == "ellipse") return new CKTSVGEllipse(this, node);
    if (name == "rect") return new CKTSVGRect(this, node);
    if (name == "line") return new CKTSVGLine(this, node);
    if (name == "polyline") return new CKTSVGPolygon(this, node, FALSE);
    if (name == "polygon") return new CKTSVGPolygon(this, node, TRUE);
    if (name == "path") return new CKTSVGPath(this, node);
    if (name == "clipPath") return new CKTSVGClipPath(this, node);
    if (name == "mask") return new CKTSVGMask(this, node);
    if (name == "text") return new CKTSVGText(this, node);
    if (name == "marker") return new CKTSVGMarker(this, node);
    if (name == "linearGradient") return new CKTSVGLinearGradient(this, node);
    if (name == "radialGradient") return new CKTSVGRadialGradient(this, node);
    if (name == "use") {
        CString id;
        CKTSVGBase* used = CreateUsedElement(this, node, id);
        if (used == nullptr) SvgAddMessage(messages, "cannot create used element: %s", id);
        return used;
    }
    // These act on this group and make no child: title and description are kept as text, and a
    // style sheet goes into its rules.
    if (name == "title") m_title = node.GetText();
    else if (name == "desc") m_description = node.GetText();
    else if (name == "style") ReadStyleSheet(node.GetText());
    else SvgAddMessage(messages, "CKTSVGImage: Unsupported element: %s", name);
    return nullptr;
}

CKTSVGBase* CKTSVGGroup::CreateUsedElement(CKTSVGBase* newParent, CKTXmlNode& use, CString& id)
{
    id = SvgUseReference(use);
    if (id.IsEmpty()) return nullptr;
    CKTSVGBase* found = newParent->FindReferenced(id);
    if (found == nullptr) return nullptr;
    // A copy counts like the elements read: doubling chains stop at the
    // limit, and copies of deep elements inside copies at the nesting cap.
    if (auto* root = dynamic_cast<CKTSVG*>(GetRoot());
        root != nullptr && (!root->MayNestAt(SvgReadDepth(*newParent) + 1 + SvgSubtreeDepth(*found)) ||
                            !root->ReserveElements(SvgCountElements(*found))))
        return nullptr;
    // The limits are checked before cloning, so a copy that is too deep or too large is never
    // built.
    CKTSVGBase* copy = found->Clone(newParent);
    if (copy == nullptr) return nullptr;

    // The list is rebuilt in a fixed order: first what the "use" attributes add, then the found
    // element's own transforms, then the offset and the scale below. Clearing keeps the cloned
    // transforms from appearing twice.
    copy->m_transforms.clear();
    copy->ReadStyleAttributes(use, TRUE);
    copy->ReadStyleAttribute(use, "style");
    copy->m_transforms.insert(copy->m_transforms.end(), found->m_transforms.begin(), found->m_transforms.end());

    CKTSVGBase* root = GetRoot();
    const auto* rootBox = dynamic_cast<CKTSVGViewBox*>(root);
    int xAbsolute = 1;
    int yAbsolute = 1;
    double x = use.ReadNumber("x", 0, &xAbsolute);
    double y = use.ReadNumber("y", 0, &yAbsolute);
    // A relative value above 1 is taken as a percentage, otherwise as a fraction: with a root
    // width of 200, both 50 and 0.5 give 100. Without a view box at the root the number stays as
    // read.
    if (xAbsolute == 0 && rootBox != nullptr) x = (x > 1 ? x / kSvgUsePercent : x) * rootBox->m_width;
    if (yAbsolute == 0 && rootBox != nullptr) y = (y > 1 ? y / kSvgUsePercent : y) * rootBox->m_height;
    if (x != 0 || y != 0) copy->m_transforms.push_back(SvgUseMatrix(1, 0, 0, 1, x, y));

    int widthAbsolute = -1;
    int heightAbsolute = -1;
    double width = use.ReadNumber("width", 0, &widthAbsolute, 1);
    double height = use.ReadNumber("height", 0, &heightAbsolute, 1);
    // The same rule turns 50 into 0.5, which serves directly as a scale factor further down.
    if (widthAbsolute == 0 && width > 1) width /= kSvgUsePercent;
    if (heightAbsolute == 0 && height > 1) height /= kSvgUsePercent;
    // With no size given there is nothing to scale, and the copy keeps the transforms it has.
    if (width == 0 && height == 0) return copy;
    double scaleX = 0;
    double scaleY = 0;
    // The height's flag alone picks the branch. An absolute size is divided by the found element's
    // view box, so width 50 over a box 100 wide gives 0.5; a size of 0 gives 1, no scaling on that
    // axis.
    if (heightAbsolute != 0) {
        const CKTRect box = found->GetViewBox();
        // A box without width or height leaves both factors 0, and no scale is added at the end;
        // this also avoids dividing by zero.
        if (box.Width() != 0 && box.Height() != 0) {
            scaleX = width != 0 ? width / box.Width() : 1;
            scaleY = height != 0 ? height / box.Height() : 1;
        }
    } else {
        scaleX = width != 0 ? width : 1;
        scaleY = height != 0 ? height : 1;
    }
    if (found->IsPreserveAspectRatio() != 0) {
        // With both sizes given the smaller factor wins, so the copy fits both ways: 50 by 100
        // over a 100 by 100 box gives 0.5 and 1, and both become 0.5. With one size given, its
        // factor serves both axes.
        const bool byWidth = width != 0 && (height == 0 || scaleY > scaleX);
        scaleX = scaleY = byWidth ? scaleX : scaleY;
    }
    if (scaleX != 0 && scaleY != 0) copy->m_transforms.push_back(SvgUseMatrix(scaleX, 0, 0, scaleY, 0, 0));
    return copy;
}

void CKTSVGGroup::ResolveReferences()
{
    // Recursion through nested groups takes the call down to gradients whose reference was left
    // open while reading.
    for (const auto& child : m_children) child->ResolveReferences();
}
