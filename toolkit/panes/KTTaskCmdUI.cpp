/*
 * Applies command-UI results to the tasks of one group in a tasks pane.
 * CKTTasksPane::OnUpdateCmdUI fills in the pane, the group index and the command, and the
 * handler's calls to Enable or SetText arrive here. Both walk the group's tasks, touch those with
 * the matching command and repaint at the end only if something changed.
 */
#include "toolkit/panes/KTTaskCmdUI.h"

#include "toolkit/panes/KTTasksPane.h"

namespace {

constexpr UINT_PTR kLargestResourceId = 0xFFFF;

CString ResourceString(UINT id)
{
    char buffer[256] = {};
    return ::LoadStringA(AfxGetResourceHandle(), id, buffer, int(sizeof buffer)) > 0 ? CString(buffer) : CString();
}

}  // namespace

CKTTasksPane* CKTTaskCmdUI::Pane() const { return static_cast<CKTTasksPane*>(m_pOther); }

void CKTTaskCmdUI::Enable(BOOL on)
{
    // Set even when no group is found, since DoUpdate uses this flag to see that a handler has
    // answered.
    m_bEnableChanged = TRUE;
    CKTTasksPane* pane = Pane();
    CKTTasksPaneGroup* group = pane != nullptr ? pane->GetGroup(int(m_nIndex)) : nullptr;
    if (group == nullptr) return;
    BOOL changed = FALSE;
    for (size_t n = 0; n < group->m_lstTasks.size(); ++n) {
        CKTTasksPaneTask& task = *group->m_lstTasks[n];
        if (task.m_uiCommandID != m_nID) continue;
        const BOOL enabled = on && pane->CanEnableTask(int(m_nIndex), int(n), m_nID, task.m_dwUserData);
        if (task.m_bEnabled == enabled) continue;
        task.m_bEnabled = enabled;
        // A disabled task must not stay highlighted.
        if (!enabled) pane->ForgetHot(&task);
        pane->InvalidateTask(&task);
        if (task.m_hwndTask != nullptr) ::EnableWindow(task.m_hwndTask, enabled);
        changed = TRUE;
    }
    if (changed) pane->UpdateWindow();
}

void CKTTaskCmdUI::SetText(LPCSTR text)
{
    CKTTasksPane* pane = Pane();
    CKTTasksPaneGroup* group = pane != nullptr ? pane->GetGroup(int(m_nIndex)) : nullptr;
    if (group == nullptr || text == nullptr) return;
    // A pointer value up to 0xFFFF is a string resource id in the Windows manner, not text.
    CString name = reinterpret_cast<UINT_PTR>(text) <= kLargestResourceId
                       ? ResourceString(UINT(reinterpret_cast<UINT_PTR>(text)))
                       : CString(text);
    const int tab = name.Find('\t');
    // Menu texts carry their shortcut after a tab: "Open\tCtrl+O" becomes "Open".
    if (tab >= 0) name = name.Left(tab);
    BOOL changed = FALSE;
    for (const auto& task : group->m_lstTasks) {
        if (task->m_uiCommandID != m_nID || task->m_strName == name) continue;
        task->m_strName = name;
        pane->InvalidateTask(task.get());
        changed = TRUE;
    }
    if (changed) pane->UpdateWindow();
}
