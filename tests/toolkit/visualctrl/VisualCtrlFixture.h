// A container control on the headless desktop inside a parent that records
// what it hears, a painted test object, and the application's message loop
// (each message through the windows' pre-translation first).
#pragma once

#include <afx.h>
#include <gtest/gtest.h>

#include <string>

#include "VisualTestKinds.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

// Runs the thread's messages as the application's loop does.
// A control's picture (frame and client) against its golden in this
// folder's golden/, within 2 levels per channel unless told otherwise
// (text edges want 8).
inline ::testing::AssertionResult ControlMatchesGolden(CWnd& ctrl, const std::string& name, int tolerance = 2)
{
    ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    CRect window;
    ctrl.GetWindowRect(&window);
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    if (!PrintWindow(ctrl.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT))
        return ::testing::AssertionFailure() << "PrintWindow failed";
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/visualctrl/golden/" + name + ".png", tolerance,
        name);
}

inline int PumpTranslated()
{
    MSG message;
    int count = 0;
    for (; count < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return count;
}

// A message for the control's filter, its point (x, y) in lParam.
inline MSG Message(HWND window, UINT message, WPARAM wParam, int x, int y)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = MAKELPARAM(x, y);
    return msg;
}

// A control as a top-level popup window owned by `owner` (Create makes
// child windows only).
inline BOOL CreatePopupCtrl(CKTBaseVisualCtrl& ctrl, HWND owner, const CRect& rect, DWORD exStyle = 0)
{
    return ctrl.CreateEx(exStyle, CKTBaseVisualCtrl::GetWindowClassName(), "",
                         WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, CWnd::FromHandle(owner), 0);
}

// A recording object that also paints: a filled, outlined rectangle.
class PaintedObject : public RecordingObject {
public:
    PaintedObject(const CKTRect& rect, COLORREF fill) : RecordingObject(rect), m_fill(CKTColor::FromColorRef(fill)) {}

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override
    {
        RecordingObject::OnDraw(gm, clip, flags);
        CKTRect area = GetRect();
        area.Offset(-GetScrollOffset().x, -GetScrollOffset().y);
        gm->FillRectangle(area, m_fill);
        gm->DrawRectangle(area, CKTBrush(CKTColor::FromColorRef(RGB(0, 0, 0))), 1.0);
    }

private:
    CKTBrush m_fill;
};

// A 320 x 240 parent on the headless desktop that records what it hears.
struct ParentWindow {
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;

    explicit ParentWindow(int desktopWidth = 320, int desktopHeight = 240, int dpi = 96)
        : desktop(desktopWidth, desktopHeight, dpi)
    {
        KTRebuildGlobalDataForTest();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
    }
    ~ParentWindow() { ::DestroyWindow(parent); }
    CWnd* parentWnd() const { return CWnd::FromHandle(parent); }
};

// The control at (10, 10) in the parent, 200 x 150, drawing through the
// GDI back end, with one painted object.
struct VisualCtrlFixture : ParentWindow {
    CKTVisualContainerCtrl ctrl;
    PaintedObject* object = nullptr;

    explicit VisualCtrlFixture(DWORD style = WS_CHILD | WS_VISIBLE)
    {
        ctrl.Create(CRect(10, 10, 210, 160), parentWnd(), 100, style);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        object = new PaintedObject(CKTRect(20, 80, 20, 60), RGB(70, 130, 180));
        container().Add(object);
    }
    ~VisualCtrlFixture()
    {
        if (ctrl.GetSafeHwnd() != nullptr) ctrl.DestroyWindow();
    }

    CKTVisualContainer& container() { return *ctrl.GetVisualContainer(); }
    // A client point of the control in screen pixels.
    POINT Screen(int x, int y) const
    {
        POINT point{x, y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &point);
        return point;
    }
};

// A container control over `rect` of the parent, drawing through the GDI
// back end; what it holds is taken out before the window goes.
struct ContainerHost : ParentWindow {
    CKTVisualContainerCtrl ctrl;

    explicit ContainerHost(const CRect& rect, int dpi = 96, int desktopWidth = 320, int desktopHeight = 240)
        : ParentWindow(desktopWidth, desktopHeight, dpi)
    {
        ctrl.Create(rect, parentWnd(), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~ContainerHost()
    {
        if (ctrl.GetSafeHwnd() == nullptr) return;
        ctrl.GetVisualContainer()->RemoveAll();
        ctrl.DestroyWindow();
    }
    void Paint()
    {
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpTranslated();
    }
    // A client point of the control in screen pixels.
    POINT Screen(int x, int y) const
    {
        POINT point{x, y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &point);
        return point;
    }
};

// A 300 x 200 control at the parent's top-left, drawing through the GDI back
// end, whose container is made from the class (window hosts live in it).
struct HostCtrlFixture : ParentWindow {
    CKTVisualContainerCtrl ctrl;

    explicit HostCtrlFixture(CRuntimeClass* containerClass)
    {
        ctrl.SetContainerClass(containerClass);
        ctrl.Create(CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~HostCtrlFixture()
    {
        ctrl.GetVisualContainer()->RemoveAll();
        ctrl.DestroyWindow();
    }
    CKTVisualContainer& container() { return *ctrl.GetVisualContainer(); }
    // The window's rectangle in the control's client pixels.
    CRect Placed(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(&rect);
        ctrl.ScreenToClient(&rect);
        return rect;
    }
    // A paint of the whole control.
    void Paint() { ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
};
