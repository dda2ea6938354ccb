/*
 * Turns the PNG resource into a 32-bit bitmap with text lines and shows it in a layered window.
 * Show drives the work: RenderImage finds the resource, DecodePicture unpacks it, and DrawPicture
 * copies the pixels, has RenderTexts write on them and premultiplies them. UpdateLayeredWindow
 * then gives the window its picture, place and size. The static WindowProc gets back to the object
 * through the window's user data, which Show sets after creation. m_window is cleared when the
 * window goes, whether by Destroy or from outside.
 */
#include "ui/frame/SplashWindow.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/com/ComSupport.h"
#include "platform/com/Stream.h"
#include "platform/res/Resource.h"
#include "platform/user/Layered.h"
#include "platform/wic/WinCodec.h"
#include "processors/FontRasterizer.h"

namespace {

constexpr int kBytesPerPixel = 4;
constexpr WPARAM kMoveByCaption = SC_MOVE + HTCAPTION;  // 0xF012: the window follows the pointer

// The picture's straight colours multiplied by their alpha, as a layered
// window composes them.
void Premultiply(BYTE* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        BYTE* p = pixels + i * kBytesPerPixel;
        const unsigned alpha = p[3];
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
        // division would give 100. Alpha 255 leaves a colour as it is and alpha 0 makes it 0.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<BYTE>((p[c] * alpha + 127) / 255);
    }
}

// The caller owns the bitmap; bits points into it and is valid only until the bitmap is deleted.
// On failure both are null.
HBITMAP MakeTopDownDib(int width, int height, BYTE*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    void* made = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &made, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    bits = static_cast<BYTE*>(made);
    return bitmap;
}

// The primary monitor's work area.
RECT PrimaryWorkArea()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
        return info.rcWork;
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

CSplashWindow::CSplashWindow() = default;

CSplashWindow::~CSplashWindow()
{
    Destroy();
    if (m_owner != nullptr && ::IsWindow(m_owner))
        ::DestroyWindow(m_owner);
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
}

bool CSplashWindow::RegisterWindowClass()
{
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // Registering a name twice in one module fails, so an existing class counts as success and the
    // method can be called repeatedly.
    if (::GetClassInfoExA(module, kClassName, &existing))
        return true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = &CSplashWindow::WindowProc;
    wc.hInstance = module;
    wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    wc.hIconSm = wc.hIcon;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExA(&wc) != 0;
}

std::u16string CSplashWindow::NoticeText(int year)
{
    const std::string digits = std::to_string(year);
    return u"Copyright \u00A9 " + std::u16string(digits.begin(), digits.end()) + u" Korvadel. All rights reserved.";
}

bool CSplashWindow::Show()
{
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
    // Assigned even when null, so m_bitmap does not keep the handle just deleted; the old window
    // goes too, before the null test.
    m_bitmap = RenderImage();
    Destroy();
    if (m_bitmap == nullptr)
        return false;  // nothing to show
    if (!RegisterWindowClass() || !EnsureOwnerWindow())
        return false;
    // Made with no size at 0, 0: UpdateLayeredWindow supplies both below. Messages sent during
    // creation find no user data yet, so WindowProc sees no splash object behind them.
    m_window = ::CreateWindowExA(WS_EX_LAYERED | WS_EX_TOPMOST, kClassName, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 0,
                                 0, m_owner, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (m_window == nullptr)
        return false;
    ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    BITMAP picture{};
    ::GetObjectA(m_bitmap, sizeof picture, &picture);
    const RECT work = PrimaryWorkArea();
    // Half the spare room goes on each side: a work area from 0 to 1920 and a picture 600 wide
    // give x = (1920 - 600) / 2 = 660.
    POINT position{work.left + ((work.right - work.left) - picture.bmWidth) / 2,
                   work.top + ((work.bottom - work.top) - picture.bmHeight) / 2};
    SIZE size{picture.bmWidth, picture.bmHeight};
    POINT source{0, 0};
    // Constant alpha 255 leaves transparency to each pixel's own alpha; AC_SRC_ALPHA expects
    // premultiplied colours, as DrawPicture leaves them.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, m_bitmap);
    ::UpdateLayeredWindow(m_window, screen, &position, &size, memory, &source, 0, &blend, ULW_ALPHA);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    ::ShowWindow(m_window, SW_SHOWNORMAL);
    return true;
}

bool CSplashWindow::Destroy()
{
    if (m_window == nullptr)
        return false;
    HWND window = m_window;
    // Cleared before DestroyWindow, which sends WM_NCDESTROY within the call: the handler then
    // finds no match and leaves the object alone.
    m_window = nullptr;
    if (!::IsWindow(window))
        return false;
    ::DestroyWindow(window);
    return true;
}

// The owner stays hidden, and a window with an owner gets no taskbar button of its own. It shares
// the splash's class but carries no user data, so WindowProc finds no object behind it.
bool CSplashWindow::EnsureOwnerWindow()
{
    if (m_owner != nullptr && ::IsWindow(m_owner))
        return true;
    m_owner = ::CreateWindowExA(0, kClassName, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    return m_owner != nullptr;
}

HBITMAP CSplashWindow::RenderImage()
{
    // The rasterizer is set up once and kept, so a folder given to SetFontFolder later takes
    // effect only after ReleaseRasterizer, and RenderImage does not repeat a failed font load
    // until then.
    if (m_rasterizer == nullptr) {
        m_rasterizer = std::make_unique<CFontRasterizer>();
        if (!m_fontFolder.empty())
            m_rasterizer->SetApplicationFolder(m_fontFolder);
        m_rasterizer->LoadFont(CFontRasterizer::LoadReport::StandardError);
        m_rasterizer->SetBold(true);
    }
    HMODULE module = m_resourceModule != nullptr ? m_resourceModule : ::AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(kPictureResource), kPictureType);
    if (resource == nullptr)
        return nullptr;
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    const DWORD size = ::SizeofResource(module, resource);
    if (bytes == nullptr || size == 0)
        return nullptr;
    return DecodePicture(bytes, size);
}

HBITMAP CSplashWindow::DecodePicture(const void* bytes, DWORD size)
{
    // CreateStreamOnHGlobal needs movable memory. Until it succeeds this method must free the
    // block; after that TRUE makes the stream free it on its last release, so later returns free
    // nothing by hand.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return nullptr;
    void* copy = ::GlobalLock(memory);
    if (copy == nullptr) {
        ::GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(copy, bytes, size);
    ::GlobalUnlock(memory);
    CComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        ::GlobalFree(memory);
        return nullptr;
    }
    CComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(::CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                  reinterpret_cast<void**>(&decoder))))
        return nullptr;  // no apartment on this thread, or no decoder
    UINT frames = 0;
    CComPtr<IWICBitmapFrameDecode> frame;
    // Only a picture with exactly one frame is taken; the tests run left to right, so the frame is
    // fetched only from an initialised decoder.
    if (FAILED(decoder->Initialize(stream, WICDecodeMetadataCacheOnLoad)) || FAILED(decoder->GetFrameCount(&frames)) ||
        frames != 1 || FAILED(decoder->GetFrame(0, &frame)))
        return nullptr;
    // Straight alpha while the texts are blended in; premultiplied afterwards.
    CComPtr<IWICBitmapSource> converted;
    if (FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, &converted)))
        return nullptr;
    return DrawPicture(converted);
}

