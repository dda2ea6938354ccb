/*
 * Picks a drawing back end and supplies the behaviour the back ends share. CreateInstance tries an
 * installed hook first, then the requested back end, and with fallback on goes down to simpler
 * ones until one is available. A manager keeps two records of its resources: those registered for
 * release, and those that remember it and must be told when it goes away. ReleaseResources
 * destroys resources found in both, while the destructor just makes the rememberers forget. The
 * drawing helpers reduce polygons, bevels and simple clips to FillGeometry, DrawLine and
 * SetClipArea.
 */
#include "toolkit/core/KTGraphicsManager.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <numbers>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGraphicsResource.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

IMPLEMENT_DYNAMIC(CKTGraphicsManager, CObject)

namespace {

// Class-wide factory settings; the user-interface thread reads and writes them.
constexpr int kBackEndCount = 4;
int g_defaultType = CKTGraphicsManager::kDirect2D;
CKTGraphicsManager::FactoryHook g_factoryHook = nullptr;
// Indexed directly by back-end type, so a new type needs a larger kBackEndCount.
CKTGraphicsManager::BackEndMaker g_backEndMakers[kBackEndCount] = {};

// A test's stand-in when one is installed, else the back end itself.
CKTGraphicsManager* MakeBackEnd(int type, const CKTGraphicsManagerParams* params)
{
    if (CKTGraphicsManager::BackEndMaker maker = g_backEndMakers[type]) return maker(params);
    switch (type) {
    case CKTGraphicsManager::kGdi: return new CKTGraphicsManagerGDI();
    case CKTGraphicsManager::kDirect2D: return new CKTGraphicsManagerD2D(nullptr, 1, params);
    case CKTGraphicsManager::kGdiPlus: return new CKTGraphicsManagerGdiPlus(nullptr, TRUE);
    default: return nullptr;
    }
}

// The back end when it is available; else it is deleted and null returned.
CKTGraphicsManager* AvailableOrNull(CKTGraphicsManager* manager)
{
    // Null passes straight through, so callers can wrap a maker or hook that produced nothing.
    if (manager == nullptr || manager->IsAvailable()) return manager;
    delete manager;
    return nullptr;
}

constexpr double kShadowGrey = 169.0f / 255.0f;
constexpr double kShadowOpacity = 0.3;
constexpr double kPercent = 0.01;
constexpr int kFullyOpaquePercent = 100;
constexpr int kBevelOuterType = CKTBrush::kDiagonal;
constexpr int kBevelInnerType = CKTBrush::kTopToBottom;

}  // namespace

// The caller owns the returned manager. Null means that the type is unknown, or that the back end
// is not available and fallback is off.
CKTGraphicsManager* CKTGraphicsManager::CreateInstance(int type, BOOL fallback, const CKTGraphicsManagerParams* params)
{
    // The default is resolved before the hook runs, so the hook receives the configured type and
    // not the placeholder.
    if (type == kDefaultBackEnd) type = g_defaultType;
    if (g_factoryHook != nullptr) {
        // If the hook returns null or an unavailable manager, creation goes on as if no hook were
        // installed.
        if (CKTGraphicsManager* made = AvailableOrNull(g_factoryHook(type, fallback, params))) return made;
    }
    switch (type) {
    // GDI is the last resort and is returned without asking IsAvailable.
    case kGdi: return MakeBackEnd(kGdi, params);
    case kDirect2D:
        if (CKTGraphicsManager* made = AvailableOrNull(MakeBackEnd(kDirect2D, params))) return made;
        if (!fallback) return nullptr;
        // The order of retreat is Direct2D, GDI+, GDI; a request for GDI+ never goes back up to
        // Direct2D.
        if (CKTGraphicsManager* made = AvailableOrNull(MakeBackEnd(kGdiPlus, params))) return made;
        return MakeBackEnd(kGdi, params);
    case kGdiPlus:
        if (CKTGraphicsManager* made = AvailableOrNull(MakeBackEnd(kGdiPlus, params))) return made;
        if (!fallback) return nullptr;
        return MakeBackEnd(kGdi, params);
    default: return nullptr;
    }
}

