// A tasks pane in a toolkit frame with a dock manager on the headless
// desktop. The frame records the commands, prompts and focus moves it hears
// and may have handlers (or disable and rename commands) for the command-UI
// update.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/panes/KTTasksPane.h"

namespace taskspanetest {

constexpr UINT kHandled = 4001;   // the frame has a handler
constexpr UINT kDisabled = 4002;  // the frame's update disables it
constexpr UINT kRenamed = 4003;   // the frame's update renames it "Renamed\tCtrl+R"
constexpr UINT kUnhandled = 4004; // no handler anywhere

class TasksFrame : public CKTFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<std::pair<WPARAM, LPARAM>> allCommands;  // every WM_COMMAND, in order
    std::vector<WPARAM> prompts;
    BOOL Make(const CRect& rect);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPrompt(WPARAM wParam, LPARAM)
    {
        prompts.push_back(wParam);
        return 0;
    }
    void OnHandled() {}
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateRenamed(CCmdUI* ui) { ui->SetText("Renamed\tCtrl+R"); }
    DECLARE_MESSAGE_MAP()
};

class TasksPaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The pane at (0, 0, width, height) of the frame, without a caption.
    void MakePane(int width, int height, CKTTasksPane* pane = nullptr);
    void Resize(int width, int height);
    // A group of count command tasks "Task <n>" with commands first, first+1, ...
    int AddTasks(int page, LPCSTR caption, int count, UINT first);
    CPoint ScreenPoint(CPoint client) const;
    void Paint(marlevo::testkit::PixelCanvas& canvas);
    // The pane with its child windows as the screen shows it, into a canvas of its size.
    void CaptureFromScreen(marlevo::testkit::PixelCanvas& canvas);
    // Colour images of the size, one per colour.
    void SetImages(CSize size, int count);

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TasksFrame* frame = nullptr;
    CKTTasksPane* pane = nullptr;
    std::unique_ptr<CKTTasksPane> owned;
};

// Input as the program's message loop takes it (with pre-translation).
void MoveTo(CPoint screen);
void Click(CPoint screen);
void Press(CPoint screen);
void Release(CPoint screen);
void Key(UINT key);

::testing::AssertionResult MatchesTasksGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name);

}  // namespace taskspanetest
