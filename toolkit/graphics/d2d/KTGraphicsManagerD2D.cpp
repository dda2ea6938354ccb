// Start-up and self-test, binding, the drawing cycle, off-screen managers,
// clearing, antialiasing and the transform stack of the Direct2D back end.
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/afxframe/CPrintInfo.h"
#include "platform/base/Module.h"
#include "platform/d2d/D2D1Helper.h"
#include "platform/user/SystemMetrics.h"
#include "platform/wic/WinCodec.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGraphicsResource.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTTransformMatrix.h"
#include "toolkit/graphics/KTBitmapBits.h"

IMPLEMENT_DYNCREATE(CKTGraphicsManagerD2D, CKTGraphicsManager)

int CKTGraphicsManagerD2D::UseSoftwareRendering = 0;
int CKTGraphicsManagerD2D::SnapStraightLines = 1;
int CKTGraphicsManagerD2D::SnapRectangles = 1;
int CKTGraphicsManagerD2D::UseGdiFontFamily = 0;
int CKTGraphicsManagerD2D::MeasureTrailingWhitespace = 0;

namespace {

constexpr int kAllCapabilities = 63;
constexpr float kDefaultDpi = 96.0f;
constexpr int kTestSize = 9;
constexpr int kTestOverlap = 2;
// Allowed in both directions for each channel, so blue, expected at 128, passes from 123 to 133.
constexpr int kTestTolerance = 5;
constexpr BYTE kTestBlue = 128, kTestGreen = 192, kTestRed = 255, kOpaque = 255;
// The result by which Direct2D's EndDraw reports that the target is lost and its resources must be
// made again.
constexpr HRESULT kRecreateTarget = static_cast<HRESULT>(0x8899000C);
constexpr int kHalftone = 4;

// What start-up made; zero until then.
struct D2DRuntime {
    // Both libraries stay loaded while their factories live, since the code of those objects is
    // inside them.
    HMODULE d2dLibrary = nullptr;
    HMODULE writeLibrary = nullptr;
    ID2D1Factory* factory = nullptr;
    IDWriteFactory* writeFactory = nullptr;
    // InitD2D does not fill this one. GdiInterop hands out a reference to the slot, so it can be
    // filled later, and ReleaseFactories empties it with the rest.
    IDWriteGdiInterop* gdiInterop = nullptr;
    IWICImagingFactory* imagingFactory = nullptr;
    float dpiX = kDefaultDpi;
    float dpiY = kDefaultDpi;
    // Set from just before the self-test until ReleaseFactories. The flag below stays set once the
    // self-test has failed, and so stops later attempts.
    int initialised = 0;
    int unavailable = 0;
};

D2DRuntime& Runtime()
{
    // A local static is made on the first call, so other static initialisers can use it too.
    static D2DRuntime runtime;
    return runtime;
}

template <typename Interface>
void ReleaseAndClear(Interface*& object)
{
    // The pointer is cleared through the reference, so a second call on the same slot does
    // nothing.
    if (object != nullptr) object->Release();
    object = nullptr;
}

using CreateD2DFactory = HRESULT (*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
using CreateWriteFactory = HRESULT (*)(DWRITE_FACTORY_TYPE, REFIID, IUnknown**);

// The desktop's DPI: the window or system query of user32, else the
// desktop DC's logical pixels.
void MeasureDesktopDpi(D2DRuntime& runtime)
{
    runtime.dpiX = runtime.dpiY = kDefaultDpi;
    const HWND desktop = GetDesktopWindow();
    bool measured = false;
    if (HMODULE user = LoadLibraryA("user32.dll")) {
        using ForWindow = UINT (*)(HWND);
        using ForSystem = UINT (*)();
        // Looked up at run time, because older versions of Windows do not export these functions.
        auto forWindow = KTBoundFunction<ForWindow>(GetProcAddress(user, "GetDpiForWindow"));
        auto forSystem = KTBoundFunction<ForSystem>(GetProcAddress(user, "GetDpiForSystem"));
        // A query that answers 0 knows nothing: the next source is asked.
        const UINT dpi = forWindow != nullptr && desktop != nullptr ? forWindow(desktop)
                         : forSystem != nullptr                    ? forSystem()
                                                                   : 0;
        // The system query is used only when the window query or the desktop window is missing. A
        // 0 from whichever was asked leads on to the DC below.
        if (dpi > 0) {
            runtime.dpiX = runtime.dpiY = float(dpi);
            measured = true;
        }
        FreeLibrary(user);
    }
    // Without a desktop window there is no DC to ask, and the default of 96 stays.
    if (measured || desktop == nullptr) return;
    if (HDC dc = GetDC(desktop)) {
        // Both axes must be known, otherwise both keep the default.
        if (GetDeviceCaps(dc, LOGPIXELSX) > 0 && GetDeviceCaps(dc, LOGPIXELSY) > 0) {
            runtime.dpiX = float(GetDeviceCaps(dc, LOGPIXELSX));
            runtime.dpiY = float(GetDeviceCaps(dc, LOGPIXELSY));
        }
        ReleaseDC(desktop, dc);
    }
}

bool NearTestValue(BYTE value, BYTE expected)
{
    return std::abs(int(value) - int(expected)) <= kTestTolerance;
}

}  // namespace

// ---- process-wide start-up ----

BOOL CKTGraphicsManagerD2D::InitD2D(D2D1_FACTORY_TYPE type, DWRITE_FACTORY_TYPE writeType)
{
    D2DRuntime& runtime = Runtime();
    // Start-up runs once. A failed self-test is final, while a failure before the Direct2D factory
    // exists sets neither flag, so the next call tries again.
    if (runtime.unavailable) return FALSE;
    if (runtime.initialised) return TRUE;
    // COM must be running before CoCreateInstance is called for the imaging factory below.
    if (!globalData.InitializeCOM()) return FALSE;
    runtime.d2dLibrary = LoadLibraryA("D2D1.dll");
    if (runtime.d2dLibrary == nullptr) return FALSE;
    auto create = KTBoundFunction<CreateD2DFactory>(GetProcAddress(runtime.d2dLibrary, "D2D1CreateFactory"));
    if (create == nullptr ||
        create(type, IID_ID2D1Factory, nullptr, reinterpret_cast<void**>(&runtime.factory)) < 0) {
        runtime.factory = nullptr;
        return FALSE;
    }
    MeasureDesktopDpi(runtime);
    // Text and imaging are optional: if either factory cannot be made its pointer stays null and
    // start-up goes on. Users of GetWriteFactory and GetImagingFactory must therefore expect null.
    runtime.writeLibrary = LoadLibraryA("DWrite.dll");
    if (runtime.writeLibrary != nullptr) {
        auto createWrite =
            KTBoundFunction<CreateWriteFactory>(GetProcAddress(runtime.writeLibrary, "DWriteCreateFactory"));
        if (createWrite != nullptr &&
            createWrite(writeType, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(&runtime.writeFactory)) < 0)
            runtime.writeFactory = nullptr;
    }
    if (CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         reinterpret_cast<LPVOID*>(&runtime.imagingFactory)) < 0)
        runtime.imagingFactory = nullptr;
    // Must be set before the self-test, which constructs a manager whose constructor calls InitD2D
    // again. That inner call has to return at once instead of starting over.
    runtime.initialised = 1;
    if (RunSelfTest()) return TRUE;
    // This clears the initialised flag but not the unavailable one, so later calls return FALSE
    // without loading anything.
    ReleaseFactories();
    return FALSE;
}

