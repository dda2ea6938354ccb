/*
 * Sets up and takes down the surroundings of a shell control test: a stage, a workspace that makes
 * the shell services, and a temporary folder that HOME and XDG_DATA_HOME point into. Files and
 * folders are made below the desktop path that SetUp stores, and ListOf needs the services made
 * there too. DeliverChanges and PumpThumbnailWorker let waiting work reach the windows; TearDown
 * pumps in the same way before it releases anything.
 */
#include "ShellControlsTestSupport.h"

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/shell/ChangeNotify.h"
#include "platform/shell/ItemIdList.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"

namespace shell_test {

namespace fs = std::filesystem;

OwnedList::~OwnedList() { ILFree(list); }

void ShellFixture::SetUp()
{
    CKTVisualManager::DestroyCurrent();
    m_stage = std::make_unique<controls_test::Stage>(96, 700, 500);
    m_workspace = std::make_unique<CKTWorkspace>();
    ASSERT_TRUE(m_workspace->InitShellItemHelper());
    g_pShellItemHelper->LoadShellFunctions();
    // mkdtemp writes the final name into this array, so it can't be a string constant.
    char pattern[] = "/tmp/marlevo-shellctl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    // The value is copied before setenv, which may invalidate the pointer. The flag keeps "not
    // set" apart from "set but empty", so that TearDown can restore either.
    const char* data = std::getenv("XDG_DATA_HOME");
    m_hadData = data != nullptr;
    if (m_hadData) m_savedData = data;
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    const char* home = std::getenv("HOME");
    m_hadHome = home != nullptr;
    if (m_hadHome) m_savedHome = home;
    ASSERT_EQ(mkdir((m_root + "/home").c_str(), 0755), 0);
    m_desktop = m_root + "/home/Desktop";
    ASSERT_EQ(mkdir(m_desktop.c_str(), 0755), 0);
    setenv("HOME", (m_root + "/home").c_str(), 1);
}

void ShellFixture::TearDown()
{
    marlevo::testkit::PumpUntilIdle();
    PumpThumbnailWorker();
    m_workspace.reset();
    m_stage.reset();
    if (m_hadData) {
        setenv("XDG_DATA_HOME", m_savedData.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    if (m_hadHome) {
        setenv("HOME", m_savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    std::error_code error;
    // A test may have taken rights away from a folder, and remove_all could not empty it then.
    // Links are skipped because changing permissions would follow them to their targets.
    for (const auto& entry : fs::recursive_directory_iterator(m_root, error))
        if (entry.is_directory(error) && !entry.is_symlink(error)) fs::permissions(entry.path(), fs::perms::owner_all, error);
    fs::remove_all(m_root, error);
    CKTVisualManager::DestroyCurrent();
}

void ShellFixture::MakeFolder(const std::string& relative)
{
    ASSERT_EQ(mkdir(Path(relative).c_str(), 0755), 0) << relative;
}

void ShellFixture::MakeFile(const std::string& relative, size_t size, time_t modified)
{
    FILE* file = std::fopen(Path(relative).c_str(), "wb");
    ASSERT_NE(file, nullptr) << relative;
    const std::string bytes(size, 'x');
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // The time is set after closing, since writing the data would change it again.
    if (modified != 0) SetModified(relative, modified);
}

void ShellFixture::SetModified(const std::string& relative, time_t modified)
{
    utimbuf times{modified, modified};
    ASSERT_EQ(utime(Path(relative).c_str(), &times), 0) << relative;
}

void ShellFixture::CopyPicture(const std::string& relative, const std::string& fixture)
{
    const std::string source = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/controls/shell/fixtures/" + fixture;
    std::error_code error;
    fs::copy_file(source, Path(relative), error);
    ASSERT_FALSE(error) << source;
}

LPITEMIDLIST ShellFixture::ListOf(const std::string& path)
{
    LPITEMIDLIST list = nullptr;
    // Null stands for missing services as well as for a path that can't be converted.
    if (g_pShellItemHelper == nullptr || FAILED(g_pShellItemHelper->ItemFromPath(path.c_str(), list))) return nullptr;
    return list;
}

void ShellFixture::DeliverChanges()
{
    // The order matters: draining queues the messages that the pump then delivers.
    marlevo::shell::DrainChangeNotifications();
    marlevo::testkit::PumpUntilIdle();
}

void ShellFixture::PumpThumbnailWorker()
{
    // the worker hands each picture over with a sent message: pumping lets it in
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CKTShellList::IsAnyThumbnailWorkerRunning() && std::chrono::steady_clock::now() < limit) {
        MSG msg;
        // PeekMessage also lets in messages sent from other threads, even when it finds nothing
        // queued, so the worker is not left waiting. A stuck worker ends the wait after ten
        // seconds.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        std::this_thread::yield();
    }
    marlevo::testkit::PumpUntilIdle();
}

}  // namespace shell_test
