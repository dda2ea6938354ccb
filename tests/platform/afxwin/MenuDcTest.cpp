// Menus, window DCs and window classes of the class library.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::SpyWnd;

namespace {

// An owner-drawn menu that records what reaches it.
class DrawnMenu : public CMenu {
public:
    int drawn = 0;
    int measured = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        ++measured;
        // Written into the sender's structure, where the test reads it back.
        item->itemHeight = 21;
    }
};

TEST(MenuTest, HandleMapsAndLifetime)
{
    // Declared outside the inner scope so that the handle can still be checked once the object is
    // gone.
    HMENU handle = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        handle = menu.m_hMenu;
        // A menu made through the object is in the permanent map, so both lookups give the object
        // itself and no temporary wrapper.
        EXPECT_EQ(CMenu::FromHandlePermanent(handle), &menu);
        EXPECT_EQ(CMenu::FromHandle(handle), &menu);
        menu.AppendMenu(MF_STRING, 5, "Five");
        EXPECT_EQ(menu.GetMenuItemCount(), 1);
        EXPECT_EQ(menu.GetMenuItemID(0), 5u);
        HMENU extra = ::CreatePopupMenu();
        // The refused handle stays with the test, which has to destroy it itself.
        EXPECT_FALSE(menu.Attach(extra));  // already holds a menu
        ::DestroyMenu(extra);
    }
    EXPECT_FALSE(::IsMenu(handle));  // the object destroyed its menu
    EXPECT_EQ(CMenu::FromHandlePermanent(handle), nullptr);
    EXPECT_EQ(CMenu::FromHandle(handle), nullptr);

    HMENU loose = ::CreatePopupMenu();
    // No object owns this handle, so FromHandle makes a temporary one and the permanent map stays
    // without an entry.
    CMenu* temporary = CMenu::FromHandle(loose);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CMenu::FromHandlePermanent(loose), nullptr);
    // The temporary pointer is dead after this; only the raw handle may be used from here on.
    CMenu::DeleteTempMap();
    EXPECT_TRUE(::IsMenu(loose));  // a temporary never destroys its menu
    ::DestroyMenu(loose);
}

TEST(MenuTest, OwnerDrawnItemsReachTheAttachedMenu)
{
    HeadlessDesktop desktop;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, SpyWnd::ClassName(), "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    DrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_OWNERDRAW, 77, nullptr);
    // A measure request carries the item id 77 but no menu handle, and the window was created
    // without a menu, so the menu must be found by the id.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 77, 0, 0, 0};
    window.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    // For ODT_MENU the hwndItem field holds the menu handle, hence the cast. The null DC does no
    // harm because DrawItem only counts.
    DRAWITEMSTRUCT draw{ODT_MENU, 0, 77, 0, 0, reinterpret_cast<HWND>(menu.m_hMenu), nullptr, {0, 0, 1, 1}, 0};
    window.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(menu.measured, 1);
    EXPECT_EQ(measure.itemHeight, 21u);
    EXPECT_EQ(menu.drawn, 1);
}

// Paints its client area through CPaintDC.
class PaintedWindow : public CWnd {
public:
    COLORREF colour = RGB(200, 30, 40);

protected:
    void OnPaint()
    {
        // Begins painting here and ends it when dc leaves scope. Without it the area would stay
        // invalid and WM_PAINT would keep coming.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colour);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintedWindow, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(WindowDcTest, PaintClientAndWindowDcsDrawOnTheWindow)
{
    HeadlessDesktop desktop;
    PaintedWindow window;
    ASSERT_TRUE(window.CreateEx(0, SpyWnd::ClassName(), "painted", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 60, 40,
                                nullptr, nullptr));
    // Sends the pending WM_PAINT at once, so the pixels are there before they are read.
    window.UpdateWindow();
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 30), RGB(200, 30, 40));
    EXPECT_FALSE(::GetUpdateRect(window.m_hWnd, nullptr, FALSE));  // CPaintDC validated it
    {
        // The inner block releases the DC before the screen is read.
        CClientDC dc(&window);
        dc.FillSolidRect(CRect(0, 0, 5, 5), RGB(0, 0, 255));
    }
    EXPECT_EQ(HeadlessDesktop::Pixel(11, 11), RGB(0, 0, 255));  // client origin is inside the border
    {
        CWindowDC dc(&window);
        // A window DC starts at the outer corner, so (0, 0) is screen point (10, 10), on the
        // border.
        dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(0, 255, 0));
    }
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(0, 255, 0));
}

TEST(WindowClassTest, OneClassPerDistinctSetWithAStableName)
{
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    LPCSTR first = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    LPCSTR again = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    LPCSTR other = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW, arrow);
    ASSERT_NE(first, nullptr);
    // Compares the pointers, not the text: the same set of arguments must give the very same name
    // string, so callers can keep it.
    EXPECT_EQ(first, again);
    EXPECT_STRNE(first, other);
    WNDCLASSA info{};
    // The lookup uses the library's instance handle, under which the class is registered.
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), other, &info));
    EXPECT_EQ(info.style, CS_DBLCLKS | CS_HREDRAW);
    EXPECT_EQ(info.hCursor, arrow);
}

TEST(WindowClassTest, InsertAfterMarkersOrderWindows)
{
    HeadlessDesktop desktop;
    CWnd parent, a, b;
    ASSERT_TRUE(parent.CreateEx(0, SpyWnd::ClassName(), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(a.Create(SpyWnd::ClassName(), "", WS_CHILD, CRect(0, 0, 5, 5), &parent, 1));
    ASSERT_TRUE(b.Create(SpyWnd::ClassName(), "", WS_CHILD, CRect(0, 0, 5, 5), &parent, 2));
    // The position and size arguments are ignored because of the flags; only the stacking order
    // changes.
    a.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(parent.GetTopWindow(), &b);
    a.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(parent.GetTopWindow(), &a);
    // The next window is the one just below. Comparing with &b works because handles of attached
    // windows map back to their own objects.
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT), &b);
}

}  // namespace
