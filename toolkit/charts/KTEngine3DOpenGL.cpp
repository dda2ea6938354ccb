/*
 * Draws the chart's primitives with OpenGL into a surface of its own, a hidden window's back
 * buffer or a memory bitmap, and hands the finished image to the graphics manager. The order is
 * Initialize, SetRect, then for each paint BeginDraw, primitives and EndDraw. SetRect sizes the
 * surface and sets the mapping from plot pixels. The library and its function pointers are shared,
 * while each engine owns its device context, rendering context and surface. Without a working
 * context the primitives go to the software base class.
 */
#include "toolkit/charts/KTEngine3DOpenGL.h"

#include <windows.h>

#include <GL/gl.h>  // after the platform's types: it keeps their APIENTRY
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <algorithm>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/gl/PixelFormat.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"

IMPLEMENT_DYNAMIC(CKTEngine3DOpenGL, CKTEngine3D)

namespace {

// The library's calls, fetched by name. The order of the names is the order
// they are fetched in.
struct OpenGlCalls {
    // These three are fetched by LoadOpenGLLibrary, as CreateRenderContext needs them before
    // LoadOpenGLFunctions has fetched the rest.
    BOOL(APIENTRY* makeCurrent)(HDC, HGLRC) = nullptr;
    HGLRC(APIENTRY* createContext)(HDC) = nullptr;
    BOOL(APIENTRY* deleteContext)(HGLRC) = nullptr;

