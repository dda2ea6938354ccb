// The caption menu button: the command chosen in its menu (0 when the menu
// is dismissed), answered by injected keys; drawn pushed while its menu is
// open and normal at once after; nothing drawn and an empty rectangle when
// hidden.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxwin/CMenu.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/themes/KTVisualManager.h"

namespace captionmenutest {
namespace {

// Neither id may be 0, since that is what the button reports for a dismissed menu.
constexpr UINT kFirst = 601, kSecond = 602;

// Records how each caption button was drawn.
class RecordingLook : public CKTVisualManager {
public:
    struct Draw {
        BOOL pushed;
        BOOL dropped;
        int glyph;
    };
    std::vector<Draw> draws;
    // Only notes the state and paints nothing. The values are copied at the moment of the call, so
    // a later change to the button cannot alter an earlier record.
    void DrawCaptionButton(CDC*, const CKTLookCaptionButtonState& button, BOOL, BOOL, int glyph) override
    {
        draws.push_back({button.pushed, button.dropped, glyph});
    }
};

// Paints its caption button on every non-client paint.
class CaptionOwner : public CWnd {
public:
    // Null while the window is created and destroyed, so paints at those times leave the button
    // out.
    CKTCaptionMenuButton* button = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCPAINT && button != nullptr) {
            // A window DC covers the caption too, which a client DC would not.
            CWindowDC dc(this);
            button->Draw(&dc, TRUE, TRUE, 1, FALSE);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CaptionMenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes any look left from before, so the RecordingLook made next is the current one.
        CKTVisualManager::DestroyCurrent();
        look = new RecordingLook;
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 250),
                                   nullptr, 0));
        button.Move(CPoint(150, 4));
        owner.button = &button;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kFirst, "First");
        menu.AppendMenu(MF_STRING, kSecond, "Second");
    }
    void TearDown() override
    {
        // Detached first, so that a paint during destruction does not reach the button.
        owner.button = nullptr;
        owner.DestroyWindow();
        CKTVisualManager::DestroyCurrent();
        marlevo::user::ResetInputState();
    }

    // Stands first among the members, so the desktop is there before the windows and goes after
    // them.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    RecordingLook* look = nullptr;  // the current look, owned by the look registry
    CaptionOwner owner;
    // Keeps the address of owner, which is therefore declared above it.
    CKTCaptionMenuButton button{kCaptionMiniFrameMenu, FALSE, &owner};
    CMenu menu;
};

}  // namespace

TEST_F(CaptionMenuButtonTest, StoresTheChosenCommandAndZeroWhenDismissed)
{
    const struct Row {
        const char* why;
        std::vector<BYTE> keys;
        int chosen;
    } rows[] = {
        {"Down and Enter choose the first", {VK_DOWN, VK_RETURN}, int(kFirst)},
        {"two Downs: the second", {VK_DOWN, VK_DOWN, VK_RETURN}, int(kSecond)},
        {"Escape dismisses: 0", {VK_ESCAPE}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The keys are queued in advance because ShowMenu returns only after the menu has closed.
        // Nothing could be typed from here while it is open.
        for (BYTE key : row.keys) marlevo::testkit::PressKey(key);
        look->draws.clear();
        button.ShowMenu(menu.GetSafeHmenu(), &owner);
        EXPECT_EQ(button.GetChosenCommand(), row.chosen);
        EXPECT_FALSE(button.IsMenuOpen());
        // Fatal on purpose, as the lines below index both records.
        ASSERT_EQ(look->draws.size(), 2u) << "drawn as the menu opens and as it closes";
        EXPECT_TRUE(look->draws[0].pushed) << "pushed while open";
        EXPECT_TRUE(look->draws[0].dropped);
        EXPECT_FALSE(look->draws[1].pushed) << "normal at once after";
        EXPECT_FALSE(look->draws[1].dropped);
        EXPECT_EQ(look->draws[1].glyph, -1) << "no image index";
    }
}

TEST_F(CaptionMenuButtonTest, AHiddenButtonIsEmptyAndDrawsNothing)
{
    CRect rect;
    button.GetRect(rect);
    EXPECT_FALSE(rect.IsRectEmpty());
    // Set directly, without moving the button: its place stays the same, yet GetRect must now
    // answer with an empty rectangle.
    button.m_bHidden = TRUE;
    button.GetRect(rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    look->draws.clear();
    // SendMessage returns after the paint is handled, so no pumping is needed. The owner still
    // calls Draw, and it is the button that must skip the look.
    owner.SendMessage(WM_NCPAINT);
    EXPECT_TRUE(look->draws.empty());
}

}  // namespace captionmenutest
