// The button, static and edit wrappers: owner drawing reaches the object
// through the parent's reflection, and text getters size themselves.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"

namespace control_wrappers_test {

namespace {

// Exercises control wrappers as children of one popup. The fixture brings up the desktop, the
// window class and the parent, and each test then creates its controls on that parent. Redrawing
// and pumping bring the owner-draw requests back to the control objects, whose overrides count
// them. The edit test puts text into a multiline edit and reads back its lines, selection and
// limit.
class CountingButton : public CButton {
public:
    int draws = 0;
    UINT lastType = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++draws;
        lastType = item->CtlType;
    }
};

class CountingStatic : public CStatic {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
};

struct WrapperFixture {
    WrapperFixture()
    {
        parent.CreateEx(0, marlevo::testkit::MessageSpy::ClassName(), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150,
                        nullptr, nullptr);
    }
    // Members are built in this order, and the parent's window is created only in the constructor
    // body, once the class is registered. Destruction runs backwards, so the parent goes before
    // the class and the desktop.
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;  // registers the parent's class
    CWnd parent;
};

}  // namespace

TEST(ControlWrappers, OwnerDrawReachesTheObjectThroughReflection)
{
    WrapperFixture f;
    CountingButton button;
    ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 60, 30), &f.parent, 10));
    CountingStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(5, 40, 60, 60), &f.parent, 11));
    button.RedrawWindow();
    label.RedrawWindow();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_GE(button.draws, 1);
    EXPECT_EQ(button.lastType, UINT(ODT_BUTTON));
    EXPECT_GE(label.draws, 1);
    button.SetCheck(BST_CHECKED);
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED) << "owner-drawn buttons have no check";
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, UINT(BS_OWNERDRAW));
}

TEST(ControlWrappers, EditLinesAreSizedFromTheirLength)
{
    WrapperFixture f;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, CRect(5, 5, 150, 100), &f.parent, 12));
    std::string longLine(300, 'x');
    edit.SetWindowText(("a\r\n" + longLine + "\xC3\xA9\r\n").c_str());
    CString line;
    // Lengths are in bytes: 300 x's plus the two UTF-8 bytes of the accented letter make 302,
    // without the line break.
    EXPECT_EQ(edit.GetLine(1, line), 302);
    EXPECT_EQ(std::string(line.GetString()), longLine + "\xC3\xA9");
    EXPECT_EQ(edit.GetLine(0, line), 1);
    EXPECT_EQ(std::string(line.GetString()), "a");
    // An index past the last line gives 0 and also empties the string, which still held "a".
    EXPECT_EQ(edit.GetLine(9, line), 0);
    EXPECT_TRUE(line.IsEmpty());
    edit.SetSel(0, -1);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    // The whole text is 1 + 2 + 302 + 2 = 307, so here both line breaks count.
    EXPECT_EQ(end, 307);
    EXPECT_EQ(edit.LineFromChar(5), 1);
    edit.SetLimitText(10);
    EXPECT_EQ(edit.GetLimitText(), 10u);
}

}  // namespace control_wrappers_test