BOOL CKTGraphicsManagerD2D::RunSelfTest()
{
    D2DRuntime& runtime = Runtime();
    // Normally the default target is tried first and the software target second. If software
    // rendering is already chosen, one pass is enough.
    const int passes = UseSoftwareRendering ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        runtime.unavailable = 0;
        if (DrawsTheTestColour()) return TRUE;
        // A failed set-up, bind or cycle ends the test without a software attempt. Only wrong or
        // unreadable pixels lead to the second pass.
        if (runtime.unavailable) break;
        // Wrong pixels: the software path decides, or nothing is left.
        if (UseSoftwareRendering) runtime.unavailable = 1;
        // The setting outlives the test: when the second pass succeeds, managers created without
        // parameters also use software rendering.
        UseSoftwareRendering = 1;
    }
    runtime.unavailable = 1;
    return FALSE;
}

// Draws the test colour two pixels beyond every edge of a 9 x 9 DIB and
// reads it back; a failed bind or cycle makes Direct2D unavailable.
BOOL CKTGraphicsManagerD2D::DrawsTheTestColour()
{
    D2DRuntime& runtime = Runtime();
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr)) {
        runtime.unavailable = 1;
        return FALSE;
    }
    LPVOID bits = nullptr;
    HBITMAP dib = CKTDrawManager::CreateDibSection32(CSize(kTestSize, kTestSize), &bits);
    if (dib == nullptr) {
        runtime.unavailable = 1;
        return FALSE;
    }
    // The replaced object is kept, because the DIB must be deselected before it can be deleted.
    HGDIOBJ previous = memory.SelectObject(dib);
    {
        // A null DC keeps the constructor from binding or starting a cycle, so the test does both
        // itself and can check each one. The inner scope destroys the manager while its DC still
        // holds the DIB.
        CKTGraphicsManagerD2D test(nullptr, 1, nullptr);
        test.BindDC(&memory, CRect(0, 0, kTestSize, kTestSize));
        if (test.IsBindFailed() || !test.BeginDraw()) {
            runtime.unavailable = 1;
        } else {
            test.Clear(CKTColor());
            // The test bytes divided by 255: 192 / 255 = 0.7529 for green and 128 / 255 = 0.50196
            // for blue.
            CKTBrush colour(CKTColor(1.0, 0.7529411911964417, 0.501960813999176, 1.0), 1.0);
            test.FillRectangle(CKTRect(-kTestOverlap, kTestSize + kTestOverlap, -kTestOverlap, kTestSize + kTestOverlap),
                               colour);
            // A DC target delivers its drawing to the DC at EndDraw, so the pixels can be read
            // only after this.
            test.EndDraw();
        }
    }
    memory.SelectObject(previous);
    BOOL passed = FALSE;
    if (!runtime.unavailable) {
        CKTBitmapBits pixels;
        // An attach that fails counts as wrong pixels. Otherwise both loops stop at the first
        // pixel outside the tolerance.
        passed = pixels.AttachBitmap(dib);
        for (int y = 0; passed && y < pixels.Height(); ++y) {
            const BYTE* row = pixels.Row(y);
            for (int x = 0; passed && x < pixels.Width(); ++x) passed = IsSelfTestPixel(row + x * 4);
        }
    }
    DeleteObject(dib);
    return passed;
}

