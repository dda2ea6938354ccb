// Start-up, binding, the drawing cycle, the world transform and the clip of
// the GDI+ back end.
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

#include <cfloat>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTTransformMatrix.h"
#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"

using namespace Gdiplus;

IMPLEMENT_DYNCREATE(CKTGraphicsManagerGdiPlus, CKTGraphicsManager)

namespace {

constexpr int kAllCapabilities = 63;
constexpr COLORREF kBlack = 0;

// A mode outside the four cases replaces the current clip.
Gdiplus::CombineMode GdiPlusCombineMode(int mode)
{
    switch (mode) {
    case CKTGraphicsManager::kIntersect: return CombineModeIntersect;
    case CKTGraphicsManager::kUnion: return CombineModeUnion;
    case CKTGraphicsManager::kXor: return CombineModeXor;
    case CKTGraphicsManager::kExclude: return CombineModeExclude;
    default: return CombineModeReplace;
    }
}

// The largest double stands for 0 in a rotation centre.
double CentreCoordinate(double value)
{
    return value == DBL_MAX ? 0.0 : value;
}

}  // namespace

CKTGraphicsManagerGdiPlus::CKTGraphicsManagerGdiPlus(CDC* dc, BOOL doubleBuffering)
{
    SetBackEndType(kGdiPlus);
    SetCapabilities(kAllCapabilities);
    // GDI+ has to run before BeginDraw can create its Graphics object. FALSE leaves GDI+ its own
    // background thread, so no hook is needed.
    GdiPlusRuntime::Instance().Startup(FALSE);
    BindDC(dc, doubleBuffering);
    // Without a DC no drawing cycle is opened; the caller can bind one and call BeginDraw later.
    if (m_boundDc != nullptr) BeginDraw();
}

// Neither starts GDI+ nor opens a cycle. CreateOffscreenManager first sets the parent and the
// drawing options and then calls BeginDraw itself.
CKTGraphicsManagerGdiPlus::CKTGraphicsManagerGdiPlus(const CKTRect& rect, CKTImage* image)
    : CKTGraphicsManager(rect, image)
{
    SetBackEndType(kGdiPlus);
    SetCapabilities(kAllCapabilities);
}

CKTGraphicsManagerGdiPlus::~CKTGraphicsManagerGdiPlus()
{
    // The cycle is ended first, while the memory DC still exists, so that an off-screen picture is
    // still delivered to its image.
    EndDraw();
    m_transformStack.clear();
    ReleaseResources(FALSE);
    // The DC goes before the bitmap, because a bitmap cannot be deleted while it is selected into
    // a DC.
    if (m_memoryDc.GetSafeHdc() != nullptr) m_memoryDc.DeleteDC();
    if (m_offscreenBitmap != nullptr) DeleteObject(m_offscreenBitmap);
}

void CKTGraphicsManagerGdiPlus::ShutdownGdiPlus()
{
    GdiPlusRuntime::Instance().Shutdown();
}

BOOL CKTGraphicsManagerGdiPlus::IsAvailable() const
{
    return GdiPlusRuntime::GetStartCount() > 0 ? TRUE : FALSE;
}

// Climbs the parent links to the topmost manager. A manager without a parent, or one that is its
// own parent, ends the climb.
CKTGraphicsManager& CKTGraphicsManagerGdiPlus::Root()
{
    CKTGraphicsManager* root = this;
    while (root->GetParentManager() != nullptr && root->GetParentManager() != root) root = root->GetParentManager();
    return *root;
}

// Null when there is no parent or when the parent belongs to another back end.
CKTGraphicsManagerGdiPlus* CKTGraphicsManagerGdiPlus::ParentGdiPlus() const
{
    return dynamic_cast<CKTGraphicsManagerGdiPlus*>(GetParentManager());
}

// Compares the topmost managers, so a resource made by a window's manager also fits its off-screen
// managers, and the other way round. A resource without an owner fits too.
bool CKTGraphicsManagerGdiPlus::SameFamily(const CKTGraphicsResource& resource)
{
    CKTGraphicsManager* owner = resource.GetManager();
    if (owner == nullptr) return true;
    while (owner->GetParentManager() != nullptr && owner->GetParentManager() != owner) owner = owner->GetParentManager();
    return owner == &Root();
}

// Null for a memory or printer DC, as these belong to no window.
HWND CKTGraphicsManagerGdiPlus::PaintingWindow() const
{
    HDC hdc = m_boundDc != nullptr ? m_boundDc->GetSafeHdc() : nullptr;
    return hdc != nullptr ? WindowFromDC(hdc) : nullptr;
}

// The rectangle is not used; this form simply asks for double buffering.
void CKTGraphicsManagerGdiPlus::BindDC(CDC* dc, const CRect&)
{
    BindDC(dc, TRUE);
}

