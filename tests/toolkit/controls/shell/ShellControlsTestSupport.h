// What the shell tree and list tests share: a headless stage with the
// shell services made by the workspace's start-up step, a scratch folder
// tree made with real files (sizes, modification times, hidden files,
// links), and the pumping that lets change
// events and the thumbnail worker arrive. The scratch tree is the desktop
// folder of a scratch home ($HOME points there while a test runs), so its
// folders are the desktop's own items and the desktop's change watch sees
// them.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <shlobj.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/controls/ControlsTestSupport.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

class CKTShellList;

namespace shell_test {

// Frees an item-id list when it goes out of scope.
struct OwnedList {
    LPITEMIDLIST list = nullptr;
    explicit OwnedList(LPITEMIDLIST l = nullptr) : list(l) {}
    ~OwnedList();
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    operator LPITEMIDLIST() const { return list; }
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the scratch desktop folder.
    std::string Path(const std::string& relative = {}) const
    {
        return relative.empty() ? m_desktop : m_desktop + "/" + relative;
    }
    void MakeFolder(const std::string& relative);
    // A file of `size` bytes, modified at `modified` (0: now).
    void MakeFile(const std::string& relative, size_t size = 1, time_t modified = 0);
    // Sets a file's or folder's modification time.
    void SetModified(const std::string& relative, time_t modified);
    // A copy of a PNG fixture of the fixtures folder.
    void CopyPicture(const std::string& relative, const std::string& fixture);
    // The absolute list of a path (the test frees it).
    static LPITEMIDLIST ListOf(const std::string& path);
    // Reads the file system's queued changes and delivers their messages.
    static void DeliverChanges();
    // Pumps until no list's thumbnail worker runs (bounded).
    static void PumpThumbnailWorker();

    controls_test::Stage& Stage() { return *m_stage; }

    std::unique_ptr<controls_test::Stage> m_stage;
    std::unique_ptr<CKTWorkspace> m_workspace;
    std::string m_root;
    std::string m_desktop;
    std::string m_savedData;
    std::string m_savedHome;
    bool m_hadData = false;
    bool m_hadHome = false;
};

// A shell control that notes where each context menu it opens appears
// (the menu window's top-left in screen co-ordinates) and closes it with Esc.
template <class Control>
class MenuPlaceProbe : public Control {
public:
    std::vector<CPoint> placed;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
            RECT menu{};
            ::GetWindowRect(reinterpret_cast<HWND>(lParam), &menu);
            placed.emplace_back(menu.left, menu.top);
            marlevo::testkit::PressKey(VK_ESCAPE);
        }
        return Control::WindowProc(message, wParam, lParam);
    }
};

// The two keyboard forms of the context-menu request.
struct MenuKey {
    const char* name;
    UINT modifiers;
    BYTE key;
};
inline constexpr MenuKey kMenuKeys[] = {
    {"Shift+F10", marlevo::testkit::kChordShift, VK_F10},
    {"the menu key", 0, VK_APPS},
};

// Asks the focused probe for its menu by each key; each time one menu must
// open with its top-left at `expected` (screen co-ordinates).
template <class Control>
void ExpectKeyboardMenusAt(MenuPlaceProbe<Control>& probe, CPoint expected)
{
    for (const MenuKey& key : kMenuKeys) {
        SCOPED_TRACE(key.name);
        probe.placed.clear();
        probe.SetFocus();
        marlevo::testkit::PressChord(key.modifiers, key.key);
        marlevo::testkit::PumpUntilIdle();
        ASSERT_EQ(probe.placed.size(), 1u) << "one menu opened";
        EXPECT_EQ(probe.placed.front(), expected);
    }
}

}  // namespace shell_test