void CKTGraphicsManager::SetBackEndMaker(int type, BackEndMaker maker)
{
    // The check keeps the table index in range; other types are ignored. A null maker brings the
    // built-in back end back.
    if (type > kDefaultBackEnd && type < kBackEndCount) g_backEndMakers[type] = maker;
}

void CKTGraphicsManager::SetFactoryHook(FactoryHook hook)
{
    g_factoryHook = hook;
}

void CKTGraphicsManager::SetDefaultType(int type)
{
    // The type is not checked here; with an unknown one, CreateInstance returns null for default
    // requests.
    g_defaultType = type;
}

int CKTGraphicsManager::GetDefaultType()
{
    return g_defaultType;
}

// Both constructors create the shadow brush, because the shadow setters use it without a null
// test.
CKTGraphicsManager::CKTGraphicsManager() : m_shadowBrush(std::make_unique<CKTBrush>()) {}

CKTGraphicsManager::CKTGraphicsManager(const CKTRect& offscreenRect, CKTImage* offscreenImage)
    : m_offscreenImage(offscreenImage), m_offscreenRect(offscreenRect), m_shadowBrush(std::make_unique<CKTBrush>())
{
}

CKTGraphicsManager::~CKTGraphicsManager()
{
    // Work from a copy: forgetting does not call back, but keep the walk
    // independent of the set anyway.
    const std::vector<CKTGraphicsResource*> rememberers(m_rememberers.begin(), m_rememberers.end());
    // Resources may outlive the manager, so their link to it is cut here. They are not destroyed;
    // that is the job of ReleaseResources.
    for (CKTGraphicsResource* resource : rememberers) resource->ForgetManager();
    m_rememberers.clear();
    m_resources.clear();
    m_resourceIndex.clear();
}

void CKTGraphicsManager::RegisterResource(CKTGraphicsResource* resource)
{
    if (resource == nullptr || resource->IsUnmanaged() || IsRegistered(resource)) return;
    // The index stores the resource's place in the list. List iterators stay valid while other
    // entries come and go, so unregistering needs no search through the list, and the order of
    // registration is kept.
    m_resourceIndex.emplace(resource, m_resources.insert(m_resources.end(), resource));
}

void CKTGraphicsManager::UnregisterResource(CKTGraphicsResource* resource)
{
    if (resource == nullptr || resource->IsUnmanaged()) return;
    const auto found = m_resourceIndex.find(resource);
    if (found == m_resourceIndex.end()) return;
    // The list entry goes first, because found holds its position and is invalid once the index
    // entry is erased.
    m_resources.erase(found->second);
    m_resourceIndex.erase(found);
}

BOOL CKTGraphicsManager::IsRegistered(const CKTGraphicsResource* resource) const
{
    return m_resourceIndex.contains(resource) ? TRUE : FALSE;
}

void CKTGraphicsManager::ReleaseResources(BOOL detach)
{
    // A resource's Destroy may unregister (or delete) others: walk a detached
    // list and skip whatever no longer remembers this manager.
    std::list<CKTGraphicsResource*> detached;
    // With the list and index emptied before the walk, an UnregisterResource call made from
    // Destroy finds nothing and cannot disturb the iteration.
    detached.swap(m_resources);
    m_resourceIndex.clear();
    for (CKTGraphicsResource* resource : detached) {
        // The pointer is merely compared here. It may already be dangling, so it must not be
        // followed before this test passes.
        if (!m_rememberers.contains(resource)) continue;
        resource->Destroy(detach);
    }
}

void CKTGraphicsManager::AddRememberer(CKTGraphicsResource* resource)
{
    m_rememberers.insert(resource);
}

void CKTGraphicsManager::RemoveRememberer(CKTGraphicsResource* resource)
{
    m_rememberers.erase(resource);
}