void CKTGraphicsManagerD2D::ReleaseFactories()
{
    D2DRuntime& runtime = Runtime();
    if (!runtime.initialised) return;
    // Objects go before the libraries that implement them, since Release runs code inside those
    // libraries.
    ReleaseAndClear(runtime.factory);
    ReleaseAndClear(runtime.gdiInterop);
    ReleaseAndClear(runtime.writeFactory);
    ReleaseAndClear(runtime.imagingFactory);
    if (runtime.d2dLibrary != nullptr) FreeLibrary(runtime.d2dLibrary);
    runtime.d2dLibrary = nullptr;
    if (runtime.writeLibrary != nullptr) FreeLibrary(runtime.writeLibrary);
    runtime.writeLibrary = nullptr;
    runtime.initialised = 0;
}

ID2D1Factory* CKTGraphicsManagerD2D::GetFactory()
{
    return Runtime().factory;
}

IDWriteFactory* CKTGraphicsManagerD2D::GetWriteFactory()
{
    return Runtime().writeFactory;
}

IWICImagingFactory* CKTGraphicsManagerD2D::GetImagingFactory()
{
    return Runtime().imagingFactory;
}

BOOL CKTGraphicsManagerD2D::IsSelfTestPixel(const BYTE* pixel)
{
    return NearTestValue(pixel[0], kTestBlue) && NearTestValue(pixel[1], kTestGreen) &&
                   NearTestValue(pixel[2], kTestRed) && NearTestValue(pixel[3], kOpaque)
               ? TRUE
               : FALSE;
}

