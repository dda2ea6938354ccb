// The user tools: the list of tools in menu order, the command-id range
// they take their ids from, the tools-menu placeholder command that popup
// menus and ribbon panels replace by the tools, and the list's place in the
// registry ("Tools" under the section key). The workspace owns the one
// manager of the process (g_pUserToolsManager) while its user-tools option
// is on; the customisation pages edit a copy and apply it with
// ReplaceAllTools.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"

class CKTUserTool;

class CKTUserToolsManager : public CObject {
public:
    static constexpr const char* kSection = "RUDUserToolsManager";
    static constexpr const char* kToolsValue = "Tools";

    CKTUserToolsManager(UINT placeholderCommand, UINT firstCommand, UINT lastCommand,
                        CRuntimeClass* toolClass = nullptr, UINT argumentsMenu = 0, UINT folderMenu = 0);
    // A copy: the same settings and a copy of every tool.
    explicit CKTUserToolsManager(const CKTUserToolsManager& other);
    CKTUserToolsManager& operator=(const CKTUserToolsManager&) = delete;
    ~CKTUserToolsManager() override;

    BOOL RestoreTools(LPCSTR profile = nullptr);
    BOOL StoreTools(LPCSTR profile = nullptr);

    CKTUserTool* CreateNewTool();
    BOOL RemoveTool(CKTUserTool* tool);
    BOOL MoveToolUp(CKTUserTool* tool);
    BOOL MoveToolDown(CKTUserTool* tool);
    void ReplaceAllTools(const CKTUserToolsManager& other);

    // Null for an id outside the range.
    CKTUserTool* FindToolByCommand(UINT command) const;
    BOOL InvokeToolByCommand(UINT command) const;
    BOOL IsToolCommand(UINT command) const { return command >= m_uiFirstCmdId && command <= m_uiLastCmdId; }

    const CObList& GetUserTools() const { return m_lstUserTools; }
    INT_PTR GetToolsCount() const { return m_lstUserTools.GetCount(); }
    UINT GetToolsEntryCmd() const { return m_uiCmdToolsDummy; }
    UINT GetFirstCommand() const { return m_uiFirstCmdId; }
    UINT GetLastCommand() const { return m_uiLastCmdId; }
    CRuntimeClass* GetToolClass() const { return m_pToolRTC; }
    BOOL IsCopy() const { return m_bIsCopy; }

    // Read only by the tools page of the customisation sheet.
    UINT m_uiArgumentsMenu = 0;
    UINT m_uiInitialDirMenu = 0;
    CString m_strFilter;
    CString m_strDefExt;

private:
    CKTUserTool* NewTool() const;
    void DeleteAllTools();
    // Drops a list that holds anything but tools of the tool class.
    BOOL KeepOnlyTools(const CString& key);
    BOOL SwapWithNeighbour(CKTUserTool* tool, BOOL before);

    CObList m_lstUserTools;
    const UINT m_uiCmdToolsDummy;
    const UINT m_uiFirstCmdId;
    const UINT m_uiLastCmdId;
    CRuntimeClass* m_pToolRTC;
    const BOOL m_bIsCopy;
};

// The workspace's manager, or null.
extern CKTUserToolsManager* g_pUserToolsManager;

// Whether the workspace's manager exists and the command lies in its range
// of tool commands.
BOOL IsUserToolCommand(UINT command);
// The workspace's tool that a button or menu row of the command draws in
// place of its image; null for a button with a user image, without a
// manager or without such a tool.
CKTUserTool* KTToolDrawnForButton(UINT command, BOOL userImage);
