// The floating mini toolbar on the virtual clock: its opacity by the
// mouse's distance before and after the mouse came in (closing beyond the
// last step), kept opaque by a focused element, an open popup or a context
// menu until a command runs from it, one at a time, and translucent on the
// composed screen; its copies placed in it, the caret of a first click and
// a combo box's choice that leaves it open. The ribbon dialog bar: its ribbon bar fills the pane at
// every size.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTRibbonDialogBar.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"

namespace floaty_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;
using rf::EditRibbonHost;

// Each mini toolbar test builds one of these: the constructor switches popup animation off, Open
// makes a toolbar over the ribbon host's size and font boxes, and StepAt or MoveTo moves the
// injected cursor and then lets one fading period pass on the virtual clock. A test then reads the
// opacity or checks whether the window still exists. The animation type is set through static
// calls and so outlives the stage, which is why the destructor puts the old value back.
struct FloatyStage {
    // Popups stand at once: no opening animation to wait for.
    FloatyStage() : savedAnimation(CKTPopupMenu::GetAnimationType()) { CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation); }
    // Runs before the member h is destroyed, so the ribbon host goes down with the earlier
    // animation type already back in force.
    ~FloatyStage() { CKTPopupMenu::SetAnimationType(savedAnimation); }
    // A copy would bring its own ribbon host and would restore the animation setting a second time
    // when it dies.
    FloatyStage(const FloatyStage&) = delete;
    FloatyStage& operator=(const FloatyStage&) = delete;
    // Opens a mini toolbar with copies of the size box and the font box at (300, 300).
    CKTRibbonFloaty* Open(BOOL contextMenu = FALSE)
    {
        // The order matters: the tests find the size box's copy as element 0 of the toolbar's
        // panel and the font box's copy as element 1.
        CKTRibbonElementArray elements{h.size, h.font};
        // No test deletes this object; they end it by sending WM_CLOSE to its window. Tests that
        // expect it to close keep the HWND beforehand and ask ::IsWindow, because the pointer must
        // not be used after that.
        auto* floaty = new CKTRibbonFloaty(&h.bar(), elements, contextMenu);
        if (!floaty->CreatePopup(h.host.frame, 300, 300, nullptr)) return nullptr;
        rf::RibbonFrameHost::Pump();
        return floaty;
    }
    // The cursor d pixels to the right of the toolbar, then one fading step.
    void StepAt(CKTRibbonFloaty& floaty, int d)
    {
        // A window rectangle's right edge lies one past its last column, so distance is counted
        // from right - 1. With right = 400 and d = 30 the cursor goes to x = 429. Using the
        // vertical centre keeps the distance purely horizontal.
        CRect window;
        floaty.GetWindowRect(&window);
        MoveTo(CPoint(window.right - 1 + d, window.CenterPoint().y));
    }
    void MoveTo(CPoint point)
    {
        // The order counts: the first pump delivers the mouse move, then the clock advances by
        // exactly one fade period, and the second pump lets the timer that came due run. The
        // opacity is thus computed for the new position.
        marlevo::user::InjectMouseMove(point);
        rf::RibbonFrameHost::Pump();
        tk::HeadlessDesktop::AdvanceTime(CKTRibbonFloaty::kFadePeriod);
        rf::RibbonFrameHost::Pump();
    }
    // Gives 0 when the attributes cannot be read as well as for a fully transparent window, so a 0
    // alone does not prove that the window is layered; the opacity test checks WS_EX_LAYERED
    // separately.
    static BYTE LayeredAlpha(HWND window)
    {
        BYTE alpha = 0;
        DWORD flags = 0;
        return ::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) ? alpha : BYTE(0);
    }
    // Declared before h, so the old animation type is read before the ribbon host is built.
    int savedAnimation;
    EditRibbonHost h;
};

