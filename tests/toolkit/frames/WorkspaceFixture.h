// A workspace over an in-memory registry, an application object named
// "Marlevo" under the key "Korvadel", and a journal that the workspace's own
// hooks and the recording parts of the tests write.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace workspacetest {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// What the hooks and the workspace's own hooks saw, in order.
std::vector<std::string>& Journal();
void Record(const std::string& entry);

// Records its before/after hooks and placement reads.
class RecordingWorkspace : public CKTWorkspace {
public:
    using CKTWorkspace::CKTWorkspace;
    void OnBeforeLoadState() override;
    void OnAfterLoadState() override;
    void OnBeforeSaveState() override;
    void OnAfterSaveState() override;
    BOOL ReadWindowPlacement(CRect& rect, int& flags, int& showCommand) override;
    BOOL WriteWindowPlacement(const CRect& rect, int flags, int showCommand) override;
};

// "name v=<stored version, hex> loading=<0|1>" in the journal.
void RecordStep(const char* name);

// Writes raw values below "SOFTWARE\Korvadel\Marlevo\<section>\<sub>".
void StoreRaw(const char* section, const char* sub, const char* value, DWORD type, const std::vector<BYTE>& bytes);

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A top-level frame window (deleted by its own destruction).
    CFrameWnd* MakeFrame(const CRect& rect);

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    std::vector<CFrameWnd*> frames;
};

}  // namespace workspacetest