HBITMAP CSplashWindow::DrawPicture(IWICBitmapSource* source)
{
    UINT width = 0;
    UINT height = 0;
    if (source == nullptr || FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0)
        return nullptr;
    BYTE* bits = nullptr;
    HBITMAP bitmap = MakeTopDownDib(static_cast<int>(width), static_cast<int>(height), bits);
    if (bitmap == nullptr)
        return nullptr;
    // Four bytes a pixel keep each row on the 4-byte boundary a DIB requires, so rows have no
    // padding: 600 pixels make 2400 bytes.
    const UINT stride = width * kBytesPerPixel;
    if (FAILED(source->CopyPixels(nullptr, stride, stride * height, bits))) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    RenderTexts(bits, static_cast<int>(width), static_cast<int>(height));
    Premultiply(bits, size_t(width) * height);
    return bitmap;
}

void CSplashWindow::RenderTexts(BYTE* pixels, int width, int height)
{
    if (m_rasterizer == nullptr || !m_rasterizer->HasFace())
        return;  // the picture goes without its texts
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const std::u16string version(kVersion, kVersion + std::strlen(kVersion));
    const std::u16string web(kWebAddress, kWebAddress + std::strlen(kWebAddress));
    const struct {
        std::u16string text;
        TextLine line;
    } texts[] = {
        {NoticeText(now.wYear), kNoticeLine},
        {web, kWebLine},
        {u"Version", kVersionLabel},
        {version, kVersionNumber},
    };
    for (const auto& t : texts) {
        CGlyphBox box;
        m_rasterizer->RenderText(t.text, pixels, width, height, t.line.x, t.line.y, &box, t.line.colour);
    }
}

void CSplashWindow::ReleaseRasterizer()
{
    m_rasterizer.reset();
}

LRESULT CSplashWindow::OnLeftButtonDown(HWND window)
{
    auto* splash = reinterpret_cast<CSplashWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (splash == nullptr)
        return 0;
    // Closing comes first, so a window set to close on click does not drag even when it is
    // movable, which is the default.
    if (splash->m_closeOnClick) {
        splash->Destroy();
        return 0;
    }
    // Both messages return through WindowProc to the default procedure, which performs the move.
    if (splash->m_movable) {
        // The move starts where the pointer is, so the picture keeps its place under it.
        const DWORD at = ::GetMessagePos();
        ::SendMessageA(window, WM_LBUTTONUP, 0, 0);
        ::SendMessageA(window, WM_SYSCOMMAND, kMoveByCaption, static_cast<LPARAM>(at));
    }
    return 0;
}

LRESULT CALLBACK CSplashWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: return OnLeftButtonDown(window);
    case WM_NCDESTROY: {
        auto* splash = reinterpret_cast<CSplashWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // Only the current window is forgotten: after Destroy, m_window is already null.
        if (splash != nullptr && splash->m_window == window)
            splash->ForgetWindow();  // destroyed from outside, with its owner for instance
        break;
    }
    default: break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}