void CKTGraphicsManagerGdiPlus::BindDC(CDC* dc, BOOL doubleBuffering)
{
    // An off-screen manager draws into its own memory bitmap, so it takes no DC.
    if (GetOffscreenImage() != nullptr) return;
    m_boundDc = dc;
    HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    // Buffering is used only for a DC that belongs to a window and is not printing. The test for a
    // handle comes first because the later ones use the handle and the DC.
    m_doubleBuffering = hdc != nullptr && doubleBuffering && WindowFromDC(hdc) != nullptr && !dc->IsPrinting() &&
                                GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASPRINTER
                            ? TRUE
                            : FALSE;
}

// Reports success only by setting m_currentDc. Each early return leaves it null, which BeginDraw
// takes as failure.
void CKTGraphicsManagerGdiPlus::OpenOffscreenCycle()
{
    const CKTRect& area = GetOffscreenRect();
    const int width = int(area.Width()), height = int(area.Height());
    if (width <= 0 || height <= 0) return;
    if (m_memoryDc.GetSafeHdc() == nullptr && !m_memoryDc.CreateCompatibleDC(nullptr)) return;
    m_offscreenBitmap = CKTDrawManager::CreateDibSection32(CSize(width, height), nullptr);
    if (m_offscreenBitmap == nullptr) return;
    // The bitmap that was selected before is remembered, because EndDraw must put it back before
    // the picture is read.
    m_previousBitmap = m_memoryDc.SelectObject(m_offscreenBitmap);
    m_memoryDc.FillSolidRect(0, 0, width, height, kBlack);
    CKTGraphicsManagerGdiPlus* parent = ParentGdiPlus();
    // The bitmap starts with what the parent has drawn so far, so blended and smoothed drawing
    // mixes with the real background. For an area from (20, 10) to (120, 60), the bitmap is 100 by
    // 50 and its pixel (0, 0) comes from the parent's (20, 10).
    if (parent != nullptr && parent->m_currentDc != nullptr)
        m_memoryDc.BitBlt(0, 0, width, height, parent->m_currentDc, int(area.left), int(area.top), SRCCOPY);
    m_currentDc = &m_memoryDc;
}

// Opens one drawing cycle on the off-screen bitmap, the double buffer or the bound DC, in that
// order of choice. FALSE when a cycle is already open or no target can be drawn on; EndDraw closes
// the cycle.
BOOL CKTGraphicsManagerGdiPlus::BeginDraw()
{
    if (m_graphics != nullptr) return FALSE;
    if (GetOffscreenImage() != nullptr) {
        OpenOffscreenCycle();
        if (m_currentDc == nullptr) return FALSE;
    } else if (m_doubleBuffering) {
        // BindDC sets m_doubleBuffering only for a DC with a handle and a window, so both can be
        // used here without another test.
        m_doubleBuffer = std::make_unique<CKTMemDC>(*m_boundDc, WindowFromDC(m_boundDc->GetSafeHdc()), BYTE(0),
                                                    GetDpiScale());
        m_currentDc = &m_doubleBuffer->GetDC();
    } else {
        m_currentDc = m_boundDc;
    }
    auto graphics = std::make_unique<Graphics>(m_currentDc != nullptr ? m_currentDc->GetSafeHdc() : nullptr);
    if (graphics->Native() == nullptr) {
        // No graphics object, no cycle: nothing is left half built.
        EndDraw();
        return FALSE;
    }
    // A non-null m_graphics is the mark of an open cycle, so it is set only after the check.
    // EnableAntialiasing below needs it as well.
    m_graphics = std::move(graphics);
    m_graphics->SetPixelOffsetMode(PixelOffsetModeHighQuality);
    // One unit is one device pixel on every target; the GDI+ default unit would depend on the
    // device.
    m_graphics->SetPageUnit(UnitPixel);
    EnableAntialiasing(TRUE);
    return TRUE;
}

void CKTGraphicsManagerGdiPlus::DeliverOffscreenPicture()
{
    CKTImage* image = GetOffscreenImage();
    // Without an image or a bitmap there is nothing to deliver, as when a window's manager ends
    // its cycle or EndDraw runs a second time.
    if (image == nullptr || m_offscreenBitmap == nullptr) return;
    // GDI+ must not read a bitmap that is selected into a DC, so the memory DC goes first. The
    // next cycle creates a new one.
    m_memoryDc.DeleteDC();
    image->Destroy(TRUE);
    Bitmap* picture = Bitmap::FromHBITMAP(m_offscreenBitmap, nullptr);
    image->AttachToManager(this, picture);
    DeleteObject(m_offscreenBitmap);
    m_offscreenBitmap = nullptr;
}

