// Taskbar tabs of tab-managed MDI children: the preview bitmap (sides of
// at least 5, fitted to the source, stretched up without halftone, every
// pixel opaque), a window drawing its own preview at the final size or
// not, the composition handed the thumbnail and the live preview when it
// is on, and a desktop without a taskbar where no child gets a tab.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MDIFixture.h"
#include "platform/afxframe/CScrollView.h"
#include "platform/theme/CompositionProfile.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/mdi/KTMDITabProxyWnd.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/themes/KTVisualManager.h"

// A look that draws the frames, with borders of its own thickness.
class CThickBorderLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CThickBorderLook)
public:
    BOOL IsOwnerDrawnFrame() override { return TRUE; }
    BOOL IsDwmCompositionUsed() override { return FALSE; }
    CSize GetOwnerDrawnFrameBorderSize(CWnd*) override { return CSize(7, 9); }
};
IMPLEMENT_DYNCREATE(CThickBorderLook, CKTVisualManager)

// A look that leaves the frames to the system and composes nothing.
class CSystemBorderLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CSystemBorderLook)
public:
    BOOL IsOwnerDrawnFrame() override { return FALSE; }
    BOOL IsDwmCompositionUsed() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CSystemBorderLook, CKTVisualManager)

namespace {

using mditest::MDITest;
using mditest::NewChild;

// The preview window of a child: a pane of a given size painted in one
// colour with a zero alpha, or, asked for it, drawing its own preview.
class PreviewPane : public CWnd {
public:
    COLORREF colour = RGB(10, 120, 230);
    BOOL drawsOwn = FALSE;
    BOOL drawsScaled = FALSE;
    KTTaskbarPreviewRequest seen{};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PRINT || message == WM_PAINT) {
            HDC dc = message == WM_PRINT ? reinterpret_cast<HDC>(wParam) : nullptr;
            PAINTSTRUCT paint{};
            if (dc == nullptr) dc = ::BeginPaint(m_hWnd, &paint);
            CRect client;
            GetClientRect(client);
            HBRUSH brush = ::CreateSolidBrush(colour);
            ::FillRect(dc, &client, brush);
            ::DeleteObject(brush);
            if (message == WM_PAINT) ::EndPaint(m_hWnd, &paint);
            return 0;
        }
        if (message == VIVI_ON_PREPARE_TASKBAR_PREVIEW) {
            seen = *reinterpret_cast<KTTaskbarPreviewRequest*>(lParam);
            if (!drawsOwn) return 0;
            auto* request = reinterpret_cast<KTTaskbarPreviewRequest*>(lParam);
            const CRect target(0, 0, request->target.cx, request->target.cy);
            HBRUSH brush = ::CreateSolidBrush(RGB(200, 30, 30));
            ::FillRect(reinterpret_cast<HDC>(wParam), &target, brush);
            ::DeleteObject(brush);
            request->scaled = drawsScaled;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

struct Pixels {
    CSize size;
    std::vector<DWORD> bgra;
    DWORD At(int x, int y) const { return bgra[static_cast<size_t>(y * size.cx + x)]; }
};

Pixels Read(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectA(bitmap, sizeof(info), &info);
    Pixels pixels{CSize(info.bmWidth, info.bmHeight), {}};
    pixels.bgra.resize(static_cast<size_t>(info.bmWidth * info.bmHeight));
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.bgra.data(), &header, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    return pixels;
}

class TaskbarTabTest : public MDITest {
protected:
    // A tab-managed child whose preview window is a pane of the size.
    CKTMDIChildWnd* ChildWithPane(CSize size)
    {
        CKTMDIChildWnd* child = NewChild(*frame, "Doc", mditest::kTabManagedStyle);
        if (child == nullptr) return nullptr;
        if (CWnd* view = child->GetDlgItem(AFX_IDW_PANE_FIRST)) view->DestroyWindow();
        pane = new PreviewPane;
        pane->Create(AfxRegisterWndClass(0), "Pane", WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), size), child, AFX_IDW_PANE_FIRST);
        return child;
    }
    // With composition on: a child with a 300 x 200 pane, and its proxy's window.
    CKTMDIChildWnd* ComposedChild(HWND& proxy)
    {
        SetProfileDwmComposition(true);
        CKTMDIChildWnd* child = ChildWithPane(CSize(300, 200));
        proxy = child != nullptr ? child->TabProxy().GetSafeHwnd() : nullptr;
        return proxy != nullptr ? child : nullptr;
    }
    PreviewPane* pane = nullptr;
};

