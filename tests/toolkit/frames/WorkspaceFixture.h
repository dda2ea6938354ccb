// A workspace over an in-memory registry, an application object named
// "Marlevo" under the key "Korvadel", and a hook table that records every
// step it is asked for (the previous table comes back afterwards).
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
#include "toolkit/frames/workspace/KTWorkspaceHooks.h"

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
};

// Fills every hook with a recorder; frameOf answers `frame`.
void InstallRecordingHooks(CFrameWnd* frame);

// The opaque frame implementation the hooks are handed.
CKTFrameImpl* FakeImpl();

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
    KTWorkspaceHooks savedHooks;
    std::vector<CFrameWnd*> frames;
};

}  // namespace workspacetest
