// Window hosts in a container control: where their windows go, edit mode's
// picture in place of the window, colour themes, the font a window holds
// across DPI and text-format changes, accessibility without a window, and
// a hosted frame that deletes itself.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "VisualCtrlFixture.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

namespace {

// A window class the generic host can make by name.
class HostedWindow : public CWnd {
    DECLARE_DYNCREATE(HostedWindow)
};
IMPLEMENT_DYNCREATE(HostedWindow, CWnd)

// A combo box the generic host can make by name.
class HostedCombo : public CComboBox {
    DECLARE_DYNCREATE(HostedCombo)
};
IMPLEMENT_DYNCREATE(HostedCombo, CComboBox)

// A container that makes hosted windows: statics, combo boxes and frames.
class HostingContainer : public CKTVisualContainer {
    DECLARE_DYNCREATE(HostingContainer)

public:
    // Tells the window kinds apart by their C++ type, the special ones first, because the last
    // line would make a static of whatever reaches it.
    BOOL OnCreateHostedWindow(CKTBaseVisualObject*, CWnd* window, const CRect& rect, UINT id, CWnd* parent) override
    {
        // Only 22 pixels of the given height are passed on. PlacementTable therefore measures the
        // combo box's own height and does not expect the object's.
        if (auto* combo = dynamic_cast<CComboBox*>(window))
            return combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(rect.left, rect.top, rect.right,
                                                                                   rect.top + 22), parent, id);
        // CFrameWnd::Create takes no child id, so the id is not used for a frame.
        if (auto* frame = dynamic_cast<CFrameWnd*>(window))
            return frame->Create(nullptr, "hosted", WS_CHILD | WS_VISIBLE, rect, parent);
        return window->Create("Static", "hosted", WS_CHILD | WS_VISIBLE, rect, parent, id);
    }
};
IMPLEMENT_DYNCREATE(HostingContainer, CKTVisualContainer)

// A control whose container makes hosted windows.
struct HostFixture : HostCtrlFixture {
    // The container is named by its run-time class, so the fixture makes a HostingContainer and
    // hosted windows go through the override above.
    HostFixture() : HostCtrlFixture(RUNTIME_CLASS(HostingContainer)) {}
};

int LineHeight(CWnd& window)
{
    CClientDC dc(&window);
    // A new device context starts with the system font, so the window's own font must be selected
    // before measuring. The previous one is put back before the context is released.
    HGDIOBJ previous = dc.SelectObject(reinterpret_cast<HFONT>(window.SendMessage(WM_GETFONT)));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.GetSafeHdc(), &metrics);
    dc.SelectObject(previous);
    return metrics.tmHeight;
}