TEST_F(TaskbarTabTest, ThePreviewBitmapFitsTheSourceAndIsOpaque)
{
    struct Case {
        const char* why;
        CSize source;
        CSize asked;
        CSize made;
    } cases[] = {
        {"a 3 x 2 source counts as 5 x 5", CSize(3, 2), CSize(50, 50), CSize(50, 50)},
        {"400 x 400 asked for 200 x 100: fitted to 100 x 100", CSize(400, 400), CSize(200, 100), CSize(100, 100)},
        {"a larger request scales the source up", CSize(40, 20), CSize(200, 200), CSize(200, 100)},
        {"requests below 5 count as 5", CSize(100, 100), CSize(2, 1), CSize(5, 5)},
    };
    for (const Case& c : cases) {
        CKTMDIChildWnd* child = ChildWithPane(c.source);
        ASSERT_NE(child, nullptr);
        child->TabProxy().SetRelatedMDIChild(child);
        HBITMAP bitmap = child->TabProxy().CreatePreviewBitmap(c.asked.cx, c.asked.cy, TRUE);
        ASSERT_NE(bitmap, nullptr) << c.why;
        const Pixels pixels = Read(bitmap);
        EXPECT_EQ(pixels.size, c.made) << c.why;
        int opaque = 0;
        for (DWORD pixel : pixels.bgra) opaque += (pixel >> 24) == 255;
        EXPECT_EQ(opaque, c.made.cx * c.made.cy) << "every pixel opaque: " << c.why;
        if (c.source.cx >= 5 && c.source.cy >= 5)
            EXPECT_EQ(pixels.At(c.made.cx / 2, c.made.cy / 2) & 0xFFFFFF, 0x0A78E6u) << "the pane's colour: " << c.why;
        EXPECT_TRUE(pane->seen.thumbnail) << c.why;
        EXPECT_EQ(CSize(pane->seen.target), c.made) << "the request names the final size: " << c.why;
        ::DeleteObject(bitmap);
        child->DestroyWindow();
    }
}

TEST_F(TaskbarTabTest, AWindowMayDrawItsOwnPreviewAtTheFinalSizeOrNot)
{
    CKTMDIChildWnd* child = ChildWithPane(CSize(200, 100));
    ASSERT_NE(child, nullptr);
    child->TabProxy().SetRelatedMDIChild(child);
    pane->drawsOwn = TRUE;
    // The pane draws red over the final size (100 x 50) of its 200 x 100 area.
    struct Case {
        const char* why;
        BOOL scaled;
        BOOL cornerRed;
    } cases[] = {
        {"scaled: copied as drawn, red to the corner", TRUE, TRUE},
        {"not scaled: the whole area stretched, red only in the top-left quarter", FALSE, FALSE},
    };
    for (const Case& c : cases) {
        pane->drawsScaled = c.scaled;
        HBITMAP bitmap = child->TabProxy().CreatePreviewBitmap(100, 50, FALSE);
        ASSERT_NE(bitmap, nullptr);
        const Pixels pixels = Read(bitmap);
        EXPECT_EQ(pixels.size, CSize(100, 50)) << c.why;
        EXPECT_EQ(pixels.At(10, 10) & 0xFFFFFF, 0xC81E1Eu) << c.why;
        EXPECT_EQ((pixels.At(99, 49) & 0xFFFFFF) == 0xC81E1Eu, c.cornerRed != FALSE) << c.why;
        EXPECT_EQ(pixels.At(99, 49) >> 24, 255u) << c.why;
        ::DeleteObject(bitmap);
    }
    EXPECT_FALSE(pane->seen.thumbnail) << "a live preview";
}

namespace {

// A document 1000 pixels tall: red above 300, green below.
class TallView : public CScrollView {
public:
    void OnDraw(CDC* dc) override
    {
        dc->FillSolidRect(CRect(0, 0, 400, 300), RGB(220, 20, 20));
        dc->FillSolidRect(CRect(0, 300, 400, 1000), RGB(20, 200, 20));
    }
    void PostNcDestroy() override { delete this; }
};

}  // namespace

