// Rendering contexts of "opengl32.dll": drawing into DIB sections the right
// way up, depth testing, window back buffers read back and shown by
// SwapBuffers, refusals on unsuitable DCs, and the module missing when the
// library or the profile says so.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <GL/gl.h>  // after the platform's types: it keeps their APIENTRY

#include "platform/base/VirtualModules.h"
#include "platform/gl/Wgl.h"
#include "platform/testkit/PixelCanvas.h"

namespace marlevo::gl_test {
namespace {

using testkit::PixelCanvas;

// The GL calls the tests make, fetched by name as callers do.
struct Gl {
    // Resolves the pointers below from one module handle. The ASSERT_NE in Fetch ends only that
    // Fetch call, so when a name is missing the constructor carries on, the test is marked failed
    // and that pointer stays null.
    explicit Gl(HMODULE module) : module(module)
    {
        Fetch("glClearColor", clearColor);
        Fetch("glClear", clear);
        Fetch("glBegin", begin);
        Fetch("glEnd", end);
        Fetch("glColor4d", color4d);
        Fetch("glVertex3d", vertex3d);
        Fetch("glEnable", enable);
        Fetch("glDepthFunc", depthFunc);
        Fetch("glClearDepth", clearDepth);
        Fetch("glDrawBuffer", drawBuffer);
        Fetch("glReadBuffer", readBuffer);
        Fetch("glReadPixels", readPixels);
        Fetch("glPixelStorei", pixelStorei);
        Fetch("glFinish", finish);
        Fetch("glGetError", getError);
        Fetch("glViewport", viewport);
    }
    template <class Function>
    void Fetch(const char* name, Function& function)
    {
        using Untyped = void (*)();
        // GetProcAddress returns one generic function type. The step through void (*)() matters
        // because GCC's -Wcast-function-type takes that type as matching any other, so the cast to
        // the real signature raises no warning.
        function = reinterpret_cast<Function>(reinterpret_cast<Untyped>(GetProcAddress(module, name)));
        ASSERT_NE(function, nullptr) << name;
    }
    // A quad at depth z over [x0, x1] x [y0, y1] in device coordinates.
    void Quad(double x0, double y0, double x1, double y1, double z, double r, double g, double b) const
    {
        // The tests load no matrices, so vertices are already device coordinates and a smaller z
        // is nearer. With the default depth range, z = -0.5 is stored as depth 0.25 and z = 0.5 as
        // 0.75.
        begin(GL_QUADS);
        color4d(r, g, b, 1);
        vertex3d(x0, y0, z);
        vertex3d(x1, y0, z);
        vertex3d(x1, y1, z);
        vertex3d(x0, y1, z);
        end();
    }
    // A red triangle with its apex up, on a blue background.
    void TriangleScene() const
    {
        // The figure is deliberately not symmetric from top to bottom, so a flipped image can be
        // told from a correct one. On a 32-pixel-high surface the apex lies about 3 rows below the
        // top edge and the base about 3 rows above the bottom one.
        clearColor(0, 0, 1, 1);
        clear(GL_COLOR_BUFFER_BIT);
        begin(GL_TRIANGLES);
        color4d(1, 0, 0, 1);
        vertex3d(-0.8, -0.8, 0);
        vertex3d(0.8, -0.8, 0);
        vertex3d(0, 0.8, 0);
        end();
        // Tests look at the DIB memory straight after this call, so the drawing must be complete
        // by then and not merely queued.
        finish();
    }