IDWriteGdiInterop*& CKTGraphicsManagerD2D::GdiInterop()
{
    return Runtime().gdiInterop;
}

BOOL CKTGraphicsManagerD2D::IsInitialised()
{
    return Runtime().initialised ? TRUE : FALSE;
}

float CKTGraphicsManagerD2D::GetDesktopDpiX()
{
    return Runtime().dpiX;
}

float CKTGraphicsManagerD2D::GetDesktopDpiY()
{
    return Runtime().dpiY;
}

// ---- the manager ----

CKTGraphicsManagerD2D::CKTGraphicsManagerD2D(CDC* dc, int flag, const CKTGraphicsManagerParams* params)
{
    SetBackEndType(kDirect2D);
    SetCapabilities(kAllCapabilities);
    // If start-up fails no target is created here. The manager still exists, but BeginDraw has
    // nothing to draw on and returns FALSE.
    if (InitD2D()) {
        // Given parameters decide on their own. The process-wide setting, which the self-test may
        // have changed, counts only without them.
        const bool software = params != nullptr ? params->softwareRendering != 0 : UseSoftwareRendering != 0;
        const bool premultiplied = params != nullptr && params->premultipliedAlpha != 0;
        D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
            software ? D2D1_RENDER_TARGET_TYPE_SOFTWARE : D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM,
                              premultiplied ? D2D1_ALPHA_MODE_PREMULTIPLIED : D2D1_ALPHA_MODE_IGNORE),
            params != nullptr && params->dpiX > 0.0f ? params->dpiX : kDefaultDpi,
            params != nullptr && params->dpiY > 0.0f ? params->dpiY : kDefaultDpi);
        if (GetFactory()->CreateDCRenderTarget(&properties, &m_target) < 0) m_target = nullptr;
    }
    // The cast picks the overload that finds the target rectangle itself.
    BindDC(dc, BOOL(flag));
    // A manager constructed on a DC is already inside a drawing cycle, which its destructor ends.
    // If the bind failed, BeginDraw refuses.
    if (dc != nullptr && m_target != nullptr) BeginDraw();
}

// Makes no target of its own. BeginDraw creates one from the parent, so the parent must be set
// before that call, as CreateOffscreenManager does.
CKTGraphicsManagerD2D::CKTGraphicsManagerD2D(const CKTRect& rect, CKTImage* image) : CKTGraphicsManager(rect, image)
{
    SetBackEndType(kDirect2D);
    SetCapabilities(kAllCapabilities);
}

CKTGraphicsManagerD2D::~CKTGraphicsManagerD2D()
{
    // Ends a cycle that is still open, so its drawing is delivered while the targets exist.
    // Without an open cycle it does nothing.
    EndDraw();
    m_transformStack.clear();
    // Resources let go of their native objects before the target they were made for is released.
    ReleaseResources(FALSE);
    if (GetFactory() != nullptr) {
        ReleaseAndClear(m_clipLayer);
        ReleaseAndClear(m_opacityLayer);
        ReleaseAndClear(m_offscreen);
        ReleaseAndClear(m_target);
    }
    ClosePrintBitmap();
}

BOOL CKTGraphicsManagerD2D::IsAvailable() const
{
    // More than a query: the first call runs the whole start-up, including the self-test.
    return InitD2D();
}

CKTGraphicsManagerD2D* CKTGraphicsManagerD2D::ParentD2D() const
{
    // Null without a parent and also for a parent of another back end. In both cases BeginDraw
    // uses the manager's own target.
    return dynamic_cast<CKTGraphicsManagerD2D*>(GetParentManager());
}