TEST(KTRibbonFloaty, OpacityByTheMousesDistance)
{
    // There are two scales, chosen by whether the mouse has been over the toolbar. At 30 pixels
    // the opacity is 50 before entering but 100 after it; at 45 the toolbar closes before entering
    // but still has 50 after it. The neighbouring rows 176 and 177 pin the exact closing limit of
    // the second scale.
    const struct {
        const char* why;
        bool enterFirst;
        int distance;
        int opacity;  // -1: closed
    } rows[] = {
        {"never entered, near", false, 10, 200}, {"never entered", false, 20, 100},
        {"never entered", false, 30, 50},         {"never entered: invisible but open", false, 40, 0},
        {"never entered: too far", false, 45, -1}, {"entered: 45 is still near enough", true, 45, 50},
        {"entered", true, 30, 100},               {"entered", true, 100, 0},
        {"entered: up to 176", true, 176, 0},
        {"entered: beyond 176", true, 177, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.why) + " at " + std::to_string(row.distance));
        // A new stage for each row, so that an earlier row's entered state cannot choose the scale
        // for the next one.
        FloatyStage stage;
        CKTRibbonFloaty* floaty = stage.Open();
        ASSERT_NE(floaty, nullptr);
        const HWND window = floaty->GetSafeHwnd();
        EXPECT_NE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "layered from the start";
        // Going to the centre first marks the toolbar as entered, which is what selects the wider
        // scale for the step that follows.
        if (row.enterFirst) {
            CRect rect;
            floaty->GetWindowRect(&rect);
            stage.MoveTo(rect.CenterPoint());
            EXPECT_TRUE(floaty->HasBeenEntered());
            EXPECT_EQ(floaty->GetOpacity(), 255);
        }
        stage.StepAt(*floaty, row.distance);
        rf::RibbonFrameHost::Pump();
        // The toolbar is expected to be gone here, so only the saved handle and the static
        // GetCurrent are used, and continue skips the WM_CLOSE at the end of the loop.
        if (row.opacity < 0) {
            EXPECT_FALSE(::IsWindow(window));
            EXPECT_EQ(CKTRibbonFloaty::GetCurrent(), nullptr) << "the class-wide pointer is cleared";
            continue;
        }
        ASSERT_TRUE(::IsWindow(window));
        EXPECT_EQ(floaty->GetOpacity(), row.opacity);
        // GetOpacity is the toolbar's own figure; this reads the alpha back from the window, so a
        // value computed but not applied would be caught.
        EXPECT_EQ(FloatyStage::LayeredAlpha(window), row.opacity) << "the window shows it";
        floaty->SendMessage(WM_CLOSE);
    }
}

TEST(KTRibbonFloaty, ItsCopiesStandInItsWindowWithTheirEditWindows)
{
    FloatyStage stage;
    CKTRibbonFloaty* floaty = stage.Open();
    ASSERT_NE(floaty, nullptr);
    CKTRibbonPanelMenuBar& bar = floaty->GetPanelMenuBar();
    CKTRibbonPanel* panel = bar.GetPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetElementCount(), 2);
    CRect client;
    bar.GetClientRect(&client);
    for (int i = 0; i < panel->GetElementCount(); ++i) {
        SCOPED_TRACE(i);
        // Both copies must pass this cast, the font box's too, so the test relies on a combo box
        // being a kind of CKTRibbonEdit.
        auto* copy = dynamic_cast<CKTRibbonEdit*>(panel->GetElement(i));
        ASSERT_NE(copy, nullptr);
        const CRect rect = copy->GetRect();
        EXPECT_FALSE(rect.IsRectEmpty()) << "the panel measured for the toolbar is not collapsed in it";
        CRect inside;
        // The intersection equals the rectangle only when the rectangle lies wholly inside the
        // client area. A copy spanning 10 to 60 in a client area 50 wide would be cut to 10 to 50
        // and fail.
        EXPECT_TRUE(inside.IntersectRect(rect, client) && inside == rect) << "within the toolbar";
        ASSERT_NE(copy->GetEditWindow(), nullptr);
        EXPECT_TRUE(copy->GetEditWindow()->IsWindowVisible());
        EXPECT_EQ(copy->GetEditWindow()->GetParent(), &bar);
        // Its tip comes from the toolbar's own tooltip control.
        CToolTipCtrl* tips = bar.GetToolTipCtrl();
        ASSERT_TRUE(tips != nullptr && tips->GetSafeHwnd() != nullptr);
        // The structure is zeroed and its size filled in before the call, since tooltip controls
        // use cbSize to tell which layout the caller passes.
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        // Succeeds only if the edit window was registered as a tool with this very control.
        EXPECT_TRUE(tips->GetToolInfo(info, copy->GetEditWindow()));
    }
    floaty->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

