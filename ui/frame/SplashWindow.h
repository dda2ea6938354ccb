// The splash picture shown while the program starts, and again as the about
// box: the program's PNG picture with the notice, web address and version
// lines written into it, in a layered top-most window centred in the primary
// monitor's work area, its transparent parts see-through. A left press drags
// it; as the about box a click closes it.
//
// The picture is decoded through the imaging component of the thread's COM
// apartment, which start-up makes (OLE initialised) before the splash: the
// splash makes no apartment of its own. A font that cannot be loaded leaves
// the picture without its texts and is reported on the standard error
// stream only, so start-up never waits on it.
//
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/base/Types.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Window.h"

class CFontRasterizer;
struct IWICBitmapSource;

class CSplashWindow {
public:
    static constexpr const char* kClassName = "SplashWindow";
    static constexpr UINT kPictureResource = 270;  // type "PNG"
    static constexpr const char* kPictureType = "PNG";
    static constexpr const char* kVersion = "2.1.18.1";
    static constexpr const char* kWebAddress = "www.korvadel.example";

    // Where each line is written into the picture, and its colour (0xAARRGGBB).
    struct TextLine {
        int x;
        int y;
        uint32_t colour;
    };
    static constexpr TextLine kNoticeLine{112, 162, 0xA0FFFFFF};
    static constexpr TextLine kWebLine{112, 178, 0xA0FFFFFF};
    static constexpr TextLine kVersionLabel{112, 208, 0xA0FFFFFF};
    static constexpr TextLine kVersionNumber{172, 208, 0xE0FFFFFF};

    CSplashWindow();
    ~CSplashWindow();
    CSplashWindow(const CSplashWindow&) = delete;
    CSplashWindow& operator=(const CSplashWindow&) = delete;

    // Registers the window class "SplashWindow" in the program's module once;
    // Show registers it too when start-up has not.
    static bool RegisterWindowClass();

    // Builds the picture and shows it centred, above every other window; a
    // window shown before is replaced. False when there is no picture or
    // the window cannot be made.
    bool Show();
    // Destroys the splash window; true when there was one.
    bool Destroy();
    // Loads, decodes and draws the picture with its texts; null on failure.
    HBITMAP RenderImage();
    // Makes the 32-bit top-down bitmap of a decoded picture (straight alpha)
    // and writes the texts into it; its pixels end premultiplied, as a
    // layered window takes them. Null for an empty or unreadable source.
    HBITMAP DrawPicture(IWICBitmapSource* source);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // 1 (the default): a left press drags the window.
    void SetMovable(bool movable) { m_movable = movable; }
    // 1: a left press closes the window (the about box).
    void SetCloseOnClick(bool close) { m_closeOnClick = close; }
    bool IsMovable() const { return m_movable; }
    bool ClosesOnClick() const { return m_closeOnClick; }

    HWND GetSafeHwnd() const { return m_window; }
    // The picture last drawn (owned by the splash), null before the first.
    HBITMAP GetBitmap() const { return m_bitmap; }
    // Frees the text rasterizer (the program's exit); made again when needed.
    void ReleaseRasterizer();

    // The module holding the picture: the class library's resource module
    // unless set.
    void SetResourceModule(HMODULE module) { m_resourceModule = module; }
    // The folder holding "Fonts" (with a trailing backslash): the
    // executable's folder unless set.
    void SetFontFolder(const std::string& folder) { m_fontFolder = folder; }

    // The notice line for a year; the splash writes it with the local year.
    static std::u16string NoticeText(int year);

private:
    static LRESULT OnLeftButtonDown(HWND window);
    HBITMAP DecodePicture(const void* bytes, DWORD size);
    void RenderTexts(BYTE* pixels, int width, int height);
    bool EnsureOwnerWindow();
    void ForgetWindow() { m_window = nullptr; }

    HBITMAP m_bitmap = nullptr;       // the drawn picture; owned, replaced on every show
    HWND m_window = nullptr;          // the layered splash window, or null
    bool m_movable = true;            // a left press starts moving the window
    bool m_closeOnClick = false;      // a left press destroys the window
    std::unique_ptr<CFontRasterizer> m_rasterizer;  // made on first use, then kept
    HWND m_owner = nullptr;           // the hidden popup owning the splash; made once
    HMODULE m_resourceModule = nullptr;
    std::string m_fontFolder;
};