// A scroll view's preview shows what it shows: its visible part, drawn as
// scrolled, not a blank window.
TEST_F(TaskbarTabTest, AScrollViewsPreviewShowsItsScrolledContent)
{
    CKTMDIChildWnd* child = NewChild(*frame, "Doc", mditest::kTabManagedStyle);
    ASSERT_NE(child, nullptr);
    if (CWnd* view = child->GetDlgItem(AFX_IDW_PANE_FIRST)) view->DestroyWindow();
    auto* view = new TallView;
    ASSERT_TRUE(view->Create(nullptr, "Tall", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), child, AFX_IDW_PANE_FIRST));
    view->SetScrollSizes(MM_TEXT, CSize(400, 1000));
    child->TabProxy().SetRelatedMDIChild(child);
    for (const int scrolled : {0, 300}) {
        SCOPED_TRACE(scrolled);
        view->ScrollToPosition(CPoint(0, scrolled));
        HBITMAP bitmap = child->TabProxy().CreatePreviewBitmap(200, 100, FALSE);
        ASSERT_NE(bitmap, nullptr);
        const Pixels pixels = Read(bitmap);
        EXPECT_EQ(pixels.At(10, 10) & 0xFFFFFF, scrolled == 0 ? 0xDC1414u : 0x14C814u);
        ::DeleteObject(bitmap);
    }
    child->DestroyWindow();
}

// The proxy follows its child: the child's title and small icon, and a
// tab only while the child is tab-managed.
TEST_F(TaskbarTabTest, TheProxyFollowsTheChildsTitleIconAndStyle)
{
    CKTMDIChildWnd* child = ChildWithPane(CSize(100, 100));
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->TabProxy().GetSafeHwnd(), nullptr);
    child->SetWindowText("Renamed");
    CString title;
    child->TabProxy().GetWindowText(title);
    EXPECT_STREQ(title, "Renamed");

    HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
    child->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    EXPECT_EQ(reinterpret_cast<HICON>(child->TabProxy().SendMessage(WM_GETICON, ICON_SMALL)), icon);

    child->ModifyStyle(0, WS_SYSMENU);
    EXPECT_EQ(child->TabProxy().GetSafeHwnd(), nullptr) << "a normal child has no tab";
    child->ModifyStyle(WS_SYSMENU, 0);
    ASSERT_NE(child->TabProxy().GetSafeHwnd(), nullptr) << "tab-managed again";
    child->TabProxy().GetWindowText(title);
    EXPECT_STREQ(title, "Renamed");
    child->DestroyWindow();
}

TEST_F(TaskbarTabTest, WithoutATaskbarNoChildGetsATab)
{
    CKTMDIChildWnd* child = ChildWithPane(CSize(100, 100));
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->CanUseTaskbarTab());
    EXPECT_NE(child->TabProxy().GetSafeHwnd(), nullptr) << "the proxy is made";
    EXPECT_FALSE(child->HasTaskbarTab()) << "the taskbar refused it: no tab";
    EXPECT_FALSE(child->TabProxy().IsWindowVisible()) << "the proxy is never shown";
    EXPECT_EQ(mditest::ActiveChild(*frame), child->GetSafeHwnd()) << "the child works as before";
    EXPECT_EQ(frame->GetClientArea().FindNextVisibleChild(child->GetSafeHwnd()), nullptr);
    child->DestroyWindow();
}