TEST(KTWndHostVisualObject, PlacementTable)
{
    HostFixture f;
    auto* host = new CKTWndHostVisualObject(nullptr, RUNTIME_CLASS(HostedWindow));
    auto* combo = new CKTWndHostVisualObject(nullptr, RUNTIME_CLASS(HostedCombo));
    auto* single = new CKTEditVisualObject;
    auto* multi = new CKTEditVisualObject;
    f.container().Add(host);
    f.container().Add(combo);
    f.container().Add(single);
    f.container().Add(multi);
    // The fractions show the rounding. With the scroll offset of 15, top 20.2 becomes 5 and bottom
    // 45.5 becomes 30, while left 10.7 and right 110.9 become 10 and 110.
    host->SetRect(CKTRect(10.7, 110.9, 20.2, 45.5));
    host->SetScrollOffset(CKTPoint(0, 15));
    ASSERT_NE(host->GetWnd(), nullptr);
    EXPECT_EQ(f.Placed(host->GetWnd()), CRect(10, 5, 110, 30)) << "truncated, less the scroll offset";

    combo->SetRect(CKTRect(10, 110, 60, 160));
    ASSERT_NE(combo->GetWnd(), nullptr);
    // Measured and not written as a number, since the combo box decides it. The object is 100 high
    // here, so a smaller value proves that its height was not imposed on the window.
    const int own = f.Placed(combo->GetWnd()).Height();
    EXPECT_LT(own, 100);
    // The object grows to 130 high and moves to top 70. The window must follow the move but keep
    // the height measured above.
    combo->SetRect(CKTRect(10, 110, 70, 200));
    EXPECT_EQ(f.Placed(combo->GetWnd()), CRect(10, 70, 110, 70 + own)) << "a combo box keeps its height";

    single->SetRect(CKTRect(120, 220, 10, 110));
    // The edit's height depends on the font its window holds, and painting hands the font over, so
    // this comes before the measurement.
    f.Paint();
    ASSERT_NE(single->GetEdit(), nullptr);
    const int line = LineHeight(*single->GetEdit());
    EXPECT_EQ(f.Placed(single->GetEdit()).Height(), line + 8) << "a single-line edit is its text and 8 pixels";
    ASSERT_TRUE(multi->GetEdit() != nullptr);
    // The style is changed on the existing window and takes effect at the next SetRect: the height
    // is then 190 - 90 = 100, not one line plus 8.
    multi->GetEdit()->ModifyStyle(0, ES_MULTILINE);
    multi->SetRect(CKTRect(120, 220, 90, 190));
    EXPECT_EQ(f.Placed(multi->GetEdit()).Height(), 100) << "a multi-line one the whole rectangle";
    EXPECT_EQ(single->GetRect(), CKTRect(120, 220, 10, 110)) << "the object keeps its own rectangle";

    f.container().SetPrinting(TRUE);
    // With the scroll offset still 15, this would put the window at (50, 35, 150, 65) if printing
    // did not hold it in place.
    host->SetRect(CKTRect(50, 150, 50, 80));
    EXPECT_EQ(f.Placed(host->GetWnd()), CRect(10, 5, 110, 30)) << "nothing moves while printing";
    f.container().SetPrinting(FALSE);
}

TEST(KTWndHostVisualObject, EditModeShowsThePicture)
{
    HostFixture f;
    auto* edit = new CKTEditVisualObject;
    f.container().Add(edit);
    edit->SetText("hosted text");
    edit->SetRect(CKTRect(20, 160, 20, 60));
    f.Paint();
    ASSERT_NE(edit->GetEdit(), nullptr);
    EXPECT_TRUE(edit->GetEdit()->IsWindowVisible()) << "run mode shows the window";
    f.container().SetEditMode(TRUE);
    // The window is hidden when the object draws, not when the mode changes, so everything is
    // marked dirty to make the next paint reach it.
    f.container().SetDirtyAll(TRUE);
    f.Paint();
    EXPECT_FALSE(edit->GetEdit()->IsWindowVisible()) << "edit mode hides it";
    EXPECT_FALSE(edit->GetSnapshot().IsEmpty()) << "and draws its picture";
    f.container().SetEditMode(FALSE);
    f.Paint();
    EXPECT_TRUE(edit->GetEdit()->IsWindowVisible()) << "shown again at the next draw";
}

TEST(KTWndHostVisualObject, ColorThemes)
{
    HostFixture f;
    auto* host = new CKTWndHostVisualObject(nullptr, RUNTIME_CLASS(HostedWindow));
    auto* edit = new CKTEditVisualObject;
    f.container().Add(host);
    f.container().Add(edit);
    // Both kinds of host share the theme code of the base class and must give the same answers.
    // The cast gives the list a single element type.
    for (CKTWndHostVisualObject* object : {host, static_cast<CKTWndHostVisualObject*>(edit)}) {
        // There is no theme 5, yet the call succeeds. The list was empty, so the current colours
        // are stored as theme 0 and the new theme gets index 1.
        EXPECT_EQ(object->AddColorTheme(5), 1) << "the current colours become theme 0, then a copy of it";
        EXPECT_EQ(object->AddColorTheme(0), 2);
        EXPECT_TRUE(object->SelectColorTheme(2));
        EXPECT_FALSE(object->RemoveColorTheme(2)) << "the current theme stays";
        // Themes 0, 1 and 2 exist and 2 is current. Removing 0 moves the others down by one, so
        // the current theme is now 1 and index 5 stays out of range.
        EXPECT_TRUE(object->RemoveColorTheme(0));
        EXPECT_EQ(object->GetColorThemeIndex(), 1) << "a theme removed below the current one shifts it";
        EXPECT_FALSE(object->SelectColorTheme(5));
    }
    CKTEditColors red;
    red.backgroundColor = RGB(255, 0, 0);
    edit->SetColors(red);
    EXPECT_EQ(edit->GetColors(), red);
    // Theme 1 is current and the edit is red. In edit mode, leaving for theme 0 stores red in
    // theme 1, so coming back finds it there.
    f.container().SetEditMode(TRUE);
    EXPECT_TRUE(edit->SelectColorTheme(0));
    EXPECT_TRUE(edit->SelectColorTheme(1));
    EXPECT_EQ(edit->GetColors(), red) << "in edit mode the colours were written back into their theme";
}

