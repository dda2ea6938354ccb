// CKTSVGGroup: drawing the children, each with its transforms, its clip
// (nested inside the clips in force) and its mask.
#include <memory>
#include <vector>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"
#include "toolkit/graphics/svg/KTSVGClipPath.h"
#include "toolkit/graphics/svg/KTSVGEllipse.h"
#include "toolkit/graphics/svg/KTSVGPolygon.h"
#include "toolkit/graphics/svg/KTSVGRect.h"
#include "toolkit/graphics/svg/KTSVGGroup.h"
#include "toolkit/graphics/svg/KTSVGMask.h"

namespace {

constexpr int kSvgClipReplace = 5;    // RGN_COPY
constexpr int kSvgClipIntersect = 1;  // RGN_AND

// One clip in force while a child is drawn: an outline, set as it is or
// (mapped) under the mapping of the unit square onto bounds.
struct SvgClip {
    std::vector<std::unique_ptr<CKTGeometry>> parts;  // what geometry refers to, when it is a group of its own
    std::unique_ptr<CKTGeometry> geometry;
    bool mapped = false;
    CKTRect bounds;
};

// The clips in force, outermost first. Drawing runs on one thread.
std::vector<SvgClip>& SvgClipStack()
{
    thread_local std::vector<SvgClip> stack;
    return stack;
}

void SvgSetClip(CKTGraphicsManager& manager, const SvgClip& clip, int mode)
{
    if (!clip.mapped) {
        manager.SetClipArea(*clip.geometry, mode);
        return;
    }
    manager.PushTransform();
    manager.Translate(CKTSize(clip.bounds.left, clip.bounds.top));
    manager.Scale(CKTSize(clip.bounds.Width(), clip.bounds.Height()), CKTPoint(-1, -1));
    manager.SetClipArea(*clip.geometry, mode);
    manager.PopTransform();
}

void SvgApplyClips(CKTGraphicsManager& manager)
{
    manager.ReleaseClipArea();
    const std::vector<SvgClip>& stack = SvgClipStack();
    for (size_t i = 0; i < stack.size(); ++i) SvgSetClip(manager, stack[i], i == 0 ? kSvgClipReplace : kSvgClipIntersect);
}

// Without transforms the unit outlines of a clip path's rectangles,
// ellipses and polygons are mapped into the bounds one by one; any other
// outline stands as the whole bounds.
std::unique_ptr<CKTGeometry> SvgMappedOutline(const CKTSVGBase& element, const CKTRect& bounds)
{
    const double width = bounds.Width();
    const double height = bounds.Height();
    auto map = [&bounds, width, height](const CKTPoint& point) {
        return CKTPoint(bounds.left + point.x * width, bounds.top + point.y * height, 0);
    };
    if (const auto* rect = dynamic_cast<const CKTSVGRect*>(&element)) {
        const CKTPoint from = map(rect->m_position);
        CKTRoundedRect rounded;
        rounded.rect = CKTRect(from.x, from.x + rect->m_width * width, from.y, from.y + rect->m_height * height);
        rounded.radiusX = rect->m_radiusX * width;
        rounded.radiusY = rect->m_radiusY * height;
        if (rounded.radiusX == 0 && rounded.radiusY == 0) return std::make_unique<CKTRectangleGeometry>(rounded.rect);
        return std::make_unique<CKTRoundedRectangleGeometry>(rounded);
    }
    if (const auto* ellipse = dynamic_cast<const CKTSVGEllipse*>(&element)) {
        CKTEllipse mapped;
        mapped.centre = map(ellipse->m_position);
        mapped.radiusX = ellipse->m_radiusX * width;
        mapped.radiusY = ellipse->m_radiusY * height;
        return std::make_unique<CKTEllipseGeometry>(mapped);
    }
    if (const auto* polygon = dynamic_cast<const CKTSVGPolygon*>(&element)) {
        CKTPointsArray points;
        const CKTPointsArray& own = polygon->m_polygon.GetPoints();
        for (INT_PTR i = 0; i < own.GetSize(); ++i) points.Add(map(own[i]));
        auto mapped = std::make_unique<CKTPolygonGeometry>();
        mapped->SetPoints(points, TRUE);
        return mapped;
    }
    return std::make_unique<CKTRectangleGeometry>(bounds);
}

void SvgMapUnitOutlines(const CKTSVGClipPath& clipPath, SvgClip& clip)
{
    auto group = std::make_unique<CKTGeometryGroup>();
    clip.parts.clear();
    for (const auto& child : clipPath.m_children) {
        clip.parts.push_back(SvgMappedOutline(*child, clip.bounds));
        group->AddGeometry(clip.parts.back().get());
    }
    if (clip.parts.empty()) clip.geometry.reset();
    else clip.geometry = std::move(group);
}

// The clip outline of a child: a clip path's outline in user space, or
// mapped into the child's bounds for "objectBoundingBox"; any other
// element's own outline.
SvgClip SvgCreateClip(CKTSVGBase& child, CKTGraphicsManager& manager)
{
    SvgClip clip;
    CKTSVGBase* target = child.GetRoot()->FindById(child.m_clipReference, FALSE);
    if (target == nullptr || target == &child) return clip;
    clip.geometry.reset(target->CreateGeometry());
    auto* clipPath = dynamic_cast<CKTSVGClipPath*>(target);
    if (clip.geometry == nullptr || clipPath == nullptr || clipPath->m_userSpaceUnits != 0) return clip;
    clip.bounds = child.GetBounds();
    if (manager.IsTransformSupported()) clip.mapped = true;
    else SvgMapUnitOutlines(*clipPath, clip);
    return clip;
}

}  // namespace