// A made, resized or (de)activated child's picture is stale: the taskbar is
// told, drops the bitmaps it holds and asks the proxy again.
TEST_F(TaskbarTabTest, TheChildsPicturesAreInvalidatedWhenItIsMadeSizedOrActivated)
{
    HWND proxy = nullptr;
    CKTMDIChildWnd* child = ComposedChild(proxy);
    ASSERT_NE(child, nullptr);
    EXPECT_GE(GetProfileIconicInvalidations(proxy), 1) << "made";
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"sized",
         [child] { child->SetWindowPos(nullptr, 0, 0, 280, 190, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"deactivated", [child] { child->SendMessage(WM_NCACTIVATE, FALSE); }},
        {"activated", [child] { child->SendMessage(WM_NCACTIVATE, TRUE); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ::SendMessageA(proxy, 0x323, 0, MAKELPARAM(90, 120));
        ProfileIconicBitmap thumbnail;
        ASSERT_TRUE(GetProfileIconicBitmap(proxy, false, thumbnail));
        const int before = GetProfileIconicInvalidations(proxy);
        step.step();
        EXPECT_GT(GetProfileIconicInvalidations(proxy), before);
        EXPECT_FALSE(GetProfileIconicBitmap(proxy, false, thumbnail)) << "the held picture is dropped";
    }
    child->DestroyWindow();
    SetProfileDwmComposition(false);
}

// The live preview lies where the pane lies in the frame's window: past the
// menu, the caption and the frame's border, which is the look's own when the
// look draws the frame.
TEST_F(TaskbarTabTest, TheLivePreviewIsOffsetByTheBorderOfTheLookThatDrawsTheFrame)
{
    HWND proxy = nullptr;
    CKTMDIChildWnd* child = ComposedChild(proxy);
    ASSERT_NE(child, nullptr);
    ASSERT_FALSE(frame->IsZoomed());
    const struct {
        CRuntimeClass* look;
        CSize border;
    } looks[] = {
        {RUNTIME_CLASS(CSystemBorderLook), globalUtils.GetFrameBorderSize(frame->GetSafeHwnd())},
        {RUNTIME_CLASS(CThickBorderLook), CSize(7, 9)},
    };
    for (const auto& each : looks) {
        CKTVisualManager::SetDefaultManager(each.look);
        ::SendMessageA(proxy, 0x326, 0, 0);
        ProfileIconicBitmap live;
        ASSERT_TRUE(GetProfileIconicBitmap(proxy, true, live));
        CRect paneRect;
        pane->GetWindowRect(paneRect);
        frame->ScreenToClient(paneRect);
        CPoint expected = paneRect.TopLeft() + CPoint(each.border.cx, each.border.cy);
        const HWND window = child->GetSafeHwnd();
        if (frame->GetMenu() != nullptr) expected.y += globalUtils.GetSystemMetricsForWindow(window, SM_CYMENU);
        expected.y += globalUtils.GetSystemMetricsForWindow(window, SM_CYCAPTION);
        EXPECT_EQ(CPoint(live.offset), expected) << each.look->m_lpszClassName;
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    child->DestroyWindow();
    SetProfileDwmComposition(false);
}

// A backstage view that counts the closes it is told and stays open.
class CountingBackstageView : public CKTRibbonBackstageView {
public:
    CountingBackstageView() : CKTRibbonBackstageView(nullptr, nullptr) {}
    int closes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_CLOSE) return CKTRibbonBackstageView::WindowProc(message, wParam, lParam);
        ++closes;
        return 0;
    }
};

// Activated from its taskbar tab, a child closes the frame's open backstage
// view by posting: the close comes after the activation, not inside it.
TEST_F(TaskbarTabTest, ActivationFromTheTaskbarPostsTheCloseOfTheOpenBackstageView)
{
    CKTMDIChildWnd* child = ChildWithPane(CSize(100, 100));
    ASSERT_NE(child, nullptr);
    auto* view = new CountingBackstageView;  // deletes itself with its window
    ASSERT_TRUE(view->CWnd::CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0x3F0));
    frame->SetBackstageView(view);
    child->OnTaskbarTabActivate(WA_ACTIVE, nullptr, FALSE);
    EXPECT_EQ(view->closes, 0) << "posted, not sent";
    PumpTranslated();
    EXPECT_EQ(view->closes, 1);
    frame->SetBackstageView(nullptr);
    view->DestroyWindow();
    child->DestroyWindow();
}

TEST_F(TaskbarTabTest, WithCompositionTheProxyHandsOverItsBitmaps)
{
    SetProfileDwmComposition(true);
    CKTMDIChildWnd* child = ChildWithPane(CSize(300, 200));
    ASSERT_NE(child, nullptr);
    const HWND proxy = child->TabProxy().GetSafeHwnd();
    ASSERT_NE(proxy, nullptr);
    ::SendMessageA(proxy, 0x323, 0, MAKELPARAM(90, 120));
    ProfileIconicBitmap thumbnail;
    ASSERT_TRUE(GetProfileIconicBitmap(proxy, false, thumbnail));
    EXPECT_EQ(CSize(thumbnail.size), CSize(120, 80)) << "120 x 90 asked of a 300 x 200 pane";
    EXPECT_EQ(::SendMessageA(proxy, 0x326, 0, 0), 0);
    ProfileIconicBitmap live;
    ASSERT_TRUE(GetProfileIconicBitmap(proxy, true, live));
    EXPECT_EQ(CSize(live.size), CSize(300, 200)) << "a live preview at the pane's size";
    CRect paneRect;
    pane->GetWindowRect(paneRect);
    frame->ScreenToClient(paneRect);
    EXPECT_GE(live.offset.x, paneRect.left) << "the offset lies at the pane in the frame";
    EXPECT_GE(live.offset.y, paneRect.top);
    child->DestroyWindow();
    SetProfileDwmComposition(false);
}

}  // namespace
