// Editing a grid from the keyboard and the pointer of a private X server: a
// click makes a cell current, typing starts its edit, Enter stores it, Tab
// moves on, F2 edits the next cell and a click on another cell stores that
// edit too. The owner hears begin, change and end once for each edit. The
// same script runs again headless through injected input.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GridFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "GridOnXFixture.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridMessages.h"

// A namespace of its own: the grid's tests are compiled in batches.
namespace grid_edit_on_x {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 360;

// One step: a click on a cell, or a key (its X symbol and virtual key).
struct Step {
    enum Kind { kClick, kKey } kind;
    CKTGridItemID cell;
    KeySym symbol = 0;
    BYTE key = 0;
    // What the grid shows once the step has been handled.
    std::function<bool()> done;
};

// A frame holding a grid of four rows: a number, a text, a number.
struct Stage {
    MessageSpy spy;
    HWND frame = nullptr;
    CKTGridCtrl grid;
    std::vector<std::string> notes;

    Stage()
    {
        frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 30, 400, 260);
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
            const char* what = message == VIVI_GRID_ITEM_BEGININPLACEEDIT ? "begin"
                               : message == VIVI_GRID_ITEM_CHANGED        ? "change"
                               : message == VIVI_GRID_ITEM_ENDINPLACEEDIT ? "end"
                                                                          : nullptr;
            if (what == nullptr) return false;
            notes.push_back(what);
            result = 0;
            return true;
        });
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 160), CWnd::FromHandle(frame), 7));
        gridtest::AddColumns(grid, {"Pid", "Name", "Rate"});
        grid.m_nCustomRowHeight = 20;
        for (int i = 0; i < 4; ++i) {
            CKTGridRow* row = gridtest::NewRow(grid, static_cast<DWORD_PTR>(i));
            gridtest::Value pid, name, rate;
            gridtest::MakeI4(pid, 16 * i);
            gridtest::MakeText(name, ("s" + std::to_string(i)).c_str());
            gridtest::MakeI4(rate, 100 + i);
            gridtest::SetCell(row, 0, pid);
            gridtest::SetCell(row, 1, name);
            gridtest::SetCell(row, 2, rate);
            grid.AppendRow(row, FALSE);
        }
        grid.AdjustLayout();
    }
    ~Stage()
    {
        grid.DestroyWindow();
        ::DestroyWindow(frame);
    }

    CKTGridItem* Item(CKTGridItemID id) { return grid.GetRowById(id.m_nRow)->GetItem(id.m_nColumn); }
    std::string Text(CKTGridItemID id) { return std::string(Item(id)->GetLabel().GetString()); }
    CPoint Screen(CKTGridItemID id)
    {
        CPoint point = Item(id)->GetRect().CenterPoint();
        grid.ClientToScreen(&point);
        return point;
    }
    BOOL Editing() { return grid.GetCurrentRow() != nullptr && grid.IsRowInEditMode(grid.GetCurrentRow()); }
    CString EditorText()
    {
        CString text;
        if (CWnd* editor = grid.GetCurrentRow() != nullptr ? grid.GetCurrentRow()->GetInPlaceEdit() : nullptr)
            editor->GetWindowText(text);
        return text;
    }

    std::vector<Step> Script()
    {
        const CKTGridItemID name(1, 1), rate(1, 2), other(3, 0);
        auto key = [](KeySym symbol, BYTE vk, std::function<bool()> done) {
            return Step{Step::kKey, CKTGridItemID(), symbol, vk, std::move(done)};
        };
        return {
            {Step::kClick, name, 0, 0, [this, name] { return grid.GetActiveId() == name && !Editing(); }},
            key(XK_o, 'O', [this] { return Editing() && EditorText() == "o"; }),
            key(XK_k, 'K', [this] { return EditorText() == "ok"; }),
            key(XK_Return, VK_RETURN, [this, name] { return !Editing() && Text(name) == "ok"; }),
            key(XK_Tab, VK_TAB, [this, rate] { return grid.GetActiveId() == rate; }),
            key(XK_F2, VK_F2, [this] { return Editing() && EditorText() == "101"; }),
            key(XK_End, VK_END, [this] { return Editing(); }),
            key(XK_5, '5', [this] { return EditorText() == "1015"; }),
            {Step::kClick, other, 0, 0,
             [this, rate, other] { return !Editing() && grid.GetActiveId() == other && Text(rate) == "1015"; }},
        };
    }

    // Both edits told once each: the end notices come later, posted.
    bool AllTold() const { return notes.size() >= 6; }
    void ExpectEnd()
    {
        EXPECT_EQ(notes, (std::vector<std::string>{"begin", "change", "end", "begin", "change", "end"}));
        EXPECT_EQ(Text(CKTGridItemID(1, 1)), "ok");
        EXPECT_EQ(Text(CKTGridItemID(1, 2)), "1015");
    }
};

TEST(GridEditOnX, TypeEnterTabF2AndAClickEditTwoCells)
{
    gridtest::OnXSession session{kScreenWidth, kScreenHeight};
    if (!session.problem().empty()) GTEST_SKIP() << session.problem();
    ASSERT_TRUE(session.started());
    {
        Stage stage;
        Display* x = session.display();
        // The frame is shown, has the X focus, and the grid the keyboard.
        ASSERT_TRUE(gridtest::ShowFrameOnX(x, stage.frame));
        stage.grid.SetFocus();
        ASSERT_TRUE(gridtest::PumpUntilOnX([&] { return ::GetFocus() == stage.grid.GetSafeHwnd(); }));
        for (const Step& step : stage.Script()) {
            CPoint at;
            if (step.kind == Step::kClick) {
                at = stage.Screen(step.cell);
                XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
                XTestFakeButtonEvent(x, 1, True, CurrentTime);
                XTestFakeButtonEvent(x, 1, False, CurrentTime);
            } else {
                const KeyCode code = XKeysymToKeycode(x, step.symbol);
                XTestFakeKeyEvent(x, code, True, CurrentTime);
                XTestFakeKeyEvent(x, code, False, CurrentTime);
            }
            XSync(x, False);
            ASSERT_TRUE(gridtest::PumpUntilOnX([&] {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                return (step.kind != Step::kClick || CPoint(cursor) == at) && step.done();
            })) << "step " << (step.kind == Step::kClick ? "click" : "key") << " " << int(step.key)
                << ": current " << stage.grid.GetActiveId().m_nRow << "," << stage.grid.GetActiveId().m_nColumn
                << ", editor \"" << stage.EditorText().GetString() << "\"";
        }
        ASSERT_TRUE(gridtest::PumpUntilOnX([&] { return stage.AllTold(); }));
        stage.ExpectEnd();
    }
}

TEST(GridEditOnX, TheSameScriptHeadless)
{
    HeadlessDesktop desktop{kScreenWidth, kScreenHeight};
    KTRebuildGlobalDataForTest();
    Stage stage;
    ::SetActiveWindow(stage.frame);
    stage.grid.SetFocus();
    for (const Step& step : stage.Script()) {
        if (step.kind == Step::kClick)
            marlevo::testkit::ClickAt(stage.Screen(step.cell));
        else
            marlevo::testkit::PressKey(step.key);
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(step.done()) << "key " << int(step.key) << ": editor \"" << stage.EditorText().GetString() << "\"";
    }
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_TRUE(stage.AllTold());
    stage.ExpectEnd();
}

}  // namespace grid_edit_on_x