// Copies the parent's drawing settings and links to the topmost manager: if the parent has a
// parent of its own, that one is taken, so nested off-screen managers do not form a chain.
void CKTGraphicsManager::InheritFrom(CKTGraphicsManager& parent)
{
    m_capabilities = parent.m_capabilities;
    m_bitmapGradients = parent.m_bitmapGradients;
    EnableAntialiasing(parent.IsAntialiasingEnabled());
    // Resources register with the manager that outlives the off-screen ones.
    m_parent = parent.m_parent != nullptr ? parent.m_parent : &parent;
}

CKTColor CKTGraphicsManager::ResolveClearColor(const CKTColor& color)
{
    return color.IsEmpty() ? CKTColor::FromColorRef(globalData.clrWindow) : color;
}

void CKTGraphicsManager::DrawLine(double x1, double y1, double x2, double y2, const CKTBrush& brush, double width,
                                  const CKTStrokeStyle* style)
{
    DrawLine(CKTPoint(x1, y1, 0.0), CKTPoint(x2, y2, 0.0), brush, width, style);
}

void CKTGraphicsManager::DrawPolygon(const CKTPointsArray& points, const CKTBrush& fill, const CKTBrush& outline)
{
    DrawPolygon(points, fill, outline, 1.0, nullptr);
}

void CKTGraphicsManager::DrawPolygon(const CKTPointsArray& points, const CKTBrush& fill, const CKTBrush& outline,
                                     double width, const CKTStrokeStyle* style)
{
    constexpr INT_PTR kMinPolygonPoints = 3;
    const INT_PTR count = points.GetSize();
    // Fewer than three points draw nothing at all, not even a line between two.
    if (count < kMinPolygonPoints) return;
    // The fill comes before the outline so that it does not cover the inner half of the edges.
    if (!fill.IsEmpty()) {
        CKTComplexGeometry path(points[0], TRUE);
        for (INT_PTR i = 1; i < count; ++i) path.AddLine(points[i]);
        FillGeometry(path, fill);
    }
    if (outline.IsEmpty()) return;
    // The modulo closes the shape: with four points the last edge runs from point 3 back to point
    // 0.
    for (INT_PTR i = 0; i < count; ++i) DrawLine(points[i], points[(i + 1) % count], outline, width, style);
}

void CKTGraphicsManager::SetClipRect(const CKTRect& rect, int combineMode)
{
    CKTRectangleGeometry clip(rect);
    // The geometry lives just for this call, so a SetClipArea implementation must not keep a
    // pointer to it. The ellipse and rounded versions work the same way.
    SetClipArea(clip, combineMode);
    clip.Destroy(TRUE);
}

void CKTGraphicsManager::SetClipEllipse(const CKTEllipse& ellipse, int combineMode)
{
    CKTEllipseGeometry clip(ellipse);
    SetClipArea(clip, combineMode);
    clip.Destroy(TRUE);
}

void CKTGraphicsManager::SetClipRoundedRect(const CKTRoundedRect& rect, int combineMode)
{
    CKTRoundedRectangleGeometry clip(rect);
    SetClipArea(clip, combineMode);
    clip.Destroy(TRUE);
}

void CKTGraphicsManager::FillBeveledGeometry(const CKTBrush& brush, const CKTGeometry& outer, const CKTGeometry& inner)
{
    CKTColor dark, pale;
    // The brush's main colour and opacity are used; a gradient set on the brush has no effect
    // here.
    MakeGradientColorPair(brush.GetColor(), dark, pale);
    const CKTBrush outerBrush(dark, pale, kBevelOuterType, brush.GetOpacity());
    const CKTBrush innerBrush(brush.GetColor(), pale, kBevelInnerType, brush.GetOpacity());
    // The outer shape is filled first and the inner one over it, so the outer gradient remains
    // visible as a rim. Swapping the calls would cover the inner shape.
    FillGeometry(outer, outerBrush);
    FillGeometry(inner, innerBrush);
}

