// The navigation width from the page labels: the tree's labels count 50
// pixels more, images beside the list add their width and 10 pixels, the
// backstage margin replaces the plain one; the list's font is enlarged by a
// quarter only when the look asks for it and the themed look is on.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/gdi/ImageList.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "res/toolkit/resource.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/themes/KTVisualManager.h"

HINSTANCE MarlevoResources_dialogtests();

// A look that asks for the enlarged navigation list font.
class CLargeListLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CLargeListLook)

public:
    BOOL IsPropertySheetListFontLarge(CWnd*) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CLargeListLook, CKTVisualManager)

namespace {

using marlevo::testkit::HeadlessDesktop;
using sheettest::MemoryPage;
using sheettest::ScriptedSheet;

enum class Extra { None, Images, Backstage };

// The computed width of a sheet of two labelled pages in the look.
int WidthOf(int look, Extra extra)
{
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    ScriptedSheet sheet("Width");
    MemoryPage first("General"), second("Network settings");
    sheet.SetLook(look, 100);
    sheet.AddSheetPage(&first);
    sheet.AddSheetPage(&second);
    if (extra == Extra::Images) sheet.SetNavigationIcons(IDB_PREFERENCES_HEADERS, 48, COLORREF(-1), FALSE);
    sheettest::MakeModeless(sheet);
    if (extra == Extra::Backstage) sheet.SendMessage(VIVI_ONSETCONTROBACKSTAGEMMODE);
    const int width = sheet.CalcNavigationWidth();
    sheet.DestroyWindow();
    AfxSetResourceHandle(previous);
    return width;
}

TEST(KTPropertySheetWidthTest, TheWidthFollowsTheLabelsTheLookAndTheImages)
{
    HeadlessDesktop desktop{1024, 768};
    const int list = WidthOf(CKTPropertySheet::LookList, Extra::None);
    EXPECT_GT(list, 20);
    EXPECT_EQ(WidthOf(CKTPropertySheet::LookTree, Extra::None), list + 50);
    EXPECT_EQ(WidthOf(CKTPropertySheet::LookList, Extra::Images), list + 48 + 10);
    EXPECT_EQ(WidthOf(CKTPropertySheet::LookTree, Extra::Images), list + 50) << "the tree shows no images beside";
    EXPECT_EQ(WidthOf(CKTPropertySheet::LookList, Extra::Backstage), list - 2 * 10 + 82);
}

TEST(KTPropertySheetWidthTest, TheListFontGrowsByAQuarterOnlyWhenTheLookAsks)
{
    HeadlessDesktop desktop{1024, 768};
    for (const BOOL asks : {FALSE, TRUE}) {
        for (const BOOL themed : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << "asks " << asks << " themed " << themed);
            CKTVisualManager::SetDefaultManager(asks ? RUNTIME_CLASS(CLargeListLook) : RUNTIME_CLASS(CKTVisualManager));
            ScriptedSheet sheet("Font");
            MemoryPage page("Page");
            sheet.SetLook(CKTPropertySheet::LookList, 100);
            if (themed) sheet.EnableThemedLook(TRUE);
            sheet.AddSheetPage(&page);
            ASSERT_TRUE(sheettest::MakeModeless(sheet));
            const HFONT used = reinterpret_cast<HFONT>(sheet.GetNavigationList().SendMessage(WM_GETFONT));
            if (asks && themed) {
                ASSERT_NE(sheet.GetListFont().GetSafeHandle(), nullptr);
                EXPECT_EQ(used, sheet.GetListFont().GetSafeHandle());
                LOGFONTA regular{}, large{};
                globalUtils.GetRegularFont(sheet.GetSafeHwnd()).GetLogFont(&regular);
                sheet.GetListFont().GetLogFont(&large);
                EXPECT_EQ(large.lfHeight, LONG(regular.lfHeight * 1.25));
            } else {
                EXPECT_EQ(sheet.GetListFont().GetSafeHandle(), nullptr);
            }
            sheet.DestroyWindow();
        }
    }
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

struct IconCase {
    const char* name;
    UINT resource;
    int width;
    COLORREF mask;
    BOOL loads;
    int count;
    BOOL alpha;
    bool fromToolkit = false;  // the toolkit's resources, else the test's
};

// The application's 48-pixel PNG strip (alpha), its 4-bit pane bitmap with a
// magenta mask, a resource that does not exist, and the toolkit's SVG list of
// 32-pixel icons (drawn at their own size).
TEST(KTPropertySheetIconsTest, IconsLoadFromAPngStripOrABitmapAndAMissingOneLeavesNone)
{
    HeadlessDesktop desktop{1024, 768};
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    const IconCase cases[] = {
        {"png strip", IDB_PREFERENCES_HEADERS, 48, COLORREF(-1), TRUE, 7, TRUE},
        {"masked bitmap", IDB_PANE_ICONS, 16, RGB(255, 0, 255), TRUE, 3, FALSE},
        {"missing", 4711, 16, COLORREF(-1), FALSE, 0, FALSE},
        {"svg list", IDB_KT_STANDARD_ICONS, 32, COLORREF(-1), TRUE, 8, TRUE, true},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        AfxSetResourceHandle(c.fromToolkit ? KTGetResourceModule() : MarlevoResources_dialogtests());
        ScriptedSheet sheet("Icons");
        EXPECT_EQ(sheet.SetNavigationIcons(c.resource, c.width, c.mask, FALSE), c.loads);
        EXPECT_EQ(sheet.GetNavigationImages().GetSafeHandle() != nullptr, c.loads != FALSE);
        if (!c.loads) continue;
        EXPECT_EQ(sheet.GetNavigationImages().GetImageCount(), c.count);
        EXPECT_EQ(sheet.HasAlphaNavigationImages(), c.alpha);
        int width = 0, height = 0;
        ImageList_GetIconSize(sheet.GetNavigationImages().GetSafeHandle(), &width, &height);
        EXPECT_EQ(width, c.width);
    }
    AfxSetResourceHandle(previous);
}

// At 144 DPI the SVG icons grow by half only when scaling is asked for.
TEST(KTPropertySheetIconsTest, SvgIconsFollowTheDpiOnlyWithTheScalingFlag)
{
    sheettest::DpiDesktop desktop{1024, 768, 144};
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(KTGetResourceModule());
    for (const BOOL scale : {TRUE, FALSE}) {
        SCOPED_TRACE(scale);
        ScriptedSheet sheet("Icons");
        ASSERT_TRUE(sheet.SetNavigationIcons(IDB_KT_STANDARD_ICONS, 32, COLORREF(-1), scale));
        int width = 0, height = 0;
        ImageList_GetIconSize(sheet.GetNavigationImages().GetSafeHandle(), &width, &height);
        EXPECT_EQ(CSize(width, height), scale ? CSize(48, 48) : CSize(32, 32));
        EXPECT_EQ(sheet.GetNavigationImages().GetImageCount(), 8);
    }
    AfxSetResourceHandle(previous);
}

}  // namespace
