// What tests of the toolkit's persisting objects use to reach them through
// the workspace as the program does: a context-menu manager that runs a step
// each time a workspace load reaches the managers (the load is still
// running then, with the stored version in force; the manager that was
// current comes back afterwards), and a whole-state save or load of one
// section below "SOFTWARE\Korvadel\Marlevo\".
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

namespace workspacespy {

struct KeepsCurrentMenuManager {
    CKTContextMenuManager* previous = g_pContextMenuManager;
    ~KeepsCurrentMenuManager() { g_pContextMenuManager = previous; }
};

class LoadStepSpy : private KeepsCurrentMenuManager, public CKTContextMenuManager {
public:
    explicit LoadStepSpy(std::function<void()> step) : m_step(std::move(step)) {}
    BOOL LoadState(LPCSTR profile) override
    {
        if (m_step) m_step();
        return CKTContextMenuManager::LoadState(profile);
    }

private:
    std::function<void()> m_step;
};

// An application named "Marlevo" under the key "Korvadel" while the test
// has none.
class SectionApp {
public:
    SectionApp()
    {
        if (AfxGetApp() == nullptr) m_app = std::make_unique<App>();
    }

private:
    class App : public CWinApp {
    public:
        App() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
    };
    std::unique_ptr<App> m_app;
};

// A workspace's whole-state save or load of the section, frame-independent.
inline BOOL SaveSection(LPCSTR section)
{
    SectionApp app;
    CKTWorkspace workspace;
    return workspace.SaveState(section);
}

inline BOOL LoadSection(LPCSTR section)
{
    SectionApp app;
    CKTWorkspace workspace;
    return workspace.LoadState(section);
}

}  // namespace workspacespy