    void(APIENTRY* shadeModel)(GLenum) = nullptr;
    void(APIENTRY* clearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(APIENTRY* clearDepth)(GLclampd) = nullptr;
    void(APIENTRY* clear)(GLbitfield) = nullptr;
    void(APIENTRY* enable)(GLenum) = nullptr;
    void(APIENTRY* disable)(GLenum) = nullptr;
    GLboolean(APIENTRY* isEnabled)(GLenum) = nullptr;
    void(APIENTRY* depthFunc)(GLenum) = nullptr;
    void(APIENTRY* hint)(GLenum, GLenum) = nullptr;
    void(APIENTRY* alphaFunc)(GLenum, GLclampf) = nullptr;
    void(APIENTRY* blendFunc)(GLenum, GLenum) = nullptr;
    void(APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* matrixMode)(GLenum) = nullptr;
    void(APIENTRY* loadIdentity)() = nullptr;
    void(APIENTRY* translatef)(GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* translated)(GLdouble, GLdouble, GLdouble) = nullptr;
    void(APIENTRY* scaled)(GLdouble, GLdouble, GLdouble) = nullptr;
    void(APIENTRY* drawBuffer)(GLenum) = nullptr;
    void(APIENTRY* readBuffer)(GLenum) = nullptr;
    void(APIENTRY* pixelStorei)(GLenum, GLint) = nullptr;
    void(APIENTRY* readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) = nullptr;
    void(APIENTRY* lineWidth)(GLfloat) = nullptr;
    void(APIENTRY* begin)(GLenum) = nullptr;
    void(APIENTRY* end)() = nullptr;
    void(APIENTRY* color4d)(GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
    void(APIENTRY* vertex3d)(GLdouble, GLdouble, GLdouble) = nullptr;
    void(APIENTRY* normal3d)(GLdouble, GLdouble, GLdouble) = nullptr;
    void(APIENTRY* normal3dv)(const GLdouble*) = nullptr;
    void(APIENTRY* polygonMode)(GLenum, GLenum) = nullptr;
    void(APIENTRY* polygonOffset)(GLfloat, GLfloat) = nullptr;
    void(APIENTRY* flush)() = nullptr;
    void(APIENTRY* finish)() = nullptr;
};

// Process-wide: every engine shares the library and its calls.
struct OpenGlLoader {
    // Cleared once the library or one of its functions proves missing, so later engines give up at
    // once; only ResetOpenGLLoader sets it again.
    BOOL allowed = TRUE;
    HMODULE library = nullptr;
    // TRUE only when all pointers in gl are set, so code that finds it TRUE may call them
    // unchecked.
    BOOL functionsLoaded = FALSE;
    bool freeAtExitRegistered = false;
    OpenGlCalls gl;
};

OpenGlLoader& TheOpenGlLoader()
{
    static OpenGlLoader loader;
    return loader;
}

const OpenGlCalls& GlCalls()
{
    return TheOpenGlLoader().gl;
}

template <class Function>
bool FetchEntryPoint(HMODULE library, const char* name, Function& function)
{
    using Untyped = void (*)();
    function = reinterpret_cast<Function>(reinterpret_cast<Untyped>(GetProcAddress(library, name)));
    return function != nullptr;
}

bool FetchGlEntryPoints(HMODULE library, OpenGlCalls& gl)
{
    bool all = true;
    // The fetch stands left of &&, so the remaining names are still looked up after a miss; the
    // other way round the first miss would skip them.
    const auto take = [&](const char* name, auto& function) { all = FetchEntryPoint(library, name, function) && all; };
    take("glShadeModel", gl.shadeModel);
    take("glClearColor", gl.clearColor);
    take("glClearDepth", gl.clearDepth);
    take("glClear", gl.clear);
    take("glEnable", gl.enable);
    take("glDisable", gl.disable);
    take("glIsEnabled", gl.isEnabled);
    take("glDepthFunc", gl.depthFunc);
    take("glHint", gl.hint);
    take("glAlphaFunc", gl.alphaFunc);
    take("glBlendFunc", gl.blendFunc);
    take("glViewport", gl.viewport);
    take("glMatrixMode", gl.matrixMode);
    take("glLoadIdentity", gl.loadIdentity);
    take("glTranslatef", gl.translatef);
    take("glTranslated", gl.translated);
    take("glScaled", gl.scaled);
    take("glDrawBuffer", gl.drawBuffer);
    take("glReadBuffer", gl.readBuffer);
    take("glPixelStorei", gl.pixelStorei);
    take("glReadPixels", gl.readPixels);
    take("glLineWidth", gl.lineWidth);
    take("glBegin", gl.begin);
    take("glEnd", gl.end);
    take("glColor4d", gl.color4d);
    take("glVertex3d", gl.vertex3d);
    take("glNormal3d", gl.normal3d);
    take("glNormal3dv", gl.normal3dv);
    take("glPolygonMode", gl.polygonMode);
    take("glPolygonOffset", gl.polygonOffset);
    take("glFlush", gl.flush);
    take("glFinish", gl.finish);
    return all;
}

// One descriptor, its flags set on each use.
PIXELFORMATDESCRIPTOR& EnginePixelFormat()
{
    static PIXELFORMATDESCRIPTOR descriptor = [] {
        PIXELFORMATDESCRIPTOR d{};
        d.nSize = sizeof(PIXELFORMATDESCRIPTOR);
        d.nVersion = 1;
        d.iPixelType = PFD_TYPE_RGBA;
        d.cColorBits = 32;
        d.cDepthBits = 32;
        d.iLayerType = PFD_MAIN_PLANE;
        return d;
    }();
    return descriptor;
}

// A side of the surface: the plot's whole pixels, at least 1 (and within an int).
int SurfaceExtent(double extent)
{
    // Written as a negation so that NaN ends here too. 0.4 gives 1, 120.7 gives 120.
    if (!(extent >= 1.0)) return 1;
    return int(std::min(extent, double(std::numeric_limits<int>::max())));
}

constexpr DWORD kWindowFormatFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
constexpr DWORD kBitmapFormatFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;

void SideCorners(CKTPointsArray& points, const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3,
                 const CKTPoint& p4)
{
    points.Add(p1);
    points.Add(p2);
    points.Add(p3);
    points.Add(p4);
}

}  // namespace

CKTEngine3DOpenGL::~CKTEngine3DOpenGL()
{
    // The base destructor only clears a flag, so the handles have to be released here.
    CKTEngine3DOpenGL::Shutdown();
}

// ---- the library ----

BOOL CKTEngine3DOpenGL::LoadOpenGLLibrary()
{
    OpenGlLoader& loader = TheOpenGlLoader();
    if (loader.functionsLoaded) return TRUE;
    if (!loader.allowed) return FALSE;
    // One reference for the process: a second attempt before the functions
    // are loaded reuses it.
    if (loader.library == nullptr) loader.library = LoadLibraryA("opengl32.dll");
    if (loader.library != nullptr && !loader.freeAtExitRegistered) {
        // Registered after the platform's module table came to life, so it
        // runs before that table could go away.
        loader.freeAtExitRegistered = true;
        std::atexit(&CKTEngine3DOpenGL::FreeOpenGLLibrary);
    }
    // This export serves as the test for a usable OpenGL library; a failure is remembered in
    // allowed.
    FARPROC presence = loader.library != nullptr ? GetProcAddress(loader.library, "wglGetProcAddress") : nullptr;
    if (presence == nullptr) {
        loader.allowed = FALSE;
        FreeOpenGLLibrary();
        return FALSE;
    }
    FetchEntryPoint(loader.library, "wglMakeCurrent", loader.gl.makeCurrent);
    FetchEntryPoint(loader.library, "wglCreateContext", loader.gl.createContext);
    FetchEntryPoint(loader.library, "wglDeleteContext", loader.gl.deleteContext);
    return TRUE;
}

BOOL CKTEngine3DOpenGL::LoadOpenGLFunctions()
{
    OpenGlLoader& loader = TheOpenGlLoader();
    if (loader.functionsLoaded) return TRUE;
    if (!loader.allowed || loader.library == nullptr) return FALSE;
    // A missing entry point would be a null call at the first paint: the
    // software engine takes over instead.
    const bool wgl = loader.gl.makeCurrent != nullptr && loader.gl.createContext != nullptr &&
                     loader.gl.deleteContext != nullptr;
    if (!FetchGlEntryPoints(loader.library, loader.gl) || !wgl) {
        // The library stays loaded for now, because a context made with it may still exist;
        // FailToInitialize frees it after Shutdown.
        loader.allowed = FALSE;
        return FALSE;
    }
    loader.functionsLoaded = TRUE;
    return TRUE;
}

void CKTEngine3DOpenGL::FreeOpenGLLibrary()
{
    // Leaves allowed and freeAtExitRegistered as they are. The pointers in gl must be cleared, as
    // they would lead into an unloaded module; Shutdown tests them for null.
    OpenGlLoader& loader = TheOpenGlLoader();
    if (loader.library != nullptr) FreeLibrary(loader.library);
    loader.library = nullptr;
    loader.functionsLoaded = FALSE;
    loader.gl = OpenGlCalls();
}

void CKTEngine3DOpenGL::ResetOpenGLLoader()
{
    FreeOpenGLLibrary();
    TheOpenGlLoader().allowed = TRUE;
}

// ---- set-up and shutdown ----

BOOL CKTEngine3DOpenGL::Initialize(BOOL renderToWindow)
{
    // The two modes own different handles, so a change of mode starts from nothing. In the same
    // mode a repeated call does no work once initialised.
    if (renderToWindow != m_bRenderToWindow) {
        Shutdown();
        m_bRenderToWindow = renderToWindow;
    }
    if (m_bInitialized) return TRUE;
    if (!LoadOpenGLLibrary()) return FailToInitialize();
    if (m_bRenderToWindow) {
        // The order is fixed: the window supplies the device context, the pixel format must be set
        // on it before a context can be created, and that context is then made current.
        if (!CreateDummyWindow() || !SetupPixelFormat(m_hDC, kWindowFormatFlags) || !CreateRenderContext(m_hDC) ||
            !LoadOpenGLFunctions())
            return FailToInitialize();
    } else {
        HDC screen = ::GetDC(::GetDesktopWindow());
        m_hDC = ::CreateCompatibleDC(screen);
        ::ReleaseDC(::GetDesktopWindow(), screen);
        // The 10 x 10 bitmap only gives the pixel format and the context something to start on;
        // SetRect puts one of the plot's size in its place.
        if (m_hDC == nullptr || !CreateRenderBitmap(10, 10)) return FailToInitialize();
    }
    // The context exists but cannot be driven: give it back now rather than
    // leave it for the destructor.
    if (!LoadOpenGLFunctions()) return FailToInitialize();
    InitRenderState();
    m_bInitialized = 1;
    return TRUE;
}

BOOL CKTEngine3DOpenGL::FailToInitialize()
{
    // Shutdown comes first because deleting the context needs the library's calls. With allowed
    // still TRUE, as when only the window failed, the library stays loaded for another try.
    Shutdown();
    // A library that can never serve is given back once nothing of it is in use.
    if (!TheOpenGlLoader().allowed) FreeOpenGLLibrary();
    return FALSE;
}

void CKTEngine3DOpenGL::SetRenderToWindow(BOOL renderToWindow)
{
    if (renderToWindow == m_bRenderToWindow) return;
    // Before Initialize only the mode is recorded. If the restart fails, the engine is left
    // without handles and the primitives go to the base class.
    const BOOL wasInitialized = m_bInitialized;
    if (wasInitialized) Shutdown();
    m_bRenderToWindow = renderToWindow;
    if (wasInitialized) Initialize(renderToWindow);
}

BOOL CKTEngine3DOpenGL::CreateDummyWindow()
{
    if (m_pDummyWnd != nullptr) return TRUE;
    // CS_OWNDC gives the window one device context for its whole life, so the pixel format set on
    // it lasts from paint to paint.
    LPCSTR className = AfxRegisterWndClass(CS_OWNDC, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    m_pDummyWnd = new CWnd;
    // Without WS_VISIBLE the window stays hidden; SetRect later gives it the plot's size.
    if (!m_pDummyWnd->CreateEx(0, className, "Ostavel OpenGL Dummy Window",
                               WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 1, 1), nullptr, 0)) {
        Shutdown();
        return FALSE;
    }
    m_hDC = ::GetDC(m_pDummyWnd->GetSafeHwnd());
    return m_hDC != nullptr;
}

BOOL CKTEngine3DOpenGL::SetupPixelFormat(HDC dc, DWORD flags)
{
    PIXELFORMATDESCRIPTOR& descriptor = EnginePixelFormat();
    descriptor.dwFlags = flags;
    const int format = ::ChoosePixelFormat(dc, &descriptor);
    return format != 0 && ::SetPixelFormat(dc, format, &descriptor);
}

BOOL CKTEngine3DOpenGL::CreateRenderContext(HDC dc)
{
    const OpenGlCalls& gl = GlCalls();
    if (gl.createContext == nullptr || gl.makeCurrent == nullptr) return FALSE;
    if (m_hRC == nullptr) m_hRC = gl.createContext(dc);
    return m_hRC != nullptr && gl.makeCurrent(dc, m_hRC);
}

BOOL CKTEngine3DOpenGL::CreateRenderBitmap(int cx, int cy)
{
    ReleaseBitmap();
    m_hBitmap = CKTDrawManager::CreateDibSection32(CSize(cx, cy), nullptr);
    if (m_hBitmap == nullptr) return FALSE;
    m_hPrevBitmap = ::SelectObject(m_hDC, m_hBitmap);
    // Only the first bitmap sets up the pixel format and the context. Later ones, made when the
    // plot changes size, go into the same device context and keep both.
    if (m_hRC != nullptr) return TRUE;
    if (!SetupPixelFormat(m_hDC, kBitmapFormatFlags)) return FALSE;
    return CreateRenderContext(m_hDC);
}

// A layout pass at the same size keeps the bitmap: only a new size needs a new DIB.
bool CKTEngine3DOpenGL::NeedsNewBitmap(int cx, int cy) const
{
    // If the DIB could not be made, the null handle lets the next SetRect try again, even at the
    // same size.
    return m_hBitmap == nullptr || m_surfaceSize != CSize(cx, cy);
}

void CKTEngine3DOpenGL::ReleaseBitmap()
{
    // A bitmap cannot be deleted while a device context holds it, so the previous one goes back in
    // first.
    if (m_hDC != nullptr && m_hBitmap != nullptr && m_hPrevBitmap != nullptr) ::SelectObject(m_hDC, m_hPrevBitmap);
    if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_hPrevBitmap = nullptr;
}

void CKTEngine3DOpenGL::InitRenderState()
{
    const OpenGlCalls& gl = GlCalls();
    gl.shadeModel(GL_SMOOTH);
    gl.clearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.clearDepth(1.0);
    gl.enable(GL_DEPTH_TEST);
    // Equal depth passes, so among shapes at one depth the later one wins.
    gl.depthFunc(GL_LEQUAL);
    gl.enable(GL_ALPHA_TEST);
    // Fully transparent fragments are dropped and so leave no depth behind that would hide later
    // shapes.
    gl.alphaFunc(GL_GREATER, 0.0f);
    gl.enable(GL_BLEND);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.enable(GL_LINE_SMOOTH);
    gl.hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

void CKTEngine3DOpenGL::Shutdown()
{
    // Each handle is tested and reset, so a second call, or one after a half-finished Initialize,
    // releases just what exists. The rectangle and the clear colour are kept.
    const OpenGlCalls& gl = GlCalls();
    // Unbinds whichever context is current on this thread before this engine's own is deleted;
    // another engine binds its context again in BeginDraw.
    if (gl.makeCurrent != nullptr) gl.makeCurrent(nullptr, nullptr);
    if (m_hRC != nullptr && gl.deleteContext != nullptr) gl.deleteContext(m_hRC);
    m_hRC = nullptr;
    ReleaseBitmap();
    if (m_hDC != nullptr) {
        // A window's device context is released while the window still exists, hence before
        // DestroyWindow; the memory one was created here and is deleted.
        if (m_pDummyWnd != nullptr)
            ::ReleaseDC(m_pDummyWnd->GetSafeHwnd(), m_hDC);
        else
            ::DeleteDC(m_hDC);
    }
    m_hDC = nullptr;
    if (m_pDummyWnd != nullptr) {
        m_pDummyWnd->DestroyWindow();
        delete m_pDummyWnd;
        m_pDummyWnd = nullptr;
    }
    m_surfaceSize = CSize(0, 0);
    m_bMappable = false;
    m_bInitialized = 0;
}

// ---- the surface ----

void CKTEngine3DOpenGL::SetRect(const CKTRect& rect, double minZ, double maxZ)
{
    m_rect = rect;
    // Nothing set up yet (in window mode: no window): only the rectangle is kept.
    if (m_hDC == nullptr || (m_bRenderToWindow && m_pDummyWnd == nullptr)) return;
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    const int w = SurfaceExtent(width);
    const int h = SurfaceExtent(height);
    if (m_bRenderToWindow) {
        m_pDummyWnd->SetWindowPos(nullptr, 0, 0, w, h,
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    } else if (NeedsNewBitmap(w, h) && !CreateRenderBitmap(w, h)) {
        m_bMappable = false;
        return;
    }
    m_surfaceSize = CSize(w, h);
    const OpenGlCalls& gl = GlCalls();
    // Several engines can share a thread, so this one's context is made current before its
    // viewport and matrices change.
    if (m_hDC != nullptr && m_hRC != nullptr) gl.makeCurrent(m_hDC, m_hRC);
    // An empty or inverted rectangle, or no depth span, maps nothing: its
    // scale would be infinite or NaN, so it is never computed.
    const double depth = maxZ - minZ + 0.1;
    // The 0.1 in the depth keeps a flat scene mappable: minZ equal to maxZ gives a depth of 0.1
    // and an sz of 1.
    m_bMappable = width > 0.0 && height > 0.0 && depth != 0.0;
    const double sx = m_bMappable ? 2.0 / width : 0.0, sy = m_bMappable ? -2.0 / height : 0.0,
                 sz = m_bMappable ? 0.1 / depth : 0.0;
    // The results are tested as well: a tiny width can still overflow 2 / width, and a huge depth
    // can bring sz down to 0.
    m_bMappable = m_bMappable && std::isfinite(sx) && std::isfinite(sy) && std::isfinite(sz) && sz != 0.0;
    if (m_hRC == nullptr || !TheOpenGlLoader().functionsLoaded) return;
    gl.viewport(0, 0, w, h);
    // The old matrices stay, but CanDraw blocks the primitives and EndDraw the image until a
    // usable rectangle arrives.
    if (!m_bMappable) return;
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    // Each call multiplies on the right, so a vertex meets them in reverse: the plot's corner is
    // subtracted, the scale applied, then this shift. With left 50 and width 400, x = 150 becomes
    // 100, then 0.5 and finally -0.5. The negative sy turns the plot's downward y into OpenGL's
    // upward one.
    gl.translatef(-1.0f, 1.0f, 0.0f);
    gl.scaled(sx, sy, sz);
    gl.translated(-rect.left, -rect.top, 0.0);
}

void CKTEngine3DOpenGL::SetClearColor(const CKTColor& color)
{
    m_clearColor = color;
    if (m_bInitialized)
        GlCalls().clearColor(GLfloat(color.r), GLfloat(color.g), GLfloat(color.b), 1.0f);
}

void CKTEngine3DOpenGL::BeginDraw(CKTGraphicsManager* gm)
{
    if (m_hDC == nullptr) {
        CKTEngine3D::BeginDraw(gm);
        return;
    }
    const OpenGlCalls& gl = GlCalls();
    if (m_bRenderToWindow) gl.drawBuffer(GL_BACK);
    if (!gl.makeCurrent(m_hDC, m_hRC)) {
        // From here on m_hDC is null and no manager is attached, so the rest of this paint draws
        // nothing and the next BeginDraw goes to the base class.
        Shutdown();
        m_pGM = nullptr;
        return;
    }
    m_pGM = gm;
    // Unlike in the base class, m_dblOpacity is not handed to the manager here: the primitives
    // take their alpha from the brush.
    if (gm != nullptr) m_dblFoundOpacity = gm->GetOpacity();
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CKTEngine3DOpenGL::EndDraw(const CKTRect& rect, CKTGraphicsManager* gm)
{
    if (m_hDC == nullptr) {
        CKTEngine3D::EndDraw(rect, gm);
        return;
    }
    CKTGraphicsManager* target = gm != nullptr ? gm : m_pGM;
    if (target == nullptr) return;
    const OpenGlCalls& gl = GlCalls();
    // Queued drawing must be complete before the bitmap is read outside OpenGL.
    gl.flush();
    gl.finish();
    // The image goes in at the opacity the paint had, whatever a side left set.
    if (m_pGM != nullptr) m_pGM->SetOpacity(m_dblFoundOpacity);
    if (m_bMappable) {
        if (m_bRenderToWindow)
            CopySurfaceInto(*target, rect);
        else
            DrawBitmapInto(*target, m_hBitmap, rect);
    }
    m_pGM = nullptr;
}

void CKTEngine3DOpenGL::CopySurfaceInto(CKTGraphicsManager& gm, const CKTRect& rect)
{
    // Exactly the surface SetRect made: a plot under one pixel still has a
    // 1 x 1 surface, and nothing is read into a bitmap that was not made.
    LPVOID bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(m_surfaceSize, &bits);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) ::DeleteObject(bitmap);
        return;
    }
    const OpenGlCalls& gl = GlCalls();
    gl.readBuffer(GL_BACK);
    // Rows of 32-bit pixels are a multiple of 4 bytes at every width, so this alignment adds no
    // padding.
    gl.pixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.readPixels(0, 0, m_surfaceSize.cx, m_surfaceSize.cy, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bits);
    DrawBitmapInto(gm, bitmap, rect);
    ::DeleteObject(bitmap);
}

void CKTEngine3DOpenGL::DrawBitmapInto(CKTGraphicsManager& gm, HBITMAP bitmap, const CKTRect& rect)
{
    if (bitmap == nullptr) return;
    // The DIB is read while it is selected nowhere.
    const bool selected = bitmap == m_hBitmap && m_hPrevBitmap != nullptr;
    if (selected) ::SelectObject(m_hDC, m_hPrevBitmap);
    {
        // The image has its own block, so it is gone before the bitmap returns to the device
        // context.
        CKTImage image(bitmap, TRUE, FALSE);
        gm.DrawImage(image, CKTPoint(rect.left, rect.top), CKTSize(rect.Width(), rect.Height()), 1.0, 1, CKTRect());
        image.Destroy(TRUE);
    }
    // The next paint draws into this bitmap again, and the refreshed m_hPrevBitmap lets
    // ReleaseBitmap take it out later.
    if (selected) m_hPrevBitmap = ::SelectObject(m_hDC, m_hBitmap);
}

// ---- primitives ----

bool CKTEngine3DOpenGL::CanDraw() const
{
    // Stricter than the test that opens the primitives: without a context they go to the base
    // class, whereas a working engine with an unusable rectangle draws nothing.
    return m_bInitialized && m_hDC != nullptr && m_bMappable;
}

void CKTEngine3DOpenGL::Color(const CKTBrush& brush) const
{
    const CKTColor& c = brush.GetColor();
    GlCalls().color4d(c.r, c.g, c.b, brush.GetOpacity());
}

void CKTEngine3DOpenGL::Vertices(const CKTPointsArray& points) const
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) GlCalls().vertex3d(points[i].x, points[i].y, points[i].z);
}

void CKTEngine3DOpenGL::Outline(unsigned mode, const CKTPointsArray& points, const CKTBrush& brush, double width)
{
    const OpenGlCalls& gl = GlCalls();
    // The line width cannot change between begin and end; colour, normal and vertices can.
    gl.lineWidth(GLfloat(width));
    gl.begin(mode);
    Color(brush);
    gl.normal3dv(m_normal);
    Vertices(points);
    gl.end();
}

void CKTEngine3DOpenGL::Fill(const CKTPointsArray& points, const CKTBrush& brush)
{
    const OpenGlCalls& gl = GlCalls();
    // A translucent fill neither tests against nor writes the depth buffer,
    // so what lies behind it is still drawn later.
    const bool depthOff = (brush.GetOpacity() < 1.0 || m_bDepthTestOff) && !m_bKeepDepthTest;
    // With a brush opacity of 0.5 and both flags clear the test goes off; m_bKeepDepthTest
    // overrides either reason for that.
    if (depthOff) gl.disable(GL_DEPTH_TEST);
    // Set on each fill because DrawSide leaves the mode at GL_LINE after an outline.
    gl.polygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the fill slightly back in depth, so an outline on the same corners passes the depth
    // test along its whole length.
    gl.polygonOffset(1.0f, 1.0f);
    // GL_POLYGON is defined only for convex shapes with their corners in order.
    gl.begin(GL_POLYGON);
    Color(brush);
    gl.normal3dv(m_normal);
    Vertices(points);
    gl.end();
    // InitRenderState makes depth testing the normal state, so it is switched back on without
    // asking what it was before.
    if (depthOff) gl.enable(GL_DEPTH_TEST);
    gl.disable(GL_POLYGON_OFFSET_FILL);
}

BOOL CKTEngine3DOpenGL::EnableAntialiasing(BOOL enable)
{
    if (!m_bInitialized || m_hDC == nullptr) return CKTEngine3D::EnableAntialiasing(enable);
    const OpenGlCalls& gl = GlCalls();
    const BOOL previous = gl.isEnabled(GL_LINE_SMOOTH) ? TRUE : FALSE;
    if (enable)
        gl.enable(GL_LINE_SMOOTH);
    else
        gl.disable(GL_LINE_SMOOTH);
    return previous;
}

void CKTEngine3DOpenGL::SetNormal(double x, double y, double z)
{
    if (!m_bInitialized) return;
    m_normal[0] = x;
    m_normal[1] = y;
    m_normal[2] = z;
}

void CKTEngine3DOpenGL::DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width,
                                 const CKTStrokeStyle* style)
{
    // The stroke style reaches only the base class; lines drawn through OpenGL are solid.
    if (!m_bInitialized || m_hDC == nullptr) return CKTEngine3D::DrawLine(from, to, brush, width, style);
    if (!CanDraw()) return;
    const OpenGlCalls& gl = GlCalls();
    gl.lineWidth(GLfloat(width));
    gl.begin(GL_LINES);
    gl.normal3dv(m_normal);
    Color(brush);
    gl.vertex3d(from.x, from.y, from.z);
    gl.vertex3d(to.x, to.y, to.z);
    gl.end();
}