TEST(KTRibbonFloaty, AFirstClickPlacesTheCaretAndAChoiceInItsComboKeepsItOpen)
{
    FloatyStage stage;
    // The items go into the ribbon's own font box before Open, because the toolbar is built with a
    // copy of that box and the copy's list is the one used below.
    for (const char* face : {"Arial", "Courier", "Times"}) stage.h.font->AddItem(face);
    CKTRibbonFloaty* floaty = stage.Open();
    ASSERT_NE(floaty, nullptr);
    const HWND window = floaty->GetSafeHwnd();
    CKTRibbonPanel* panel = floaty->GetPanelMenuBar().GetPanel();
    auto* size = dynamic_cast<CKTRibbonEdit*>(panel->GetElement(0));
    auto* font = dynamic_cast<CKTRibbonComboBox*>(panel->GetElement(1));
    ASSERT_TRUE(size != nullptr && font != nullptr);
    size->SetEditText("12345");
    CRect edit;
    size->GetEditWindow()->GetWindowRect(&edit);
    // One pixel inside the left edge, so the click falls before the first character. With "12345"
    // in the box a caret there reads 0 to 0, while selecting everything would read 0 to 5.
    tk::ClickAt(CPoint(edit.left + 1, edit.CenterPoint().y));
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(::GetFocus(), size->GetEditWindow()->GetSafeHwnd());
    // Starting at -1 makes the checks fail if GetSel writes nothing.
    long start = -1, end = -1;
    size->GetEditWindow()->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0) << "a caret at the click, where a panel's box selects all";

    // The drop button's rectangle is in the bar's client coordinates, while ClickAt takes screen
    // coordinates, hence the conversion.
    CRect button = font->m_rectDropButton;
    floaty->GetPanelMenuBar().ClientToScreen(&button);
    tk::ClickAt(button.CenterPoint());
    rf::RibbonFrameHost::PumpTranslated();
    // Drops whatever the clicks so far have recorded, so that the check below sees the choice's
    // command alone.
    stage.h.TakeCommands();
    auto* list = dynamic_cast<CKTDropDownList*>(font->GetPopupMenu());
    ASSERT_NE(list, nullptr);
    // The index counts from zero, so 1 is "Courier". Enter then commits the selection as a user's
    // key would.
    list->SelectItem(1);
    list->SendMessage(WM_KEYDOWN, VK_RETURN);
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(stage.h.TakeCommands(), (std::vector<EditRibbonHost::Command>{{rf::kFontBox, 4}}));
    EXPECT_EQ(font->GetEditText(), CString("Courier"));
    EXPECT_TRUE(::IsWindow(window)) << "the choice leaves the toolbar open";
    EXPECT_EQ(CKTRibbonFloaty::GetCurrent(), floaty);
    CRect rect;
    floaty->GetWindowRect(&rect);
    stage.MoveTo(rect.CenterPoint());
    EXPECT_TRUE(::IsWindow(window)) << "and a fading step over it keeps it";
    // The EXPECT above does not stop the test, so the window is checked again before the pointer
    // is used.
    if (::IsWindow(window)) floaty->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

TEST(KTRibbonFloaty, AFocusedElementOrAnOpenPopupKeepsItOpaque)
{
    FloatyStage stage;
    CKTRibbonFloaty* floaty = stage.Open();
    ASSERT_NE(floaty, nullptr);
    CKTRibbonPanel* panel = floaty->GetPanelMenuBar().GetPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->GetElementCount(), 2);
    CKTBaseRibbonElement* first = panel->GetElement(0);
    // The flag is set by hand, without moving the real focus. At 40 pixels a toolbar that was
    // never entered would have opacity 0, so reading 255 shows that the flag holds it.
    first->m_bIsFocused = TRUE;
    stage.StepAt(*floaty, 40);
    EXPECT_EQ(floaty->GetOpacity(), 255) << "a focused element holds it";
    first->m_bIsFocused = FALSE;
    // Held until the mouse comes back in.
    stage.StepAt(*floaty, 40);
    EXPECT_EQ(floaty->GetOpacity(), 255);
    CRect rect;
    floaty->GetWindowRect(&rect);
    // Coming back in ends the hold and also marks the toolbar as entered, so the step to 100
    // pixels gives 0 rather than closing it.
    stage.MoveTo(rect.CenterPoint());
    stage.StepAt(*floaty, 100);
    EXPECT_EQ(floaty->GetOpacity(), 0) << "back in, then away: fading again";
    panel->GetElement(1)->m_bIsDroppedDown = TRUE;
    // Called directly, with no timer step and the cursor still 100 pixels away, so the change from
    // 0 to 255 can only come from the dropped-down flag.
    EXPECT_TRUE(floaty->UpdateOpacity());
    EXPECT_EQ(floaty->GetOpacity(), 255) << "an element with its popup open";
    panel->GetElement(1)->m_bIsDroppedDown = FALSE;
    floaty->SendMessage(WM_CLOSE);
}

