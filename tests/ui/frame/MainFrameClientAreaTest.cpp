// Where the client area starts in each look of the main window: under a
// ribbon that paints the caption only the border lies above it (no band
// between the border and the ribbon's caption row); a toolkit frame without
// a ribbon keeps a caption's height above it, its own or the system's.
#include "MainFrameFixture.h"

#include <string>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "ui/frame/ApplicationLooks.h"

namespace frametest {
namespace {

// The client rectangle's distance from the window's left and top edges.
CSize ClientInset(CWnd& window)
{
    CRect outer;
    window.GetWindowRect(outer);
    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    return CSize(origin.x - outer.left, origin.y - outer.top);
}

using ClientAreaTest = MainFrameFixture;

TEST_F(ClientAreaTest, UnderTheRibbonOnlyTheBorderAndWithoutItACaptionLieAboveTheClientArea)
{
    MakeFrame();
    auto* plain = new CKTFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 320)));
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    for (UINT look = kFirstLookId; look <= kLastLookId; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        Frame().OnApplicationLook(look);
        plain->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        marlevo::testkit::PumpUntilIdle();
        const CSize withRibbon = ClientInset(Frame());
        EXPECT_EQ(withRibbon.cy, withRibbon.cx) << "the ribbon's caption row right under the border";
        CRect ribbon;
        Frame().Ribbon().GetWindowRect(ribbon);
        CPoint origin(0, 0);
        Frame().ClientToScreen(&origin);
        EXPECT_EQ(ribbon.top, origin.y) << "the ribbon at the client area's top";
        const CSize without = ClientInset(*plain);
        EXPECT_EQ(without.cy - without.cx, caption) << "a caption above the client area";
    }
    plain->DestroyWindow();
}

}  // namespace
}  // namespace frametest
