// What the controls leave to the sheet's page: a drop-down list opened on a
// page becomes the page's active popup menu, as on a dialog; and on a page
// of the list sheet with a header the control layout's host rectangle
// leaves out the list's strip and the header.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/controls/KTDropDownList.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using sheettest::MemoryPage;
using sheettest::ScriptedSheet;

TEST(KTPropertyPageControlsTest, ADropDownListOnAPageIsThePagesActivePopup)
{
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet("Popup");
    MemoryPage page("Page");
    sheet.SetLook(CKTPropertySheet::LookList, 120);
    sheet.AddSheetPage(&page);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    CWnd* edit = page.GetDlgItem(1002);
    ASSERT_NE(edit, nullptr);
    auto* list = new CKTDropDownList(edit);
    for (const char* text : {"PAL", "NTSC"}) list->AddString(text);
    CRect rect;
    edit->GetWindowRect(rect);
    ASSERT_TRUE(list->ShowForOwner(CPoint(rect.left, rect.bottom), nullptr));
    EXPECT_EQ(CKTDlgImpl::GetActivePopupMenu(), list);
    EXPECT_EQ(CKTDlgImpl::GetHookedDialog(), &page.Impl());
    list->DestroyWindow();  // the popup deletes itself
    marlevo::testkit::PumpUntilIdle();
    page.SetActivePopupMenu(nullptr);
    sheet.DestroyWindow();
}

TEST(KTPropertyPageControlsTest, TheLayoutsHostRectangleLeavesOutTheStripAndTheHeader)
{
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet("Host");
    MemoryPage page("Page", 300, 200);
    sheet.SetLook(CKTPropertySheet::LookList, 160);
    sheet.EnablePageHeader(50);
    page.EnableLayout(TRUE);
    sheet.AddSheetPage(&page);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    CKTControlsLayout* layout = page.Impl().GetLayout();
    ASSERT_NE(layout, nullptr);
    CRect client;
    page.GetClientRect(client);
    const CSize minimum = layout->GetMinSize();
    const CRect expected(0, 0, std::max(client.Width() - 160, int(minimum.cx)),
                         std::max(client.Height() - 2 * 50, int(minimum.cy)));
    EXPECT_EQ(layout->GetHostRect(), expected);
    EXPECT_LT(layout->GetHostRect().Width(), client.Width());
    sheet.DestroyWindow();
}

}  // namespace