// Closes the cycle; the order matters. The Graphics object goes first, so that its pending drawing
// reaches the target before the buffer is copied or the bitmap is read. Without an open cycle the
// tests below skip what is not there.
void CKTGraphicsManagerGdiPlus::EndDraw()
{
    if (m_graphics != nullptr) ReleaseClipArea();
    m_graphics.reset();
    m_doubleBuffer.reset();  // copies the buffer onto the bound DC
    if (m_previousBitmap != nullptr && m_memoryDc.GetSafeHdc() != nullptr) m_memoryDc.SelectObject(m_previousBitmap);
    m_previousBitmap = nullptr;
    DeliverOffscreenPicture();
    // Delivery clears the handle, so this frees only a bitmap that was not delivered.
    if (m_offscreenBitmap != nullptr) {
        DeleteObject(m_offscreenBitmap);
        m_offscreenBitmap = nullptr;
    }
    // Must be null between cycles: BeginDraw judges OpenOffscreenCycle by this pointer, and an old
    // value would pass for success.
    m_currentDc = nullptr;
}

// Returns a manager with its cycle already open, owned by the caller, or null on failure. An area
// less than one pixel wide passes the test below, but its width is cut to 0 and BeginDraw then
// fails.
CKTGraphicsManager* CKTGraphicsManagerGdiPlus::CreateOffscreenManager(const CKTRect& rect, CKTImage* image)
{
    if (m_boundDc == nullptr || rect.left == rect.right || rect.top == rect.bottom) return nullptr;
    auto offscreen = std::make_unique<CKTGraphicsManagerGdiPlus>(rect, image);
    offscreen->SetCapabilities(GetCapabilities());
    offscreen->SetBitmapGradients(UsesBitmapGradients());
    offscreen->SetDrawFlags(GetDrawFlags());
    // The parent must be set before BeginDraw, which copies the parent's pixels as the background.
    offscreen->SetParentManager(this);
    const BOOL antialiasing = IsAntialiasingEnabled();
    if (!offscreen->BeginDraw()) return nullptr;
    // BeginDraw always switches smoothing on, so this manager's own setting is applied afterwards.
    offscreen->EnableAntialiasing(antialiasing);
    return offscreen.release();
}

void CKTGraphicsManagerGdiPlus::Clear(const CKTColor& color)
{
    if (m_graphics == nullptr) return;
    // The empty colour is the window colour, opaque.
    const ARGB fill = ColorToArgb(ResolveClearColor(color), 1.0);
    m_graphics->Clear(Color(fill));
}

// The setting lives only in the Graphics object. It has no effect outside a cycle and is lost when
// the cycle ends.
void CKTGraphicsManagerGdiPlus::EnableAntialiasing(BOOL enable)
{
    if (m_graphics != nullptr) m_graphics->SetSmoothingMode(enable ? SmoothingModeAntiAlias : SmoothingModeNone);
}

BOOL CKTGraphicsManagerGdiPlus::IsAntialiasingEnabled() const
{
    if (m_graphics == nullptr) return FALSE;
    // Every smoothing mode other than none counts as enabled.
    return m_graphics->GetSmoothingMode() != SmoothingModeNone ? TRUE : FALSE;
}

// ---- world transform ----

void CKTGraphicsManagerGdiPlus::PushTransform()
{
    if (m_graphics == nullptr) return;
    // Saves a copy of the current transform and leaves the transform itself as it is. EndDraw does
    // not empty the stack, so pushes and pops should balance within a cycle.
    auto saved = std::make_unique<Matrix>();
    m_graphics->GetTransform(saved.get());
    m_transformStack.push_back(std::move(saved));
}

// FALSE when no cycle is open or nothing was saved; the current transform then stays.
BOOL CKTGraphicsManagerGdiPlus::PopTransform()
{
    if (m_graphics == nullptr || m_transformStack.empty()) return FALSE;
    m_graphics->SetTransform(m_transformStack.back().get());
    m_transformStack.pop_back();
    return TRUE;
}

void CKTGraphicsManagerGdiPlus::ResetTransform()
{
    if (m_graphics != nullptr) m_graphics->ResetTransform();
}

void CKTGraphicsManagerGdiPlus::Rotate(double angle, const CKTPoint& centre)
{
    if (m_graphics == nullptr || angle == 0.0) return;
    // The centre moves with the shadow offset, so a shadow turns about its own shifted centre and
    // keeps its place relative to the shape.
    const float x = ShiftX(CentreCoordinate(centre.x)), y = ShiftY(CentreCoordinate(centre.y));
    // Each step is prepended, so the last call acts on a point first: move the centre to the
    // origin, turn, move back. GDI+ turns clockwise for positive angles, hence the minus sign.
    // With centre (50, 40) and angle 90, the point (60, 40) goes to (50, 30), an anticlockwise
    // quarter turn on screen.
    m_graphics->TranslateTransform(x, y, MatrixOrderPrepend);
    m_graphics->RotateTransform(float(-angle), MatrixOrderPrepend);
    m_graphics->TranslateTransform(-x, -y, MatrixOrderPrepend);
}

