// Window icons and grey icons.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Messages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// The icon's colour pixels as 32-bit 0xAARRGGBB values.
std::vector<DWORD> IconPixels(HICON icon, CSize size)
{
    ICONINFO info{};
    std::vector<DWORD> pixels(static_cast<std::size_t>(size.cx) * size.cy);
    // GetIconInfo creates two bitmaps that the caller must delete, as done below. On failure there
    // are none, and an empty vector is returned.
    if (!GetIconInfo(icon, &info)) return {};
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = size.cx;
    // A negative height asks for top-down rows, so pixel (x, y) is at index y * cx + x. At 32 bits
    // a row needs no padding, and the buffer is exactly cx * cy values.
    header.bmiHeader.biHeight = -size.cy;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    const HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, size.cy, pixels.data(), &header, DIB_RGB_COLORS);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

TEST(KTGlobalUtilsIcons, GreyIconsKeepTheirAlpha)
{
    EXPECT_EQ(CKTGlobalUtils::CreateGrayscaleIcon(nullptr), nullptr);
    const HICON icon = globalData.GetStockIcon(TRUE);
    ASSERT_NE(icon, nullptr);
    const CSize size = CKTGlobalUtils::GetIconSize(icon);
    const HICON grey = CKTGlobalUtils::CreateGrayscaleIcon(icon);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(grey), size);
    const std::vector<DWORD> before = IconPixels(icon, size);
    const std::vector<DWORD> after = IconPixels(grey, size);
    // The loop indexes both vectors with one counter, so unequal sizes must stop the test.
    ASSERT_EQ(before.size(), after.size());
    int coloured = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const DWORD p = after[i];
        // A pixel is grey when red and green both equal blue: 0x80404040 passes with 0x40 in all
        // three channels and alpha 0x80.
        EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << i;
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF) << i;
        EXPECT_EQ(p >> 24, before[i] >> 24) << "alpha kept at " << i;
        // Counts source pixels whose red and blue differ. Without at least one, an icon that was
        // grey from the start would pass the checks above without any conversion.
        coloured += ((before[i] >> 16) & 0xFF) != (before[i] & 0xFF);
    }
    EXPECT_GT(coloured, 0) << "the stock icon had colour to lose";
    DestroyIcon(grey);
}

TEST(KTGlobalUtilsIcons, WindowIconChain)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    KTRebuildGlobalDataForTest();
    // Static variables can be used by a lambda without captures, and the handler reads them at
    // each message, so assigning them later changes the window's answer.
    static HICON smallIcon = nullptr;
    static HICON bigIcon = nullptr;
    spy.SetHandler([](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_GETICON) return false;
        // Any request other than ICON_SMALL, ICON_SMALL2 included, is answered with the big icon.
        result = reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? smallIcon : bigIcon);
        return true;
    });
    const HWND window = spy.Create("w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    // Starting at TRUE shows that the call itself writes FALSE when it returns an icon the caller
    // does not own.
    BOOL created = TRUE;
    EXPECT_EQ(globalUtils.GetWindowIcon(window, created, FALSE), globalData.hiconApp) << "no icon anywhere";
    EXPECT_FALSE(created);
    EXPECT_EQ(globalUtils.GetWindowIcon(window, created, TRUE), nullptr) << "no default asked for";

    // Only the big icon is set now, so the small size has to be made from it, and the new icon
    // must be destroyed by the caller.
    bigIcon = globalData.GetStockIcon(TRUE);
    const HICON shrunk = globalUtils.GetWindowIcon(window, created, FALSE);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_TRUE(created) << "the caller owns the shrunk icon";
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(shrunk), CSize(globalData.cxSmallIcon, globalData.cySmallIcon));
    DestroyIcon(shrunk);

    smallIcon = globalData.GetStockIcon(FALSE);
    // A small icon supplied by the window is returned as it is, ahead of the big one, and
    // ownership stays where it was.
    EXPECT_EQ(globalUtils.GetWindowIcon(window, created, FALSE), smallIcon);
    EXPECT_FALSE(created);
    EXPECT_EQ(globalUtils.GetWindowIcon(nullptr, created, FALSE), nullptr);
    // Statics keep their values between runs in one process, so they are cleared for a repeated
    // run, which starts by expecting no icon.
    smallIcon = bigIcon = nullptr;
    DestroyWindow(window);
}

}  // namespace