const CKTGraphicsManager* CKTGraphicsManagerD2D::Root() const
{
    // A manager that is its own parent ends the chain like one without a parent, otherwise the
    // loop would never stop.
    const CKTGraphicsManager* root = this;
    while (root->GetParentManager() != nullptr && root->GetParentManager() != root) root = root->GetParentManager();
    return root;
}

BOOL CKTGraphicsManagerD2D::IsSameRootManager(const CKTGraphicsManager* owner) const
{
    // No owner counts as a match.
    if (owner == nullptr) return TRUE;
    while (owner->GetParentManager() != nullptr && owner->GetParentManager() != owner) owner = owner->GetParentManager();
    return owner == Root() ? TRUE : FALSE;
}

HWND CKTGraphicsManagerD2D::PaintingWindow() const
{
    HDC hdc = m_boundDc != nullptr ? m_boundDc->GetSafeHdc() : nullptr;
    return hdc != nullptr ? WindowFromDC(hdc) : nullptr;
}

// ---- binding ----

void CKTGraphicsManagerD2D::BindDC(CDC* dc, const CRect& target)
{
    m_bindFailed = FALSE;
    // While an off-screen target is open, drawing goes there, and the bound DC is left as it is.
    if (m_offscreen != nullptr) return;
    m_boundDc = dc;
    if (m_target == nullptr || dc == nullptr) return;
    // Coordinates are device pixels, as for the other back ends, whatever
    // the desktop's DPI: a DIP is a pixel unless a DPI scale asks for more.
    if (GetDpiScale() > 0.0) {
        // A scale of 1.5 gives 144 DPI, so one unit covers one and a half pixels.
        const float dpi = float(GetDpiScale()) * kDefaultDpi;
        m_target->SetDpi(dpi, dpi);
    }
    HRESULT result;
    if (dc->IsPrinting()) {
        // Pages are drawn into a bitmap first, and EndDraw copies it to the printer.
        OpenPrintBitmap(target);
        result = m_target->BindDC(m_printDc.GetSafeHdc(), &target);
    } else {
        result = m_target->BindDC(dc->GetSafeHdc(), &target);
    }
    if (result < 0) {
        // Remembered so that BeginDraw refuses until a later bind succeeds.
        m_bindFailed = TRUE;
        ClosePrintBitmap();
    }
}

// The flag is ignored. The rectangle comes from the page when printing and otherwise from the
// client area of the DC's window.
void CKTGraphicsManagerD2D::BindDC(CDC* dc, BOOL)
{
    m_bindFailed = FALSE;
    m_boundDc = dc;
    if (dc == nullptr) return;
    CRect target;
    if (dc->IsPrinting()) {
        // Only the size of the page area is used here, and its origin is added again on delivery.
        // An area from (100, 50) to (900, 650) is drawn as 0, 0, 800, 600 and then copied to (100,
        // 50).
        const auto* info = static_cast<const CPrintInfo*>(GetPrintInfo());
        if (info != nullptr)
            target.SetRect(0, 0, info->m_rectDraw.Width(), info->m_rectDraw.Height());
        else
            target.SetRect(0, 0, GetDeviceCaps(dc->GetSafeHdc(), HORZRES), GetDeviceCaps(dc->GetSafeHdc(), VERTRES));
    } else {
        const HWND window = WindowFromDC(dc->GetSafeHdc());
        // A memory DC belongs to no window, so it has to be bound through the overload that takes
        // a rectangle.
        if (window == nullptr) {
            m_bindFailed = TRUE;
            return;
        }
        GetClientRect(window, &target);
    }
    BindDC(dc, target);
}

void CKTGraphicsManagerD2D::OpenPrintBitmap(const CRect& target)
{
    // Drops what an earlier bind left, since m_printDc can hold just one DC.
    ClosePrintBitmap();
    if (!m_printDc.CreateCompatibleDC(nullptr)) return;
    m_printBitmap = CKTDrawManager::CreateDibSection32(CSize(target.Width(), target.Height()), nullptr);
    if (m_printBitmap != nullptr) m_previousBitmap = m_printDc.SelectObject(m_printBitmap);
}