void CKTGraphicsManager::SetShadow(BOOL on, const CKTColor& color, int transparencyPercent, int angleDeg, int distance)
{
    m_shadowMode = on;
    // Switching off leaves the brush and offset as they are, so a later SetShadowOffset reuses the
    // earlier colour.
    if (!on) return;
    // Transparency is turned into opacity: 70 percent transparent gives (100 - 70) * 0.01 = 0.3.
    const CKTBrush wanted(color, (kFullyOpaquePercent - transparencyPercent) * kPercent);
    m_shadowBrush->CopyFrom(wanted);
    const double angle = angleDeg * std::numbers::pi / 180.0;
    // The y axis points down, so the sine is negated to make angles run counter-clockwise: 45
    // degrees at distance 10 puts the shadow about 7 right and 7 up.
    m_shadowOffset = CKTPoint(std::cos(angle) * distance, -std::sin(angle) * distance, 0.0);
}

void CKTGraphicsManager::SetShadowOffset(BOOL on, const CKTPoint& offset)
{
    m_shadowMode = on;
    if (!on) return;
    m_shadowOffset = offset;
    // The default grey applies only while no shadow colour has been set; an existing one is kept.
    if (m_shadowBrush->IsEmpty())
        m_shadowBrush->SetColor(CKTColor(kShadowGrey, kShadowGrey, kShadowGrey, 1.0), kShadowOpacity);
}

// Uses the even-odd rule over all figures: each figure that contains the point flips the answer.
// In the hole of a ring the point lies in both outlines, flips twice and counts as outside. A
// geometry that cannot be flattened contains nothing.
BOOL CKTGraphicsManager::IsPointInGeometry(const CKTGeometry& geometry, const CKTPoint& point)
{
    constexpr int kMinPolygonPoints = 3;
    KTFlattenedOutline outline;
    if (!geometry.GetFlattenedPoints(outline)) return FALSE;
    bool inside = false;
    std::size_t offset = 0;
    std::vector<CKTPoint> figure;
    for (const int count : outline.counts) {
        figure.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& p = outline.points[offset + static_cast<std::size_t>(i)];
            figure.emplace_back(p.x, p.y);
        }
        // The figures lie one after another in a single point array, so the offset must advance
        // even for figures too small to test.
        offset += static_cast<std::size_t>(count);
        if (count >= kMinPolygonPoints && PointInPolygon(figure.data(), count, point)) inside = !inside;
    }
    return inside ? TRUE : FALSE;
}

// Changes the bitmap in place, colouring first and brightness second. TRUE means that at least one
// step was applied; FALSE also covers an image that needs neither.
BOOL CKTGraphicsManager::ImageFromBitmap(const CKTImage& image, HBITMAP bitmap)
{
    if (image.IsEmpty() || bitmap == nullptr) return FALSE;
    BOOL applied = FALSE;
    const CKTColor& colorize = image.GetColorTheme();
    if (!colorize.IsEmpty()) {
        BYTE tables[kChannelTableBytes];
        // An alpha that is not a number colours nothing.
        const double share = std::isnan(colorize.a) ? 0.0 : std::clamp(colorize.a, 0.0, 1.0);
        // The tables start as identity and the colour is mixed in by whole percent: an alpha of
        // 0.5 gives 50, and fractions of a percent are cut off.
        BuildColorizeChannelTables(InitIdentityChannelTables(tables), colorize.ToColorRef(), int(share * 100.0));
        if (!BitmapApplyChannelTables(bitmap, COLORREF(-1), image.GetBitmapFlag(), tables, TRUE)) return FALSE;
        applied = TRUE;
    }
    const double effect = image.GetEffectValue();
    // The neutral value and values from 2.0 upwards skip this step. The adjustment stands before
    // "|| applied" on purpose: the other way round, a successful colouring would short-circuit it
    // and the brightness would never change.
    if (effect != CKTImage::kNeutralEffect && effect < 2.0)
        applied = BitmapAdjustBrightness(bitmap, COLORREF(-1), image.GetBitmapFlag(), effect) || applied;
    return applied;
}
