// The panes' dialogs and the login dialog on a small screen (800 x 600 and
// 640 x 480) with much in them (long names, many services and PIDs, many
// subtitle items): each lies on the work area, each of its buttons can be
// reached (by scrolling where the dialog is larger than the screen), each
// overfull list shows its last row by the scroll bar, the wheel and the
// keys, and Esc leaves its modal loop. Each prints one line of the table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "PaneSections.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/Reachability.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/RecorderProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "ui/frame/LoginDialog.h"
#include "ui/panes/ALCSettings.h"
#include "ui/panes/AlcSelectServices.h"
#include "ui/panes/AlcTable.h"
#include "ui/panes/InputSettingsDialog.h"
#include "ui/panes/OutputSettingsDialog.h"
#include "ui/panes/RecorderPIDFilterSettings.h"
#include "ui/panes/RecorderSettings.h"
#include "ui/panes/SubtitleSettings.h"

namespace pane_small_screen {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::ModalExit;
using marlevo::testkit::SmallScreen;

// Idle moments the frame lets pass before it would cancel a dialog itself:
// the kit leaves each loop well within them.
constexpr int kQuietIdles = 12;
constexpr int kManyRows = 400;
constexpr int kManyPrograms = 100;
constexpr int kMpegAudio = 0x03;

class SmallScreenPaneDialogsTest : public ::testing::TestWithParam<SmallScreen> {
protected:
    SmallScreenPaneDialogsTest() : pane(CSize(GetParam().width, GetParam().height)) {}

    // Runs the dialog's loop, looks at it at its first idle and leaves it by Esc.
    void RunAndLook(const char* name, const std::function<INT_PTR()>& run)
    {
        SCOPED_TRACE(name);
        for (int i = 0; i < kQuietIdles; ++i) pane.Frame().steps.push_back([](HWND) {});
        marlevo::testkit::WindowReach seen;
        bool looked = false;
        INT_PTR result = 0;
        const ModalExit exit = marlevo::testkit::RunModalAndLeave([&] { result = run(); }, [&](HWND window) {
            looked = true;
            seen = marlevo::testkit::LookAtWindow(window);
        });
        pane.Frame().steps.clear();
        marlevo::testkit::PrintReachLine(name, GetParam().name, seen, marlevo::testkit::ModalExitName(exit));
        ASSERT_TRUE(looked) << "the dialog did not open modally";
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        EXPECT_GT(seen.reach.buttons, 0);
        EXPECT_TRUE(seen.ListsReachable()) << "a list's last row";
        EXPECT_EQ(exit, ModalExit::Escape) << marlevo::testkit::ModalExitName(exit);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(pane.Frame().unexpected, 0);
    }

    panetest::PaneFixture pane;
};

TEST_P(SmallScreenPaneDialogsTest, InputAndOutputSettings)
{
    CTSInputContainer& input = pane.AddInput(3, std::string(120, 'I'));
    CDVBOutputContainer& output = pane.AddOutput(5, std::string(120, 'O'), 0, 3);
    RunAndLook("input settings", [&] {
        CInputSettingsDialog dialog(input, pane.App(), &pane.Inputs());
        return dialog.DoModal();
    });
    RunAndLook("output settings", [&] {
        COutputSettingsDialog dialog(output, pane.App(), &pane.Outputs());
        return dialog.DoModal();
    });
}

TEST_P(SmallScreenPaneDialogsTest, LevelControllerAndItsServices)
{
    CTSInputContainer& source = pane.AddInput(7, "Satellite");
    // A hundred programs of two audio streams each: a tree of 300 rows.
    std::vector<panetest::CTestProgram> programs;
    std::vector<panetest::CTestService> services;
    for (int number = 1; number <= kManyPrograms; ++number) {
        const int pid = 0x100 + 2 * number;
        programs.push_back({number, 0x1000 + number, 0x1FFF, {{kMpegAudio, pid, {}}, {kMpegAudio, pid + 1, {}}}});
        services.push_back({number, "Service " + std::to_string(number), false});
    }
    panetest::FeedTables(source, 1, programs, services);
    CDVBOutputContainer& output = pane.AddOutput(1, "Levelled", 0, 7);
    output.AddProcessor(std::make_unique<CProcessorAudioLevelController>());
    auto& controller = static_cast<CProcessorAudioLevelController&>(*output.Processors()[0]);
    for (int pid = 0; pid < kManyRows; ++pid) alctable::EnablePid(controller, 0x100 + pid, -(pid % 30));
    RunAndLook("ALC settings", [&] {
        CALCSettings dialog(controller, pane.App(), 7, &pane.Outputs());
        return dialog.DoModal();
    });
    RunAndLook("ALC services", [&] {
        CAlcSelectServices dialog(source, false, &pane.Outputs());
        return dialog.DoModal();
    });
}

TEST_P(SmallScreenPaneDialogsTest, RecorderAndItsPidFilter)
{
    CDVBOutputContainer& output = pane.AddOutput(1, "Recording", 0, -1);
    output.AddProcessor(std::make_unique<CRecorderProcessor>());
    auto& recorder = static_cast<CRecorderProcessor&>(*output.Processors()[0]);
    recorder.m_recorderName = std::string(200, 'R');
    RunAndLook("recorder", [&] {
        CRecorderSettings dialog(recorder, pane.App(), &pane.Outputs());
        return dialog.DoModal();
    });
    std::string pids;
    for (int pid = 0; pid < kManyRows; ++pid) pids += std::to_string(0x100 + pid) + "\r\n";
    RunAndLook("PID filter", [&] {
        CRecorderPIDFilterSettings dialog(true, false, pids, &pane.Outputs());
        return dialog.DoModal();
    });
}

TEST_P(SmallScreenPaneDialogsTest, Subtitles)
{
    pane.AddInput(7, "Satellite");
    CDVBOutputContainer& output = pane.AddOutput(1, "Transcoded", 0, 7);
    output.AddProcessor(std::make_unique<SubtitleProcessor>());
    auto& generator = static_cast<SubtitleProcessor&>(*output.Processors()[0]);
    RunAndLook("subtitles", [&] {
        CSubtitleSettings dialog(generator, pane.App(), output, &pane.Outputs());
        return dialog.DoModal();
    });
}

TEST_P(SmallScreenPaneDialogsTest, Login)
{
    RunAndLook("login", [&] {
        CLoginDialog dialog(&pane.Frame());
        return dialog.DoModal();
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenPaneDialogsTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace pane_small_screen