TEST(KTRibbonFloaty, WithAContextMenuItStaysOpaqueUntilACommandRan)
{
    FloatyStage stage;
    CKTRibbonFloaty* floaty = stage.Open(TRUE);
    ASSERT_NE(floaty, nullptr);
    const HWND window = floaty->GetSafeHwnd();
    EXPECT_EQ(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    stage.StepAt(*floaty, 40);
    EXPECT_TRUE(::IsWindow(window)) << "no fading: the distance does nothing";
    EXPECT_TRUE(floaty->IsContextMenuMode());
    floaty->LeaveContextMenuMode();
    EXPECT_FALSE(floaty->IsContextMenuMode());
    EXPECT_NE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    // The mouse has not been over the toolbar, so the narrower scale applies: 40 pixels gives 0,
    // and the step to 45 below closes it.
    EXPECT_EQ(floaty->GetOpacity(), 0) << "computed at once for the cursor 40 pixels away";
    stage.StepAt(*floaty, 45);
    EXPECT_FALSE(::IsWindow(window)) << "fading from now on";
}

TEST(KTRibbonFloaty, ACommandFromItKeepsItOpenAndEndsItsContextMenuState)
{
    FloatyStage stage;
    constexpr UINT kBold = 33150;
    auto* bold = new CKTRibbonButton(kBold, "Bold");
    // The button is added to the ribbon and laid out before the toolbar is built from it.
    stage.h.panel->Add(bold);
    stage.h.Relayout();
    CKTRibbonElementArray elements{bold};
    auto* floaty = new CKTRibbonFloaty(&stage.h.bar(), elements, TRUE);
    ASSERT_TRUE(floaty->CreatePopup(stage.h.host.frame, 300, 300, nullptr));
    rf::RibbonFrameHost::Pump();
    const HWND window = floaty->GetSafeHwnd();
    CKTRibbonPanelMenuBar& bar = floaty->GetPanelMenuBar();
    ASSERT_NE(bar.GetPanel(), nullptr);
    ASSERT_EQ(bar.GetPanel()->GetElementCount(), 1);
    CPoint centre = bar.GetPanel()->GetElement(0)->GetRect().CenterPoint();
    bar.ClientToScreen(&centre);
    stage.h.TakeCommands();
    tk::ClickAt(centre);
    rf::RibbonFrameHost::PumpTranslated();
    const auto commands = stage.h.TakeCommands();
    // Must stop the test when nothing was recorded, because the next line reads commands[0].
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, kBold);
    EXPECT_TRUE(::IsWindow(window)) << "the mini toolbar stays";
    EXPECT_FALSE(floaty->IsContextMenuMode()) << "and fades from now on";
    floaty->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

// The frame lets the mini toolbar go as soon as the user types elsewhere
// (Shift and Ctrl alone do not count) or turns the wheel outside it.
TEST(KTRibbonFloaty, AKeyTypedOrTheWheelTurnedElsewhereClosesIt)
{
    const struct {
        const char* what;
        BYTE key;  // 0: the wheel
        bool closes;
    } rows[] = {{"Shift", VK_SHIFT, false}, {"Ctrl", VK_CONTROL, false}, {"a letter", 'A', true},
                {"Escape", VK_ESCAPE, true}, {"the wheel", 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FloatyStage stage;
        // The frame takes the focus before the toolbar opens, and the ASSERT below confirms that
        // it has not moved into the toolbar; otherwise the key would count as typed in it.
        stage.h.host.frame->SetFocus();
        CKTRibbonFloaty* floaty = stage.Open();
        ASSERT_NE(floaty, nullptr);
        EXPECT_TRUE(floaty->HasLayeredShadow());
        const HWND window = floaty->GetSafeHwnd();
        ASSERT_FALSE(::IsChild(window, ::GetFocus()));
        if (row.key != 0) {
            tk::PressKey(row.key);
        } else {
            CRect frame;
            stage.h.host.frame->GetWindowRect(&frame);
            // The wheel is turned one notch towards the user, 40 pixels in from the frame's lower
            // left corner, so the event belongs to the frame and not to the toolbar.
            tk::WheelAt(CPoint(frame.left + 40, frame.bottom - 40), -WHEEL_DELTA);
        }
        rf::RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(::IsWindow(window) == FALSE, row.closes);
        if (::IsWindow(window)) floaty->SendMessage(WM_CLOSE);
        rf::RibbonFrameHost::Pump();
    }
}

TEST(KTRibbonFloaty, ASecondOneClosesTheFirstAndTheComposedScreenShowsItTranslucent)
{
    FloatyStage stage;
    CKTRibbonFloaty* first = stage.Open();
    ASSERT_NE(first, nullptr);
    // Kept as a handle because opening the second toolbar destroys the first, after which its
    // pointer is no longer valid.
    const HWND firstWindow = first->GetSafeHwnd();
    CKTRibbonFloaty* second = stage.Open();
    ASSERT_NE(second, nullptr);
    rf::RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_EQ(CKTRibbonFloaty::GetCurrent(), second);
    EXPECT_TRUE(second->GetPanelMenuBar().IsFloaty());


    CRect rect;
    second->GetWindowRect(&rect);
    // A point just inside the toolbar's lower left corner. The same pixel is read three times:
    // with the toolbar opaque, at opacity 50, and with it hidden.
    const CPoint probe(rect.left + 2, rect.bottom - 3);
    ASSERT_EQ(second->GetOpacity(), 255);
    const COLORREF opaque = tk::HeadlessDesktop::Pixel(probe.x, probe.y);
    stage.StepAt(*second, 30);
    ASSERT_EQ(second->GetOpacity(), 50);
    second->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    rf::RibbonFrameHost::Pump();
    const COLORREF faded = tk::HeadlessDesktop::Pixel(probe.x, probe.y);
    // Hiding uncovers what lies beneath but keeps the window, so it can still be closed at the
    // end.
    second->ShowWindow(SW_HIDE);
    rf::RibbonFrameHost::Pump();
    const COLORREF under = tk::HeadlessDesktop::Pixel(probe.x, probe.y);
    // If both colours were equal, the blend below would match at every opacity and prove nothing.
    ASSERT_NE(opaque, under) << "the probe shows the toolbar over something else";
    // 50 of 255: a fifth of the toolbar over four fifths of what lies under it.
    for (int shift : {0, 8, 16}) {
        // Computed for each colour byte on its own. With 240 in the toolbar and 100 beneath it:
        // (240 * 50 + 100 * 205) / 255 = 32500 / 255, which is 127. The tolerance of 2 allows for
        // rounding.
        const int expected = (int((opaque >> shift) & 0xFF) * 50 + int((under >> shift) & 0xFF) * 205) / 255;
        EXPECT_NEAR(int((faded >> shift) & 0xFF), expected, 2) << shift;
    }
    second->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(CKTRibbonFloaty::GetCurrent(), nullptr);
}

TEST(KTRibbonDialogBar, ItsRibbonBarFillsThePaneAtEverySize)
{
    rf::RibbonFrameHost host(96, 900, 500, FALSE);
    CKTRibbonDialogBar dialogBar;
    CKTRibbonDialogBar* pane = &dialogBar;
    ASSERT_TRUE(pane->CreatePane("Tools", host.frame, CRect(0, 0, 300, 200), FALSE, 33200, WS_CHILD | WS_VISIBLE));
    ASSERT_NE(pane->GetMainCategory(), nullptr);
    EXPECT_EQ(pane->GetMainCategory()->GetName(), CString("Main"));
    // The sizes go down and then up again, so the ribbon bar has to follow the pane both when it
    // shrinks and when it grows.
    for (const CSize size : {CSize(300, 200), CSize(120, 90), CSize(640, 150)}) {
        pane->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        rf::RibbonFrameHost::Pump();
        CRect client, bar;
        pane->GetClientRect(&client);
        pane->GetRibbonBar()->GetWindowRect(&bar);
        // Once converted, the whole rectangles are compared, so the bar must start at the pane's
        // client origin as well as have its size.
        pane->ScreenToClient(&bar);
        EXPECT_EQ(bar, client) << size.cx << " x " << size.cy;
    }
    pane->DestroyWindow();
}

// A ribbon bar class whose window cannot be made.
class FailingRibbonBar : public CKTRibbonBar {
    DECLARE_DYNCREATE(FailingRibbonBar)
public:
    // Returning FALSE here makes window creation fail, which gives the pane a ribbon bar object
    // that never gets a window.
    BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};
// The pane is handed only the runtime class, so the class needs dynamic creation for an object to
// be made from it.
IMPLEMENT_DYNCREATE(FailingRibbonBar, CKTRibbonBar)

TEST(KTRibbonDialogBar, AFailingRibbonBarFailsThePane)
{
    rf::RibbonFrameHost host(96, 900, 500, FALSE);
    CKTRibbonDialogBar pane(RUNTIME_CLASS(FailingRibbonBar));
    EXPECT_FALSE(pane.CreatePane("Tools", host.frame, CRect(0, 0, 300, 200), FALSE, 33201, WS_CHILD | WS_VISIBLE));
    // After the failure the pane must not report a main category, although a successful CreatePane
    // provides one named "Main".
    EXPECT_EQ(pane.GetMainCategory(), nullptr);
}

}  // namespace
}  // namespace floaty_test