void CKTEngine3DOpenGL::DrawPolyline(const CKTPointsArray& points, const CKTBrush& brush, double width,
                                     const CKTStrokeStyle* style)
{
    if (!m_bInitialized || m_hDC == nullptr) return CKTEngine3D::DrawPolyline(points, brush, width, style);
    if (CanDraw()) Outline(GL_LINE_STRIP, points, brush, width);
}

void CKTEngine3DOpenGL::DrawPolygon(const CKTPointsArray& points, const CKTBrush& brush, double width)
{
    if (!m_bInitialized || m_hDC == nullptr) return CKTEngine3D::DrawPolygon(points, brush, width);
    // The loop joins the last point to the first, where DrawPolyline leaves the line open.
    if (CanDraw()) Outline(GL_LINE_LOOP, points, brush, width);
}

void CKTEngine3DOpenGL::FillPolygon(const CKTPointsArray& points, const CKTBrush& brush)
{
    if (!m_bInitialized || m_hDC == nullptr) return CKTEngine3D::FillPolygon(points, brush);
    if (CanDraw()) Fill(points, brush);
}

void CKTEngine3DOpenGL::FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush)
{
    if (!m_bInitialized || m_hDC == nullptr) return CKTEngine3D::FillGeometry(geometry, brush);
    // For a geometry that is no polygon the cast gives null and nothing is drawn.
    if (const auto* polygon = dynamic_cast<const CKTPolygonGeometry*>(&geometry))
        FillPolygon(polygon->GetPoints(), brush);
}

void CKTEngine3DOpenGL::DrawSide(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3, const CKTPoint& p4,
                                 const CKTBrush& fill, const CKTBrush& line, double width, BOOL doFill,
                                 BOOL doOutline)
{
    if (!m_bInitialized || m_hDC == nullptr)
        return CKTEngine3D::DrawSide(p1, p2, p3, p4, fill, line, width, doFill, doOutline);
    if (!CanDraw()) return;
    CKTPointsArray corners;
    SideCorners(corners, p1, p2, p3, p4);
    // The fill goes first, and its polygon offset lets the outline on the same corners win. Unlike
    // the base class, this engine obeys doFill and doOutline.
    if (doFill && !fill.IsEmpty()) Fill(corners, fill);
    if (doOutline && !line.IsEmpty()) {
        GlCalls().polygonMode(GL_FRONT_AND_BACK, GL_LINE);
        Outline(GL_LINE_LOOP, corners, line, width);
    }
}