void CKTSVGGroup::PrepareManager(CKTGraphicsManager& manager)
{
    for (const auto& child : m_children) child->PrepareManager(manager);
}

int CKTSVGGroup::Draw(CKTGraphicsManager& manager)
{
    if (m_defs == 0) DrawChildren(manager);
    return 1;
}

void CKTSVGGroup::DrawChildren(CKTGraphicsManager& manager)
{
    for (const auto& child : m_children)
        if (child->m_visible != 0) DrawChild(*child, manager);
}

void CKTSVGGroup::DrawChild(CKTSVGBase& child, CKTGraphicsManager& manager)
{
    const BOOL transformed = child.ApplyTransforms(manager);
    bool clipped = false;
    // GDI+ keeps the clip in force with the world transform of its time: a
    // saved graphics state puts it back exactly, under any view box.
    auto* gdiPlus = dynamic_cast<CKTGraphicsManagerGdiPlus*>(&manager);
    UINT savedState = 0;
    if (!child.m_clipReference.IsEmpty()) {
        SvgClip clip = SvgCreateClip(child, manager);
        if (clip.geometry != nullptr) {
            if (gdiPlus != nullptr) savedState = gdiPlus->SaveState();
            SvgSetClip(manager, clip, SvgClipStack().empty() ? kSvgClipReplace : kSvgClipIntersect);
            SvgClipStack().push_back(std::move(clip));
            clipped = true;
        }
    }
    auto* mask = dynamic_cast<CKTSVGMask*>(
        child.m_maskReference.IsEmpty() ? nullptr : GetRoot()->FindById(child.m_maskReference, FALSE));
    std::unique_ptr<CKTGeometry> maskGeometry;
    if (mask != nullptr && !mask->m_children.empty()) maskGeometry.reset(mask->m_children[0]->CreateGeometry());
    if (maskGeometry != nullptr) {
        CKTSVGBase& source = *mask->m_children[0];
        CKTSVGBase::s_preparingMask = 1;
        CKTSVGBrush& opacity = source.GetPaintBrush(TRUE, TRUE);
        CKTSVGBase::s_preparingMask = 0;
        manager.PushLayer(*maskGeometry, opacity, CKTTransformMatrix());
        child.Draw(manager);
        manager.PopLayer();
        source.RestorePaintOpacities();
    } else {
        child.Draw(manager);
    }
    if (savedState != 0) gdiPlus->RestoreState(savedState);
    if (transformed) manager.PopTransform();
    if (clipped) {
        // The clip in force before this child returns for its later siblings.
        SvgClipStack().pop_back();
        if (savedState != 0) return;
        if (SvgClipStack().empty()) manager.ReleaseClipArea();
        else SvgApplyClips(manager);
    }
}
