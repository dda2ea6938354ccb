// The skinned look's frames on the headless desktop: the window region by
// frame kind, read back from the window. Frame kinds of libraries above
// the looks are told by run-time class name, so the test windows carry
// those names.
#include <gtest/gtest.h>

#include "Look2007TestSupport.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;

namespace {

// Run-time classes with the names the look asks for.
CRuntimeClass MakeKind(const char* name)
{
    return {name, static_cast<int>(sizeof(CWnd)), 0xFFFF, nullptr, RUNTIME_CLASS(CWnd)};
}
CRuntimeClass g_popupMenu = MakeKind("CKTPopupMenu");
CRuntimeClass g_ribbonBar = MakeKind("CKTRibbonBar");
CRuntimeClass g_dialog = MakeKind("CKTDialog");
CRuntimeClass g_sheet = MakeKind("CKTPropertySheet");
CRuntimeClass g_mdiChild = MakeKind("CMDIChildWnd");

// A window that says it is of the given kind.
class KindWnd : public CWnd {
public:
    explicit KindWnd(CRuntimeClass* kind) : m_kind(kind) {}
    CRuntimeClass* GetRuntimeClass() const override { return m_kind != nullptr ? m_kind : CWnd::GetRuntimeClass(); }

private:
    CRuntimeClass* m_kind;
};

class KTVisualManager2007FrameTest : public Look2007Test {};

}  // namespace

TEST_F(KTVisualManager2007FrameTest, FrameRegionByKind)
{
    constexpr int cx = 200, cy = 100;
    enum Gate { Skins, NoStyle, HighContrast };
    enum Shape { None, Square, Round, TopOnly };
    const struct {
        const char* name;
        CRuntimeClass* kind;
        DWORD style;
        Gate gate;
        BOOL result;
        Shape shape;
        int corner;
    } cases[] = {
        {"frame", nullptr, WS_POPUP | WS_CAPTION, Skins, TRUE, Round, 9},
        {"popup menu", &g_popupMenu, WS_POPUP, Skins, TRUE, Round, 3},
        {"maximised frame", nullptr, WS_POPUP | WS_CAPTION | WS_MAXIMIZE, Skins, TRUE, None, 0},
        {"ribbon bar", &g_ribbonBar, WS_POPUP, Skins, FALSE, None, 0},
        {"dialog with a full caption", &g_dialog, WS_POPUP | WS_CAPTION, Skins, TRUE, TopOnly, 9},
        {"dialog with a border only", &g_dialog, WS_POPUP | WS_BORDER, Skins, TRUE, Square, 0},
        {"property sheet", &g_sheet, WS_POPUP | WS_CAPTION, Skins, TRUE, TopOnly, 9},
        {"MDI child", &g_mdiChild, WS_POPUP | WS_CAPTION, Skins, TRUE, TopOnly, 9},
        {"no style loaded", nullptr, WS_POPUP | WS_CAPTION, NoStyle, FALSE, None, 0},
        // the base look's operation: a window that is no main frame gets none
        {"high contrast", nullptr, WS_POPUP | WS_CAPTION, HighContrast, FALSE, None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KindWnd window(c.kind);
        ASSERT_TRUE(window.CreateEx(0, "Static", "", c.style, CRect(0, 0, cx, cy), nullptr, 0));
        CKTVisualManager2007 look(TRUE);
        look.m_bStyleLoaded = c.gate != NoStyle;
        globalData.bIsWhiteHighContrast = c.gate == HighContrast;
        EXPECT_EQ(look.UpdateFrameRegion(&window, CSize(cx, cy), TRUE), c.result);
        globalData.bIsWhiteHighContrast = FALSE;
        HRGN actual = CreateRectRgn(0, 0, 0, 0);
        const bool hasRegion = GetWindowRgn(window.GetSafeHwnd(), actual) != ERROR;
        EXPECT_EQ(hasRegion, c.shape != None);
        if (hasRegion && c.shape != None) {
            // The window rectangle one pixel larger, its corners as the table says.
            HRGN expected = c.shape == Square ? CreateRectRgn(0, 0, cx + 1, cy + 1)
                                              : CreateRoundRectRgn(0, 0, cx + 1, cy + 1, c.corner, c.corner);
            if (c.shape == TopOnly) {
                HRGN bottom = CreateRectRgn(0, c.corner, cx, cy);
                CombineRgn(expected, expected, bottom, RGN_OR);
                DeleteObject(bottom);
            }
            EXPECT_TRUE(EqualRgn(actual, expected));
            DeleteObject(expected);
            // Read as pixels: the frame's top corner is cut, the bottom one only when rounded all round.
            EXPECT_EQ(PtInRegion(actual, 0, 0) != FALSE, c.shape == Square || c.corner < 9);
            EXPECT_EQ(PtInRegion(actual, 0, cy - 1) != FALSE, c.shape != Round || c.corner < 9);
        }
        DeleteObject(actual);
        window.DestroyWindow();
    }
    // No window, or one without a handle: nothing to do.
    CKTVisualManager2007 look(TRUE);
    look.m_bStyleLoaded = TRUE;
    KindWnd unmade(nullptr);
    EXPECT_FALSE(look.UpdateFrameRegion(nullptr, CSize(cx, cy), TRUE));
    EXPECT_FALSE(look.UpdateFrameRegion(&unmade, CSize(cx, cy), TRUE));
}