void CKTGraphicsManagerD2D::ClosePrintBitmap()
{
    if (m_printDc.GetSafeHdc() != nullptr) {
        // The old bitmap goes back first, because GDI does not delete a bitmap that is still
        // selected.
        if (m_previousBitmap != nullptr) m_printDc.SelectObject(m_previousBitmap);
        m_printDc.DeleteDC();
    }
    m_previousBitmap = nullptr;
    if (m_printBitmap != nullptr) DeleteObject(m_printBitmap);
    m_printBitmap = nullptr;
}

// The print bitmap made opaque and copied onto the printer at the page's origin.
void CKTGraphicsManagerD2D::DeliverPrintBitmap()
{
    // EndDraw calls this after every cycle, so anything but a finished print bitmap is turned away
    // here.
    if (m_printBitmap == nullptr || m_boundDc == nullptr || !m_boundDc->IsPrinting() ||
        m_printDc.GetSafeHdc() == nullptr)
        return;
    BITMAP bitmap{};
    GetObjectA(m_printBitmap, sizeof(bitmap), &bitmap);
    const auto* info = static_cast<const CPrintInfo*>(GetPrintInfo());
    const CPoint origin = info != nullptr ? info->m_rectDraw.TopLeft() : CPoint(0, 0);
    CKTDrawManager::SetBitmapAlphaInRect(CRect(0, 0, bitmap.bmWidth, bitmap.bmHeight), m_printBitmap, kOpaque);
    // The printer DC belongs to the caller, so its stretch mode is put back after the copy.
    const int previousMode = SetStretchBltMode(m_boundDc->GetSafeHdc(), kHalftone);
    m_boundDc->BitBlt(origin.x, origin.y, bitmap.bmWidth, bitmap.bmHeight, &m_printDc, 0, 0, SRCCOPY);
    SetStretchBltMode(m_boundDc->GetSafeHdc(), previousMode);
}

// ---- the drawing cycle ----

BOOL CKTGraphicsManagerD2D::BeginDraw()
{
    if (m_bindFailed) return FALSE;
    // m_current marks the open cycle, and cycles do not nest. A caller refused here must not call
    // EndDraw, as that would end the outer cycle.
    if (m_current != nullptr) return FALSE;
    CKTGraphicsManagerD2D* parent = ParentD2D();
    if (GetOffscreenImage() != nullptr && parent != nullptr) {
        if (parent->m_target == nullptr) return FALSE;
        const CKTRect& area = GetOffscreenRect();
        const D2D1_SIZE_F size = D2D1::SizeF(float(area.Width()), float(area.Height()));
        // The off-screen image needs real alpha so that it can be blended later, whereas the main
        // target ignores alpha unless its parameters ask for it.
        const D2D1_PIXEL_FORMAT format = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
        if (parent->m_target->CreateCompatibleRenderTarget(&size, nullptr, &format,
                                                           D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE,
                                                           &m_offscreen) < 0 ||
            m_offscreen == nullptr) {
            m_offscreen = nullptr;
            return FALSE;
        }
        // m_current only borrows the target. The reference is held by m_offscreen or m_target and
        // is released there.
        m_current = m_offscreen;
    } else {
        m_current = m_target;
    }
    if (m_current == nullptr) return FALSE;
    m_current->BeginDraw();
    return TRUE;
}

void CKTGraphicsManagerD2D::EndDraw()
{
    if (m_current == nullptr) return;
    // Direct2D requires pushed clips and layers to be popped before EndDraw, otherwise the cycle
    // ends with an error.
    ReleaseClipArea();
    const HRESULT result = m_current->EndDraw();
    if (result == kRecreateTarget) DropNativeObjects();
    if (m_offscreen != nullptr) {
        if (CKTImage* image = GetOffscreenImage()) {
            // The image drops its old native object before it receives the new bitmap.
            DestroyImage(*image);
            ID2D1Bitmap* bitmap = nullptr;
            // The bitmap is fetched after EndDraw, when its drawing is complete, and before the
            // target that made it is released. The reference obtained here is not released in this
            // method.
            if (m_offscreen->GetBitmap(&bitmap) >= 0 && bitmap != nullptr) image->AttachToManager(this, bitmap);
        }
        ReleaseAndClear(m_offscreen);
    }
    m_current = nullptr;
    // Has to follow the target's EndDraw, which is what puts the pixels into the print bitmap.
    DeliverPrintBitmap();
    // The print DC is gone after this, so each further printing cycle needs another BindDC first.
    ClosePrintBitmap();
}

