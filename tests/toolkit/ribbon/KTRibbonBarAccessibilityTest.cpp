// What accessibility clients read of the ribbon bar: its fixed children in
// order, and every child id range-checked (ids past the last child answer
// S_FALSE, a child that is not a number E_INVALIDARG).
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"

namespace {

using ribbon_fixture::RibbonFrameHost;

VARIANT Child(long id)
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

TEST(KTRibbonBarAccessibility, TheChildrenInTheirOrder)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const int count = bar.GetAccChildCount();
    ASSERT_GE(count, 6);
    EXPECT_EQ(bar.GetAccChild(1), &host.mainButton);
    EXPECT_EQ(bar.GetAccChild(count - 2), &bar.GetCaptionButton(0));
    EXPECT_EQ(bar.GetAccChild(count), &bar.GetCaptionButton(2));
    bool hasCategory = false, hasTabs = false;
    for (int i = 1; i <= count; ++i) {
        hasCategory |= bar.GetAccChild(i) == bar.GetActiveCategory();
        hasTabs |= bar.GetAccChild(i) == &bar.GetTabsGroup();
    }
    EXPECT_TRUE(hasCategory);
    EXPECT_TRUE(hasTabs);
    EXPECT_EQ(bar.GetAccChild(0), nullptr);
    EXPECT_EQ(bar.GetAccChild(count + 1), nullptr);
    EXPECT_EQ(bar.AccHitTest(bar.GetCaptionButton(2).GetRect().CenterPoint()), &bar.GetCaptionButton(2));

    long reported = 0;
    EXPECT_EQ(bar.get_accChildCount(&reported), S_OK);
    EXPECT_EQ(reported, count);
    VARIANT role{};
    EXPECT_EQ(bar.get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TOOLBAR);
    BSTR name = nullptr;
    ASSERT_EQ(bar.get_accName(Child(1), &name), S_OK);
    EXPECT_TRUE(std::u16string(name) == u"Application menu");
    ::SysFreeString(name);
    EXPECT_EQ(bar.get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_BUTTONDROPDOWNGRID);
}

TEST(KTRibbonBarAccessibility, ChildIdsOutsideTheListAnswerNothing)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const long count = bar.GetAccChildCount();
    IDispatch* object = nullptr;
    EXPECT_EQ(bar.get_accChild(Child(count + 1), &object), S_FALSE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(bar.get_accChild(Child(500001), &object), S_FALSE);
    VARIANT text{};
    text.vt = VT_BSTR;
    EXPECT_EQ(bar.get_accChild(text, &object), E_INVALIDARG);
    for (const long id : {count + 1, count + 50, 500001L, 500000L + 999L, -3L}) {
        SCOPED_TRACE(id);
        BSTR name = nullptr;
        EXPECT_EQ(bar.get_accName(Child(id), &name), S_FALSE);
        EXPECT_EQ(name, nullptr);
        EXPECT_FALSE(bar.FillAccessibleData(id));
    }
    // A large id is the focused child's only.
    ASSERT_TRUE(bar.GetActiveCategory() != nullptr);
    CKTRibbonElementArray visible;
    bar.GetVisibleElements(visible);
    const int focused = bar.NotifyAccFocus(visible.front());
    bar.m_nFocusedAccChild = focused;
    EXPECT_TRUE(bar.FillAccessibleData(focused));
    VARIANT end{};
    EXPECT_EQ(bar.accNavigate(NAVDIR_NEXT, Child(count), &end), S_FALSE);
    EXPECT_EQ(bar.accNavigate(NAVDIR_PREVIOUS, Child(count + 3), &end), S_FALSE);
    EXPECT_EQ(bar.accNavigate(NAVDIR_FIRSTCHILD, Child(0), &end), S_OK);
    EXPECT_EQ(end.lVal, 1);
    EXPECT_EQ(bar.accNavigate(NAVDIR_LASTCHILD, Child(0), &end), S_OK);
    EXPECT_EQ(end.lVal, count);
}

}  // namespace