// The window never holds a deleted font: a DPI or text-format change keeps
// the old font until the new one has reached the window.
TEST(KTWndHostVisualObject, WindowNeverHoldsADeletedFont)
{
    HostFixture f;
    auto* edit = new CKTEditVisualObject;
    f.container().Add(edit);
    edit->SetRect(CKTRect(20, 160, 20, 60));
    f.Paint();
    ASSERT_NE(edit->GetEdit(), nullptr);
    // Asks the window anew at each call, so the checks see the handle it holds at that moment and
    // not one remembered from before a change.
    const auto held = [edit] { return reinterpret_cast<HGDIOBJ>(edit->GetEdit()->SendMessage(WM_GETFONT)); };
    ASSERT_EQ(held(), edit->GetFontHandle());

    CKTTextFormat larger = edit->GetTextFormat();
    larger.ApplyScale(2.0, FALSE);
    edit->SetTextFormat(larger);
    // GetObjectType answers 0 for a deleted handle, so OBJ_FONT proves the window's font still
    // exists. Nothing has been painted since the change, so the window has not received the new
    // font yet.
    EXPECT_EQ(::GetObjectType(held()), static_cast<DWORD>(OBJ_FONT)) << "the old font lives on";
    f.Paint();
    EXPECT_EQ(held(), edit->GetFontHandle()) << "the new font reached the window";

    edit->OnDpiChanged(144);
    EXPECT_EQ(::GetObjectType(held()), static_cast<DWORD>(OBJ_FONT));
    f.Paint();
    EXPECT_EQ(held(), edit->GetFontHandle());
    EXPECT_EQ(::GetObjectType(held()), static_cast<DWORD>(OBJ_FONT));
}

TEST(KTWndHostVisualObject, WithoutAWindowAndWithASelfDeletingOne)
{
    HostFixture f;
    {
        // Made on the stack and never added to a container, so it has no owner in which to create
        // a window. The accessibility calls must still succeed.
        CKTWndHostVisualObject alone;
        BSTR name = nullptr;
        VARIANT self{};
        // The zeroed value with type VT_I4 is child id 0, which stands for the object itself.
        self.vt = VT_I4;
        EXPECT_EQ(alone.get_accName(self, &name), S_OK);
        EXPECT_EQ(std::u16string(name), u"WndHostVisualObject");
        ::SysFreeString(name);
        // Starts at -1 so that the 0 checked below must have been written by the call.
        long count = -1;
        EXPECT_EQ(alone.get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(alone.GetWnd(), nullptr) << "no owner window, no window";
    }
    // A hosted frame deletes its own object when destroyed; the host must
    // not delete it again (clean under ASan).
    auto* frameHost = new CKTWndHostVisualObject(nullptr, RUNTIME_CLASS(CFrameWnd));
    f.container().Add(frameHost);
    frameHost->SetRect(CKTRect(10, 100, 10, 80));
    ASSERT_NE(frameHost->GetWnd(), nullptr);
    // Removing the host destroys the frame's window, and CFrameWnd then deletes its own object in
    // PostNcDestroy. The host may therefore destroy the window but must leave the object alone.
    f.container().RemoveAll();
}

}  // namespace
