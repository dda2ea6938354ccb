// A popup control closed by its own input: the press, release, wheel,
// cancel, key, move, leave and non-client handlers that close the window
// (and so delete the control) read nothing of it afterwards. Run under
// AddressSanitizer, a read after the close is a failure of its own.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "VisualCtrlFixture.h"
#include "platform/afxwin/CWeakWnd.h"

namespace {

// Where the control closes itself.
enum class CloseIn { Down, Up, Wheel, CancelMode, KeyDown, Move, DblClick, Leave, NcDown, ObjectDown };

// A popup container control that closes its own window from one of its
// input handlers and tells when it is deleted.
class ClosingPopup : public CKTVisualContainerCtrl {
public:
    ClosingPopup(CloseIn closeIn, int* deletions) : m_closeIn(closeIn), m_deletions(deletions)
    {
        m_bIsPopup = TRUE;
        m_nPopupFlags = kPopupStaysOpen;
    }
    ~ClosingPopup() override { ++*m_deletions; }

    BOOL OnMouseDown(int button, const CKTPoint& point) override
    {
        const BOOL taken = CKTVisualContainerCtrl::OnMouseDown(button, point);
        return CloseIf(CloseIn::Down) || taken;  // a taken press goes on to capture the mouse
    }
    void OnMouseUp(int button, const CKTPoint& point) override
    {
        CKTVisualContainerCtrl::OnMouseUp(button, point);
        CloseIf(CloseIn::Up);
    }
    BOOL OnMouseWheel(const CKTPoint& point, short delta) override
    {
        CKTVisualContainerCtrl::OnMouseWheel(point, delta);
        return CloseIf(CloseIn::Wheel);
    }
    void OnCancelMode() override
    {
        CKTVisualContainerCtrl::OnCancelMode();
        CloseIf(CloseIn::CancelMode);
    }
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override
    {
        CKTVisualContainerCtrl::OnKeyboardDown(key, repeat, flags);
        CloseIf(CloseIn::KeyDown);
        return FALSE;  // declined: the message goes on to the default handling
    }
    void OnMouseMove(const CKTPoint& point) override
    {
        CKTVisualContainerCtrl::OnMouseMove(point);
        CloseIf(CloseIn::Move);
    }
    BOOL OnMouseDblClick(int button, const CKTPoint& point) override
    {
        CKTVisualContainerCtrl::OnMouseDblClick(button, point);
        return CloseIf(CloseIn::DblClick);
    }
    void OnMouseLeave() override
    {
        CKTVisualContainerCtrl::OnMouseLeave();
        CloseIf(CloseIn::Leave);
    }
    BOOL OnNcMouseDown(int button, const CKTPoint& point) override
    {
        CKTVisualContainerCtrl::OnNcMouseDown(button, point);
        return CloseIf(CloseIn::NcDown);
    }

private:
    BOOL CloseIf(CloseIn here)
    {
        if (here != m_closeIn) return FALSE;
        ::DestroyWindow(GetSafeHwnd());
        return TRUE;
    }