    HMODULE module;
    void(GLAPIENTRY* clearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(GLAPIENTRY* clear)(GLbitfield) = nullptr;
    void(GLAPIENTRY* begin)(GLenum) = nullptr;
    void(GLAPIENTRY* end)() = nullptr;
    void(GLAPIENTRY* color4d)(GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
    void(GLAPIENTRY* vertex3d)(GLdouble, GLdouble, GLdouble) = nullptr;
    void(GLAPIENTRY* enable)(GLenum) = nullptr;
    void(GLAPIENTRY* depthFunc)(GLenum) = nullptr;
    void(GLAPIENTRY* clearDepth)(GLclampd) = nullptr;
    void(GLAPIENTRY* drawBuffer)(GLenum) = nullptr;
    void(GLAPIENTRY* readBuffer)(GLenum) = nullptr;
    void(GLAPIENTRY* readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) = nullptr;
    void(GLAPIENTRY* pixelStorei)(GLenum, GLint) = nullptr;
    void(GLAPIENTRY* finish)() = nullptr;
    GLenum(GLAPIENTRY* getError)() = nullptr;
    void(GLAPIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
};

// Written as 0xRRGGBB, the value of a 32-bit DIB pixel without its alpha. A COLORREF has red in
// the low byte instead, which is why the GetPixel checks compare with RGB() and not with these.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

PIXELFORMATDESCRIPTOR Request(DWORD flags)
{
    PIXELFORMATDESCRIPTOR r{};
    r.nSize = sizeof r;
    r.nVersion = 1;
    r.dwFlags = flags;
    r.iPixelType = PFD_TYPE_RGBA;
    r.cColorBits = 32;
    r.cDepthBits = 24;
    return r;
}

// The bitmap request has no double buffering, so drawing goes to the DIB itself without a swap.
// The window request asks for a back buffer, which stays unseen until SwapBuffers.
const DWORD kBitmapFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
const DWORD kWindowFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

// The index from ChoosePixelFormat goes straight into SetPixelFormat, so one result covers both
// steps. The window test also relies on a second call on the same DC returning false.
bool SetFormat(HDC dc, DWORD flags)
{
    const PIXELFORMATDESCRIPTOR request = Request(flags);
    return SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request) != FALSE;
}

// A bottom-up DIB section.
HBITMAP Dib(HDC dc, int width, int height, WORD bitCount, void** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes row 0 of the returned bits the bottom row. The pixels belong to the
    // bitmap, so the pointer stored in bits is dead once the bitmap is deleted, and the caller has
    // to delete it.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

class RenderContextTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use gl without
    // checking it for null. TearDown still runs in that case.
    void SetUp() override
    {
        module = LoadLibraryA("opengl32.dll");
        ASSERT_NE(module, nullptr) << "the off-screen GL library is part of the build machine";
        gl = std::make_unique<Gl>(module);
    }
    void TearDown() override
    {
        // The context is unbound before the deletions so that none of them is still current on
        // this thread. The last two calls undo what a test may have changed for the whole process;
        // a module left withheld would make the LoadLibraryA of the next SetUp fail.
        wglMakeCurrent(nullptr, nullptr);
        for (HGLRC context : contexts) wglDeleteContext(context);
        ResetSystemProfile();
        marlevo::gl::UseOpenGlLibraryForTesting(nullptr);
    }
    // Creates a context and records it for TearDown to delete. A null result is returned but not
    // recorded, so refusals can be tested through it as well.
    HGLRC Context(HDC dc)
    {
        HGLRC context = wglCreateContext(dc);
        if (context != nullptr) contexts.push_back(context);
        return context;
    }

    HMODULE module = nullptr;
    std::unique_ptr<Gl> gl;
    std::vector<HGLRC> contexts;
};

TEST_F(RenderContextTest, TriangleLandsInTheDibTheRightWayUp)
{
    // The sign of the height picks the row order in memory. The same probes serve both passes, as
    // y in canvas.rgb counts down from the top either way.
    for (int height : {32, -32}) {
        SCOPED_TRACE(height > 0 ? "bottom-up" : "top-down");
        PixelCanvas canvas(32, height, 0);
        ASSERT_TRUE(SetFormat(canvas.dc(), kBitmapFlags));
        HGLRC context = Context(canvas.dc());
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
        EXPECT_EQ(wglGetCurrentContext(), context);
        EXPECT_EQ(wglGetCurrentDC(), canvas.dc());
        gl->TriangleScene();
        // The apex is at the top: narrow there, wide near the bottom edge.
        struct Probe {
            // The triangle's half-width at device height y is (0.8 - y) / 2. Pixel (8, 24) has its
            // centre at about (-0.47, -0.53), where the half-width is 0.67, so it is red. Pixel
            // (8, 8) is at (-0.47, 0.47), where it is only 0.17, so it is blue; in a flipped image
            // it would be red.
            int x, y;
            uint32_t rgb;
        } probes[] = {{16, 6, kRed}, {16, 26, kRed}, {8, 24, kRed}, {24, 24, kRed},
                      {8, 8, kBlue}, {24, 8, kBlue}, {1, 1, kBlue},  {16, 31, kBlue}};
        for (const Probe& p : probes) EXPECT_EQ(canvas.rgb(p.x, p.y), p.rgb) << p.x << "," << p.y;
        EXPECT_EQ(canvas.alpha(16, 16), 255);
        // The canvas and its DC go at the end of each pass, so the context is released from them
        // while they still exist.
        ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
}

TEST_F(RenderContextTest, ANearFaceDrawnFirstHidesAFarOne)
{
    PixelCanvas canvas(20, 20, 0);
    ASSERT_TRUE(SetFormat(canvas.dc(), kBitmapFlags));
    HGLRC context = Context(canvas.dc());
    ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
    // The near quad stores depth 0.25, and the far one then fails GL_LEQUAL with 0.75 wherever
    // they overlap. Without a working depth buffer the far quad, drawn last, would cover
    // everything. Clearing to 1.0 lets both pass on untouched pixels.
    gl->enable(GL_DEPTH_TEST);
    gl->depthFunc(GL_LEQUAL);
    gl->clearDepth(1.0);
    gl->clearColor(0, 0, 0, 1);
    gl->clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->Quad(-0.5, -0.5, 0.5, 0.5, -0.5, 0, 1, 0);  // near, small
    gl->Quad(-1, -1, 1, 1, 0.5, 1, 0, 0);           // far, everywhere
    gl->finish();
    // The near quad covers pixels 5 to 14 in both directions, so (10, 10) is inside it, while (2,
    // 2) and (17, 17) show only the far quad.
    EXPECT_EQ(canvas.rgb(10, 10), kGreen);
    EXPECT_EQ(canvas.rgb(2, 2), kRed);
    EXPECT_EQ(canvas.rgb(17, 17), kRed);
}

TEST_F(RenderContextTest, ADibSwappedInIsBoundAtTheNextMakeCurrent)
{
    // As a resize does it: the first DIB is deleted while the context is current on it.
    HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // The stock bitmap is kept so it can be selected back at the end. That frees the last DIB for
    // deletion before the DC goes.
    HGDIOBJ stock = SelectObject(memory, Dib(memory, 16, 16, 32, &bits));
    ASSERT_TRUE(SetFormat(memory, kBitmapFlags));
    HGLRC context = Context(memory);
    ASSERT_TRUE(wglMakeCurrent(memory, context));
    gl->TriangleScene();
    gl->clear(GL_COLOR_BUFFER_BIT);  // left unfinished for a DIB about to go
    // 40x30 comes twice on purpose: a new DIB of unchanged size must be noticed too, not only a
    // change of dimensions. 12x50 then gets narrower and taller at once.
    for (const auto& [width, height] : {std::pair{40, 30}, std::pair{40, 30}, std::pair{12, 50}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        // SelectObject hands back the previous DIB, which is no longer selected and can be
        // deleted. The call to Dib has already pointed bits at the new pixels.
        DeleteObject(SelectObject(memory, Dib(memory, width, height, 32, &bits)));
        ASSERT_TRUE(wglMakeCurrent(memory, context));
        // GL sets the viewport by itself only when a context is first made current, so after a
        // change of size it has to be set by hand.
        gl->viewport(0, 0, width, height);
        gl->TriangleScene();
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        EXPECT_EQ(pixels[0] & 0xFFFFFF, kBlue);                                           // bottom-left corner
        // Rows count from the bottom here. For 40x30 the index is 6 * 40 + 20 = 260, which is row
        // 6, column 20, just above the base of the triangle. The mask drops the alpha byte.
        EXPECT_EQ(pixels[(height / 5) * width + width / 2] & 0xFFFFFF, kRed);              // low, centre
        EXPECT_EQ(pixels[size_t(width) * size_t(height) - 1] & 0xFFFFFF, kBlue);           // top-right corner
        gl->clear(GL_COLOR_BUFFER_BIT);
    }
    // Released after its DIB went: nothing is written to the pixels that are gone.
    DeleteObject(SelectObject(memory, Dib(memory, 8, 8, 32, &bits)));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    DeleteObject(SelectObject(memory, stock));
    DeleteDC(memory);
}

TEST_F(RenderContextTest, UnsuitableDcsAreRefused)
{
    // No pixel format: neither a context nor binding one.
    PixelCanvas bare(8, 8, 0);
    // Clearing the error first ensures that the code checked below was set by this call.
    SetLastError(0);
    EXPECT_EQ(wglCreateContext(bare.dc()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
    PixelCanvas canvas(8, 8, 0);
    ASSERT_TRUE(SetFormat(canvas.dc(), kBitmapFlags));
    HGLRC context = Context(canvas.dc());
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(wglMakeCurrent(bare.dc(), context));

    // A memory DC with its stock bitmap, then with a 24-bit DIB.
    HDC memory = CreateCompatibleDC(nullptr);
    // The DC takes a pixel format even with no suitable bitmap selected. The refusal comes at
    // binding, because that is when the selected bitmap matters.
    ASSERT_TRUE(SetFormat(memory, kBitmapFlags));
    EXPECT_FALSE(wglMakeCurrent(memory, context));
    void* bits = nullptr;
    HBITMAP rgb = Dib(memory, 8, 8, 24, &bits);
    HGDIOBJ old = SelectObject(memory, rgb);
    EXPECT_FALSE(wglMakeCurrent(memory, context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    SelectObject(memory, old);
    DeleteObject(rgb);
    DeleteDC(memory);

    // A deleted context stays dead.
    ASSERT_TRUE(wglDeleteContext(context));
    // The handle is already deleted, so it is taken off the list to keep TearDown from deleting it
    // a second time.
    contexts.clear();
    EXPECT_FALSE(wglMakeCurrent(canvas.dc(), context));
    EXPECT_FALSE(wglDeleteContext(context));
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(RenderContextTest, AWindowDrawsIntoItsBackBufferAndSwapShowsIt)
{
    WNDCLASSA wc{};
    // CS_OWNDC gives the window one DC for its whole life, so the pixel format and the binding
    // made on it hold throughout the test.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "MarlevoGlTestWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 24, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    ASSERT_TRUE(SetFormat(dc, kWindowFlags));
    EXPECT_FALSE(SetFormat(dc, kWindowFlags)) << "a window takes one pixel format";
    HGLRC context = Context(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    gl->drawBuffer(GL_BACK);
    gl->TriangleScene();
    gl->readBuffer(GL_BACK);
    EXPECT_EQ(gl->getError(), GLenum(GL_NO_ERROR));

    // Read back in DIB byte order, bottom row first.
    std::vector<uint8_t> pixels(24 * 20 * 4);
    // Each row is 24 * 4 = 96 bytes, a multiple of 4, so rows follow each other without padding
    // and the index arithmetic below holds.
    gl->pixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->readPixels(0, 0, 24, 20, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(gl->getError(), GLenum(GL_NO_ERROR));
    const uint8_t* corner = &pixels[0];
    // The bytes are in B, G, R, A order, so 255, 0, 0, 255 is opaque blue. The inside probe is row
    // 3 from the bottom, column 12, just above the base of the triangle.
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}), (std::vector<int>{255, 0, 0, 255}));
    const uint8_t* inside = &pixels[(3 * 24 + 12) * 4];
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{0, 0, 255}));

    // The window shows nothing drawn until the swap.
    EXPECT_NE(GetPixel(dc, 12, 16), RGB(255, 0, 0));
    // GetPixel counts y from the top, so (12, 16) is the same pixel as the inside probe: 19 - 16 =
    // 3. The point (12, 2) lies just beside the narrow apex and would be red if the swap flipped
    // the image.
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(GetPixel(dc, 12, 16), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 18), RGB(0, 0, 255));

    // Resized (hidden, as an off-screen surface is), the next binding takes the new client size.
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 30, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    // The DC and the context are the same as before. Binding them again is the step that picks up
    // the new client size.
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    gl->viewport(0, 0, 30, 10);
    gl->clearColor(0, 1, 0, 1);
    gl->clear(GL_COLOR_BUFFER_BIT);
    std::vector<uint32_t> resized(30 * 10, 0);
    gl->readPixels(0, 0, 30, 10, GL_BGRA_EXT, GL_UNSIGNED_BYTE, resized.data());
    EXPECT_EQ(gl->getError(), GLenum(GL_NO_ERROR));
    // Opaque green read as a little-endian 32-bit value is 0xFF00FF00, and 30 * 10 gives 300
    // pixels. The vector starts at zero, so a pixel the read leaves alone would lower the count.
    EXPECT_EQ(std::count(resized.begin(), resized.end(), 0xFF00FF00u), 300);

    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

TEST_F(RenderContextTest, AContextIsCurrentOnOneThreadAtATime)
{
    PixelCanvas canvas(4, 4, 0);
    ASSERT_TRUE(SetFormat(canvas.dc(), kBitmapFlags));
    HGLRC context = Context(canvas.dc());
    ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
    HGLRC seen = nullptr;
    // Both start as TRUE, so a false result can only have come from the thread.
    BOOL bound = TRUE, deleted = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        seen = wglGetCurrentContext();
        bound = wglMakeCurrent(canvas.dc(), context);
        // The last error is kept per thread, so it must be read on this thread, and before the
        // delete call can replace it.
        error = GetLastError();
        deleted = wglDeleteContext(context);
    });
    other.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(bound);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BUSY));
    EXPECT_FALSE(deleted);
    // Released here, the other thread may take it.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    std::thread taker([&] {
        bound = wglMakeCurrent(canvas.dc(), context);
        // Released before the thread ends, so that TearDown on the main thread can delete the
        // context.
        wglMakeCurrent(nullptr, nullptr);
    });
    taker.join();
    EXPECT_TRUE(bound);
}

TEST_F(RenderContextTest, ModuleExportsContextCallsAndGlEntryPoints)
{
    for (const char* name : {"wglCreateContext", "wglDeleteContext", "wglMakeCurrent", "wglGetProcAddress",
                             "glShadeModel", "glPolygonOffset", "glNormal3dv", "glFinish"}) {
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    }
    EXPECT_EQ(GetProcAddress(module, "OSMesaCreateContext"), nullptr) << "only the GL and wgl names";
    // Extensions are asked of the current context.
    EXPECT_EQ(wglGetProcAddress("glBlendEquation"), nullptr);
    PixelCanvas canvas(4, 4, 0);
    ASSERT_TRUE(SetFormat(canvas.dc(), kBitmapFlags));
    HGLRC context = Context(canvas.dc());
    ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
    // The same name gave null a moment ago; only the binding has changed. The name after it shows
    // that a current context does not make unknown names resolve.
    EXPECT_NE(wglGetProcAddress("glBlendEquation"), nullptr);
    EXPECT_EQ(wglGetProcAddress("glNoSuchCall"), nullptr);
}

TEST_F(RenderContextTest, TheModuleIsMissingWithoutItsLibraryOrWhenWithheld)
{
    // SetUp has already loaded the module with the working library, so this also shows that the
    // choice of library counts at each later LoadLibraryA. Passing nullptr goes back to the
    // default library.
    marlevo::gl::UseOpenGlLibraryForTesting("libMarlevoNoSuchGl.so");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("opengl32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    marlevo::gl::UseOpenGlLibraryForTesting(nullptr);
    EXPECT_NE(LoadLibraryA("opengl32.dll"), nullptr);
    // A null export name withholds the whole module rather than one function. ResetSystemProfile
    // in TearDown lifts it again.
    WithholdExport("opengl32.dll", nullptr);
    EXPECT_EQ(LoadLibraryA("opengl32.dll"), nullptr);
}

}  // namespace
}  // namespace marlevo::gl_test
