// The window DCs push their window on the painting-window stack.
#include <gtest/gtest.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"

namespace {

// Each DC or DPI state made for a window pushes it when built and removes it when its scope ends,
// so the reverse order of C++ destruction keeps the stack last in, first out.
TEST(KTWindowDCs, NestedDCsAndDpiStatesKeepTheStackInOrder)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    KTRebuildGlobalDataForTest();
    CWnd a, b;
    a.Attach(spy.Create("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100));
    b.Attach(spy.Create("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 0, 100, 100));
    {
        CKTClientDC dc(&a);
        EXPECT_EQ(globalData.listPaintingWindows.back(), a.GetSafeHwnd());
        {
            CKTWindowDpiState state(b.GetSafeHwnd());
            EXPECT_EQ(globalData.listPaintingWindows.back(), b.GetSafeHwnd());
            // wndTop stands for whichever window is being painted, here b.
            EXPECT_EQ(globalData.GetDpiDataForWindow(KTWindowForDpi(&CWnd::wndTop)), &globalData);
            // A pop must name the top window; any other is refused and the stack stays as it was.
            EXPECT_FALSE(globalData.PopPaintingWindow(a.GetSafeHwnd())) << "A is not on top";
        }
        EXPECT_EQ(globalData.listPaintingWindows.back(), a.GetSafeHwnd());
        CKTWindowDC whole(&b);
        // Holds a and b, as dc is still alive.
        EXPECT_EQ(globalData.listPaintingWindows.size(), 2u);
    }
    EXPECT_TRUE(globalData.listPaintingWindows.empty());
    {
        CKTClientDC screen(nullptr);
        EXPECT_TRUE(globalData.listPaintingWindows.empty()) << "a DC for no window pushes nothing";
    }
    EXPECT_EQ(KTWindowForDpi(nullptr), nullptr);
    EXPECT_EQ(KTWindowForDpi(&CWnd::wndTop), KTPaintingWindow());
    EXPECT_EQ(KTWindowForDpi(&a), a.GetSafeHwnd());
    // Detach gives up the handle first, so the CWnd destructor does not destroy the window again.
    DestroyWindow(a.Detach());
    DestroyWindow(b.Detach());
}

}  // namespace
