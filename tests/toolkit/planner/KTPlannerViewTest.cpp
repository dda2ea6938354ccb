// The view base outside and inside a planner window: activation, the date,
// and the base answers the views rely on.
#include <gtest/gtest.h>

#include "PlannerWindowFixture.h"

namespace kt_planner_view_test {

using planner_test::Date;
using planner_test::PlannerStage;
using planner_test::TestView;

TEST(KTPlannerViewTest, AViewNeverActivatedLaysNothingOut)
{
    PlannerStage stage;
    TestView view(3);
    // Called through the base type, so the name is looked up in CKTPlannerView and not in
    // TestView.
    static_cast<CKTPlannerView&>(view).AdjustLayout(TRUE);
    EXPECT_EQ(0, view.layouts);
    EXPECT_EQ(0, view.GetViewRects().GetSize());
    view.OnDeactivate(stage.planner.get());
    EXPECT_FALSE(view.IsActive()) << "deactivating an inactive view changes nothing";
    EXPECT_EQ(nullptr, view.GetPlanner());
}

TEST(KTPlannerViewTest, ActivatingAnActiveViewAgainDoesNothing)
{
    PlannerStage stage;
    TestView& view = *stage.planner->Current();
    ASSERT_TRUE(view.IsActive());
    view.m_nScrollTotalWanted = 10;
    stage.planner->AdjustLayout(FALSE);
    view.m_nScrollPos = 4;
    // Read after the layout above, so that only a layout made by the repeated activation would
    // change the count. Position 4 marks the state: a real activation resets it to 0, as the
    // second half of the test shows.
    const int layouts = view.layouts;
    view.OnActivate(stage.planner.get(), nullptr);
    EXPECT_EQ(layouts, view.layouts);
    EXPECT_EQ(4, view.GetScrollPos()) << "the scroll position kept";
    view.OnDeactivate(stage.planner.get());
    EXPECT_FALSE(view.IsActive());
    view.OnActivate(stage.planner.get(), nullptr);
    EXPECT_EQ(layouts + 1, view.layouts) << "activated anew: laid out";
    EXPECT_EQ(0, view.GetScrollPos()) << "from the top";
}

TEST(KTPlannerViewTest, SetDateKeepsTheDayAndSelectsIt)
{
    PlannerStage stage;
    stage.planner->SetType(CKTPlannerManagerCtrl::kWeek);
    TestView& view = *stage.planner->Current();
    // The time of 15:30 is dropped, but the date stays Thursday the 11th even in the week view; it
    // is not moved to the first day of the week.
    view.SetDate(Date(2027, 3, 11, 15, 30));
    EXPECT_EQ(Date(2027, 3, 11), view.GetDate());
    EXPECT_EQ(Date(2027, 3, 11), view.GetSelectionStart());
    EXPECT_EQ(Date(2027, 3, 11), view.GetSelectionEnd());
}

TEST(KTPlannerViewTest, TheBaseAnswersTheViewsRelyOn)
{
    // With false the stage does not create its window yet, so that resource 4 is in the storage
    // before Create runs.
    PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    auto* storage = static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage());
    storage->AddResource(4, new CKTAppointmentStorage, nullptr);
    stage.Create();
    CKTPlannerView& view = *stage.planner->GetCurrentView();
    // One of the points lies outside the window: the answers must not depend on where the point
    // is.
    for (const CPoint point : {CPoint(0, 0), CPoint(100, 100), CPoint(-50, 900)}) {
        EXPECT_EQ(-1, view.GetWeekFromPoint(point));
        EXPECT_EQ(4u, view.GetResourceIDFromPoint(point)) << "the window's current resource anywhere";
    }
    // The qualified names switch off virtual dispatch, so these calls get the base's answers even
    // where the test view overrides them.
    EXPECT_EQ(0u, view.CKTPlannerView::GetCurrentResourceID());
    EXPECT_FALSE(view.CKTPlannerView::SetCurrentResourceID(4, FALSE, FALSE));
    EXPECT_FALSE(view.CKTPlannerView::UpdateResources());
    EXPECT_TRUE(view.GetAccessibleName().IsEmpty());
    EXPECT_TRUE(view.GetAccessibleDescription().IsEmpty());
    EXPECT_EQ(DROPEFFECT_COPY, view.GetDropEffect(MK_CONTROL, CPoint(0, 0)));
    EXPECT_EQ(DROPEFFECT_MOVE, view.GetDropEffect(0, CPoint(0, 0)));
    EXPECT_EQ(DROPEFFECT_NONE, view.CKTPlannerView::OnDragScroll(0, CPoint(0, 0)));
    // Starts with four non-zero sides, so the null rectangle afterwards shows that the base clears
    // it.
    CRect inset(1, 2, 3, 4);
    EXPECT_EQ(0, view.CKTPlannerView::GetDragScrollInset(inset));
    EXPECT_TRUE(inset.IsRectNull());
}

TEST(KTPlannerViewTest, TheCornerBesideTheScrollBarsTakesTheWindowsColourOrTheButtonFace)
{
    PlannerStage stage;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    const HDC screen = ::GetDC(nullptr);
    // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that could not give back the colours compared below.
    bitmap.Attach(::CreateCompatibleBitmap(screen, 8, 8));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    CKTPlannerView& view = *stage.planner->GetCurrentView();
    // The left half of the bitmap is erased first and the right half after the colour is set.
    // Pixel (3, 7), in the last column of the left half, then shows that the second call stayed
    // within its rectangle.
    view.EraseScrollBarBackground(&dc, CRect(0, 0, 4, 8));
    EXPECT_EQ(globalData.clrBtnFace, dc.GetPixel(1, 1)) << "no colour of the window's own";
    stage.planner->SetScrollBarBackgroundColor(RGB(10, 120, 30), FALSE);
    view.EraseScrollBarBackground(&dc, CRect(4, 0, 8, 8));
    EXPECT_EQ(RGB(10, 120, 30), dc.GetPixel(5, 1));
    EXPECT_EQ(globalData.clrBtnFace, dc.GetPixel(3, 7)) << "only the rectangle";
    // The bitmap is destroyed before the DC, being declared after it, and GDI does not delete a
    // bitmap that is still selected.
    dc.SelectObject(old);
}

}  // namespace kt_planner_view_test
