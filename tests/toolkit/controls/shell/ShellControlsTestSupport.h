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

#include <shlobj.h>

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

}  // namespace shell_test