    CloseIn m_closeIn;
    int* m_deletions;
};

// An object whose press closes the control it is shown in (a tile that
// closes its popup): the container's routing returns through a control
// that is closed.
class ClosingObject : public PaintedObject {
public:
    ClosingObject() : PaintedObject(CKTRect(0, 100, 0, 80), RGB(200, 40, 40)) {}
    BOOL OnMouseDown(int, const CKTPoint&) override
    {
        if (m_window != nullptr) ::DestroyWindow(m_window);
        return TRUE;
    }
    HWND m_window = nullptr;
};

struct ClosingCase {
    const char* name;
    CloseIn closeIn;
    UINT message;
    WPARAM wParam;
    bool sent;  // sent to the window procedure, else posted through the application's loop
};

const ClosingCase kClosingCases[] = {
    {"left press", CloseIn::Down, WM_LBUTTONDOWN, MK_LBUTTON, false},
    {"right press", CloseIn::Down, WM_RBUTTONDOWN, MK_RBUTTON, false},
    {"release", CloseIn::Up, WM_LBUTTONUP, 0, false},
    {"wheel", CloseIn::Wheel, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), false},
    {"cancel mode while captured", CloseIn::CancelMode, WM_CANCELMODE, 0, false},
    {"escape through the filter", CloseIn::KeyDown, WM_KEYDOWN, VK_ESCAPE, false},
    {"a key the window gets", CloseIn::KeyDown, WM_KEYDOWN, 'A', true},
    {"move", CloseIn::Move, WM_MOUSEMOVE, 0, false},
    {"double click", CloseIn::DblClick, WM_LBUTTONDBLCLK, MK_LBUTTON, false},
    {"the pointer leaving", CloseIn::Leave, WM_MOUSELEAVE, 0, true},
    {"a press on the frame", CloseIn::NcDown, WM_NCLBUTTONDOWN, HTBORDER, true},
    {"an object's press", CloseIn::ObjectDown, WM_LBUTTONDOWN, MK_LBUTTON, false},
};

// Each handler in turn closes the popup: the window goes, the control is
// deleted exactly once, and (under AddressSanitizer) nothing of it is read
// after the close.
TEST(KTBaseVisualCtrlClosing, APopupClosedByItsOwnInputIsNotTouchedAfterwards)
{
    for (const ClosingCase& c : kClosingCases) {
        SCOPED_TRACE(c.name);
        ParentWindow host;
        int deletions = 0;
        auto* popup = new ClosingPopup(c.closeIn, &deletions);
        ASSERT_TRUE(CreatePopupCtrl(*popup, host.parent, CRect(40, 40, 140, 120)));
        auto* object = new ClosingObject;
        object->m_window = popup->GetSafeHwnd();
        if (c.closeIn != CloseIn::ObjectDown) object->m_window = nullptr;
        popup->GetVisualContainer()->Add(object);
        const HWND window = popup->GetSafeHwnd();
        const CWeakWnd weak(popup);
        if (c.closeIn == CloseIn::CancelMode) {
            // a press first, so the control holds the mouse when the cancel comes
            ::PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
            PumpTranslated();
            ASSERT_TRUE(popup->IsCaptured());
        }

        POINT screen{20, 20};
        ::ClientToScreen(window, &screen);
        const LPARAM lParam = c.message == WM_MOUSEWHEEL || c.message == WM_NCLBUTTONDOWN
                                  ? MAKELPARAM(screen.x, screen.y)
                                  : MAKELPARAM(20, 20);
        if (c.sent)
            ::SendMessageA(window, c.message, c.wParam, lParam);
        else
            ::PostMessageA(window, c.message, c.wParam, lParam);
        PumpTranslated();

        EXPECT_FALSE(::IsWindow(window));
        EXPECT_FALSE(weak.IsAlive());
        EXPECT_EQ(deletions, 1);
        EXPECT_NE(::GetCapture(), window);
    }
}

// The weak reference tells a live control from one whose window went.
TEST(KTBaseVisualCtrlClosing, AWeakReferenceFollowsThePopupsLife)
{
    ParentWindow host;
    int deletions = 0;
    auto* popup = new ClosingPopup(CloseIn::Down, &deletions);
    const CWeakWnd before(popup);
    EXPECT_FALSE(before.IsAlive()) << "no window yet";
    ASSERT_TRUE(CreatePopupCtrl(*popup, host.parent, CRect(40, 40, 140, 120)));
    const CWeakWnd weak(popup);
    EXPECT_TRUE(weak.IsAlive());
    EXPECT_EQ(weak.Get<ClosingPopup>(), popup);
    const HWND window = popup->GetSafeHwnd();
    ::DestroyWindow(window);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(weak.GetSafeHwnd(), window);
}

}  // namespace