// A lost target: every registered resource lets go of its native object
// and makes it again on its next use.
void CKTGraphicsManagerD2D::DropNativeObjects()
{
    ReleaseResources(FALSE);
}

void CKTGraphicsManagerD2D::Clear(const CKTColor& color)
{
    if (m_current == nullptr) return;
    const CKTColor shown = ResolveClearColor(color);
    const D2D1_COLOR_F native{float(shown.r), float(shown.g), float(shown.b), float(shown.a)};
    m_current->Clear(&native);
}

CKTGraphicsManager* CKTGraphicsManagerD2D::CreateOffscreenManager(const CKTRect& rect, CKTImage* image)
{
    // A rectangle without width or height has no pixels to draw on.
    if (m_target == nullptr || rect.left == rect.right || rect.top == rect.bottom) return nullptr;
    auto offscreen = std::make_unique<CKTGraphicsManagerD2D>(rect, image);
    offscreen->SetCapabilities(GetCapabilities());
    // Needed before BeginDraw, which creates the off-screen target from the parent's target.
    offscreen->SetParentManager(this);
    offscreen->SetBitmapGradients(UsesBitmapGradients());
    const BOOL antialiasing = IsAntialiasingEnabled();
    if (!offscreen->BeginDraw()) return nullptr;
    // The mode is a property of the open target, so it can be handed on only once BeginDraw has
    // succeeded.
    offscreen->EnableAntialiasing(antialiasing);
    // The caller owns the manager, which is already drawing. Its EndDraw, or its destruction,
    // passes the result to the image.
    return offscreen.release();
}

void CKTGraphicsManagerD2D::EnableAntialiasing(BOOL enable)
{
    if (m_current == nullptr) return;
    m_current->SetAntialiasMode(enable ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE : D2D1_ANTIALIAS_MODE_ALIASED);
}

BOOL CKTGraphicsManagerD2D::IsAntialiasingEnabled() const
{
    // Outside a cycle the answer is FALSE whatever was set before, because the mode is read from
    // the current target.
    return m_current != nullptr && m_current->GetAntialiasMode() == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE ? TRUE : FALSE;
}

// ---- the transform stack ----

void CKTGraphicsManagerD2D::PushTransform()
{
    if (m_current == nullptr) return;
    D2D1_MATRIX_3X2_F matrix;
    m_current->GetTransform(&matrix);
    m_transformStack.push_back(matrix);
}

BOOL CKTGraphicsManagerD2D::PopTransform()
{
    // Without a matching push the transform stays as it is and the caller is told.
    if (m_current == nullptr || m_transformStack.empty()) return FALSE;
    m_current->SetTransform(&m_transformStack.back());
    m_transformStack.pop_back();
    return TRUE;
}

void CKTGraphicsManagerD2D::ResetTransform()
{
    if (m_current == nullptr) return;
    const D2D1::Matrix3x2F identity;
    m_current->SetTransform(&identity);
    m_scaleX = m_scaleY = 1.0;
}

namespace {

// The largest double stands for 0 in a centre.
float CentreCoordinate(double value)
{
    return value == DBL_MAX ? 0.0f : float(value);
}

// new = m x current: the new transform acts first, in the current coordinates.
void Prepend(ID2D1RenderTarget* target, const D2D1_MATRIX_3X2_F& m)
{
    // With a current shift of 10, prepending a scale of 2 sends x = 3 to 6 and then to 16. The
    // other order would give 26.
    D2D1_MATRIX_3X2_F current;
    target->GetTransform(&current);
    const D2D1_MATRIX_3X2_F combined = CKTGraphicsManagerD2D::Multiply(m, current);
    target->SetTransform(&combined);
}

}  // namespace