void CKTGraphicsManagerGdiPlus::Scale(const CKTSize& scale, const CKTPoint& centre)
{
    if (m_graphics == nullptr) return;
    // Without a centre the scaling is about the origin, so positions move as well as sizes.
    if (centre.IsNoPoint()) {
        m_graphics->ScaleTransform(float(scale.cx), float(scale.cy), MatrixOrderPrepend);
        return;
    }
    // The same prepended order as in Rotate keeps the centre fixed: with scale 2 and centre 10, a
    // coordinate of 15 becomes 20 and 10 stays 10.
    m_graphics->TranslateTransform(float(centre.x), float(centre.y), MatrixOrderPrepend);
    m_graphics->ScaleTransform(float(scale.cx), float(scale.cy), MatrixOrderPrepend);
    m_graphics->TranslateTransform(float(-centre.x), float(-centre.y), MatrixOrderPrepend);
}

// The offset is prepended, so it is measured in the current, already transformed units: after a
// scale of 2, an offset of 5 moves the drawing 10 pixels.
void CKTGraphicsManagerGdiPlus::Translate(const CKTSize& offset)
{
    if (m_graphics != nullptr) m_graphics->TranslateTransform(float(offset.cx), float(offset.cy), MatrixOrderPrepend);
}

void CKTGraphicsManagerGdiPlus::MultiplyTransform(const CKTTransformMatrix& transform)
{
    if (m_graphics == nullptr || transform.GetValueCount() == 0) return;
    Matrix matrix;
    TransformToMatrix(matrix, transform);
    m_graphics->MultiplyTransform(&matrix, MatrixOrderPrepend);
}

void CKTGraphicsManagerGdiPlus::TransformToMatrix(Matrix& matrix, const CKTTransformMatrix& transform,
                                                  const CKTSize& referenceSize)
{
    // Missing values are the identity's, so a short list is never singular.
    constexpr double kIdentity[6] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    double values[6];
    for (int i = 0; i < 6; ++i) values[i] = i < transform.GetValueCount() ? transform.GetValue(i) : kIdentity[i];
    // An offset between -1 and 1, other than 0, is read as a share of the reference size. With a
    // width of 200, 0.5 becomes 100 and 1 becomes 200, while 3 stays 3. A reference size of 0
    // turns this off.
    const auto fraction = [](double value) { return value != 0.0 && std::abs(value) <= 1.0; };
    if (referenceSize.cx > 0 && fraction(values[4])) values[4] *= referenceSize.cx;
    if (referenceSize.cy > 0 && fraction(values[5])) values[5] *= referenceSize.cy;
    matrix.SetElements(float(values[0]), float(values[1]), float(values[2]), float(values[3]), float(values[4]),
                       float(values[5]));
}

// Returns a GDI+ state that covers the transform and the clip, but not m_transformStack. 0 means
// that no cycle is open, and RestoreState ignores it.
UINT CKTGraphicsManagerGdiPlus::SaveState()
{
    return m_graphics != nullptr ? m_graphics->Save() : 0;
}

void CKTGraphicsManagerGdiPlus::RestoreState(UINT state)
{
    if (m_graphics != nullptr && state != 0) m_graphics->Restore(state);
}

// ---- clipping ----

void CKTGraphicsManagerGdiPlus::SetClipArea(const CKTGeometry& geometry, int combineMode)
{
    if (m_graphics == nullptr) return;
    auto* native = static_cast<KTGdiPlusGeometry*>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    // When no native geometry can be made, the clip stays as it was.
    if (native == nullptr) return;
    // A native geometry holds either a region or a path, and isRegion tells which of the two
    // pointers to use.
    if (native->isRegion) m_graphics->SetClip(native->region.get(), GdiPlusCombineMode(combineMode));
    else m_graphics->SetClip(native->path.get(), GdiPlusCombineMode(combineMode));
}

// Removes the whole clip, not just the last area set. To return to an earlier clip, use SaveState
// and RestoreState around SetClipArea.
void CKTGraphicsManagerGdiPlus::ReleaseClipArea()
{
    if (m_graphics != nullptr) m_graphics->ResetClip();
}

// In shadow mode the same drawing code yields a shifted copy: with an offset of 3, an x of 10
// becomes 13. The sum is made in double and narrowed only at the end.
float CKTGraphicsManagerGdiPlus::ShiftX(double x) const
{
    return float(IsShadowMode() ? x + GetShadowOffset().x : x);
}

float CKTGraphicsManagerGdiPlus::ShiftY(double y) const
{
    return float(IsShadowMode() ? y + GetShadowOffset().y : y);
}