void CKTGraphicsManagerD2D::Rotate(double angle, const CKTPoint& centre)
{
    if (m_current == nullptr) return;
    const D2D1_POINT_2F about{CentreCoordinate(centre.x), CentreCoordinate(centre.y)};
    // Degrees become radians with the sign reversed. With y pointing down, 90 thus turns the point
    // (1, 0) to (0, -1), which is counter-clockwise on the screen.
    Prepend(m_current, MakeRotationMatrix(float(-angle * std::numbers::pi / 180.0), about));
}

void CKTGraphicsManagerD2D::Scale(const CKTSize& scale, const CKTPoint& centre)
{
    if (m_current == nullptr) return;
    // The centre (-1, -1, 0) is a marker for scaling about the origin, so that exact point cannot
    // serve as a real centre.
    const bool origin = centre.x == -1.0 && centre.y == -1.0 && centre.z == 0.0;
    const D2D1_POINT_2F about = origin ? D2D1::Point2F() : ToPoint(centre);
    Prepend(m_current, D2D1::Matrix3x2F::Scale(float(scale.cx), float(scale.cy), about));
    m_scaleX = scale.cx;
    m_scaleY = scale.cy;
}

void CKTGraphicsManagerD2D::Translate(const CKTSize& offset)
{
    if (m_current == nullptr) return;
    // The offset is in current coordinates: after a scale of 2, an offset of 5 moves the drawing
    // by 10.
    Prepend(m_current, D2D1::Matrix3x2F::Translation(float(offset.cx), float(offset.cy)));
}

void CKTGraphicsManagerD2D::MultiplyTransform(const CKTTransformMatrix& matrix)
{
    if (m_current == nullptr) return;
    Prepend(m_current, ToNativeMatrix(matrix));
}

D2D1_MATRIX_3X2_F CKTGraphicsManagerD2D::Multiply(const D2D1_MATRIX_3X2_F& a, const D2D1_MATRIX_3X2_F& b)
{
    // A point is a row multiplied from the left, so it passes through a first and b second. The
    // third column is implicitly 0, 0, 1, which is why the shift of b is added only in the last
    // row.
    return {a._11 * b._11 + a._12 * b._21,         a._11 * b._12 + a._12 * b._22,
            a._21 * b._11 + a._22 * b._21,         a._21 * b._12 + a._22 * b._22,
            a._31 * b._11 + a._32 * b._21 + b._31, a._31 * b._12 + a._32 * b._22 + b._32};
}

D2D1_MATRIX_3X2_F CKTGraphicsManagerD2D::MakeRotationMatrix(float angle, D2D1_POINT_2F centre)
{
    const double quarter = std::numbers::pi / 2.0;
    double c = std::cos(double(angle)), s = std::sin(double(angle));
    const double turns = double(angle) / quarter;
    // Sine and cosine of a float angle miss 0 and 1 slightly at quarter turns, which would tilt
    // straight edges. Angles this close to a quarter turn take exact values instead.
    if (std::abs(turns - std::round(turns)) < 1e-6) {
        // The remainder may be negative, so 4 is added before the second one: -1 quarter turn
        // becomes 3, with cosine 0 and sine -1.
        const int q = ((int(std::lround(turns)) % 4) + 4) % 4;
        static const double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
        c = kCos[q];
        s = kSin[q];
    }
    const float fc = float(c), fs = float(s);
    // The shift keeps the centre in place. A quarter turn about (10, 0) has cosine 0 and sine 1,
    // so the shift is (10, -10): (10, 0) stays where it is and (11, 0) goes to (10, 1).
    return D2D1::Matrix3x2F(fc, fs, -fs, fc, centre.x - fc * centre.x + fs * centre.y,
                            centre.y - fs * centre.x - fc * centre.y);
}
