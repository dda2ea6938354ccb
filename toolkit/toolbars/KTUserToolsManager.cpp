/*
 * Owns the list of user tools, gives new ones free command ids from a fixed range, and stores and
 * restores the list through the registry. A manager built with a range registers itself in a
 * global pointer, through which the free functions find the tool behind a command. A manager made
 * by copying holds clones with the same ids and stays out of that pointer; removing a tool from it
 * leaves the toolbars alone. ReplaceAllTools clones one manager's tools into another.
 */
#include "toolkit/toolbars/KTUserToolsManager.h"

#include "toolkit/core/KTRegistry.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserTool.h"

CKTUserToolsManager* g_pUserToolsManager = nullptr;

BOOL IsUserToolCommand(UINT command)
{
    return g_pUserToolsManager != nullptr && g_pUserToolsManager->IsToolCommand(command);
}

CKTUserToolsManager::CKTUserToolsManager(UINT placeholderCommand, UINT firstCommand, UINT lastCommand,
                                         CRuntimeClass* toolClass, UINT argumentsMenu, UINT folderMenu)
    : m_uiArgumentsMenu(argumentsMenu),
      m_uiInitialDirMenu(folderMenu),
      m_uiCmdToolsDummy(placeholderCommand),
      m_uiFirstCmdId(firstCommand),
      m_uiLastCmdId(lastCommand),
      m_pToolRTC(toolClass != nullptr ? toolClass : RUNTIME_CLASS(CKTUserTool)),
      m_bIsCopy(FALSE)
{
    // A later manager takes the place of an earlier one, which is why the destructor clears the
    // pointer only if it still names this object.
    g_pUserToolsManager = this;
}

CKTUserToolsManager::CKTUserToolsManager(const CKTUserToolsManager& other)
    : CObject(),
      m_uiArgumentsMenu(other.m_uiArgumentsMenu),
      m_uiInitialDirMenu(other.m_uiInitialDirMenu),
      m_strFilter(other.m_strFilter),
      m_strDefExt(other.m_strDefExt),
      m_uiCmdToolsDummy(other.m_uiCmdToolsDummy),
      m_uiFirstCmdId(other.m_uiFirstCmdId),
      m_uiLastCmdId(other.m_uiLastCmdId),
      m_pToolRTC(other.m_pToolRTC),
      m_bIsCopy(TRUE)
{
    ReplaceAllTools(other);
}

CKTUserToolsManager::~CKTUserToolsManager()
{
    DeleteAllTools();
    if (!m_bIsCopy && g_pUserToolsManager == this) g_pUserToolsManager = nullptr;
}

CKTUserTool* CKTUserToolsManager::NewTool() const
{
    CObject* object = m_pToolRTC->CreateObject();
    auto* tool = dynamic_cast<CKTUserTool*>(object);
    // A class that does not derive from CKTUserTool gives null, and the object made is deleted
    // rather than leaked.
    if (tool == nullptr) delete object;
    return tool;
}

void CKTUserToolsManager::DeleteAllTools()
{
    while (!m_lstUserTools.IsEmpty()) delete m_lstUserTools.RemoveHead();
}

void CKTUserToolsManager::ReplaceAllTools(const CKTUserToolsManager& other)
{
    // Pointers to the old tools are dead after this, so callers must look their tools up again,
    // for instance by command id.
    DeleteAllTools();
    for (POSITION at = other.m_lstUserTools.GetHeadPosition(); at != nullptr;) {
        const auto* source = static_cast<const CKTUserTool*>(other.m_lstUserTools.GetNext(at));
        CKTUserTool* tool = NewTool();
        if (tool == nullptr) continue;
        // The id is copied too, so a clone answers to the same command as its source.
        tool->CopyFrom(*source);
        m_lstUserTools.AddTail(tool);
    }
}

BOOL CKTUserToolsManager::RestoreTools(LPCSTR profile)
{
    const CString key = MakeRegistryPath(kSection, profile);
    // The old tools go before the key is opened, so a failed restore leaves an empty list, not the
    // previous one.
    DeleteAllTools();
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.Open(key)) return FALSE;
    // A damaged archive is reported by the registry reader.
    if (!registry.Read(kToolsValue, m_lstUserTools)) {
        DeleteAllTools();
        return FALSE;
    }
    return KeepOnlyTools(key);
}

BOOL CKTUserToolsManager::KeepOnlyTools(const CString& key)
{
    // All or nothing: if the second of three elements is null or not of the manager's tool class,
    // all three are deleted and FALSE is returned. Other methods cast list elements without a
    // check and rely on this.
    for (POSITION at = m_lstUserTools.GetHeadPosition(); at != nullptr;) {
        CObject* element = m_lstUserTools.GetNext(at);
        if (element != nullptr && element->IsKindOf(m_pToolRTC)) continue;
        while (!m_lstUserTools.IsEmpty()) delete m_lstUserTools.RemoveHead();
        OutputDebugStringA(CString("user tools: value \"Tools\" of key \"") + key +
                           "\" holds an element that is not a tool; no tool is kept\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CKTUserToolsManager::StoreTools(LPCSTR profile)
{
    const CString key = MakeRegistryPath(kSection, profile);
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(key)) return FALSE;
    return registry.Write(kToolsValue, m_lstUserTools);
}

CKTUserTool* CKTUserToolsManager::CreateNewTool()
{
    if (m_uiLastCmdId < m_uiFirstCmdId) return nullptr;
    // A range of 100 to 109 has 109 - 100 + 1 = 10 ids and so takes at most ten tools.
    if (m_lstUserTools.GetCount() >= INT_PTR(m_uiLastCmdId - m_uiFirstCmdId) + 1) return nullptr;
    // The lowest free id is taken, so gaps left by removed tools are filled: with 100, 101 and 103
    // in use the new tool gets 102.
    UINT id = m_uiFirstCmdId;
    while (id <= m_uiLastCmdId && FindToolByCommand(id) != nullptr) ++id;
    if (id > m_uiLastCmdId) return nullptr;
    CKTUserTool* tool = NewTool();
    if (tool == nullptr) return nullptr;
    // The new tool has an id but no command yet, and Invoke returns FALSE until SetCommand gives
    // it one.
    tool->SetCommandId(id);
    m_lstUserTools.AddTail(tool);
    return tool;
}

CKTUserTool* CKTUserToolsManager::FindToolByCommand(UINT command) const
{
    if (!IsToolCommand(command)) return nullptr;
    for (POSITION at = m_lstUserTools.GetHeadPosition(); at != nullptr;) {
        auto* tool = static_cast<CKTUserTool*>(m_lstUserTools.GetNext(at));
        if (tool->GetCommandId() == command) return tool;
    }
    return nullptr;
}

BOOL CKTUserToolsManager::InvokeToolByCommand(UINT command) const
{
    CKTUserTool* tool = FindToolByCommand(command);
    // FALSE stands for an unknown command as well as for a tool that failed to start.
    return tool != nullptr && tool->Invoke();
}

BOOL CKTUserToolsManager::SwapWithNeighbour(CKTUserTool* tool, BOOL before)
{
    POSITION at = m_lstUserTools.Find(tool);
    if (at == nullptr) return FALSE;
    POSITION neighbour = at;
    if (before)
        m_lstUserTools.GetPrev(neighbour);
    else
        m_lstUserTools.GetNext(neighbour);
    // The first tool has nothing before it and the last nothing after it, so the list stays as it
    // is.
    if (neighbour == nullptr) return FALSE;
    CObject* other = m_lstUserTools.GetAt(neighbour);
    // The two list nodes stay in place and exchange their pointers: moving B up in A, B, C gives
    // B, A, C.
    m_lstUserTools.SetAt(neighbour, tool);
    m_lstUserTools.SetAt(at, other);
    return TRUE;
}

BOOL CKTUserToolsManager::MoveToolUp(CKTUserTool* tool)
{
    return SwapWithNeighbour(tool, TRUE);
}

BOOL CKTUserToolsManager::MoveToolDown(CKTUserTool* tool)
{
    return SwapWithNeighbour(tool, FALSE);
}

BOOL CKTUserToolsManager::RemoveTool(CKTUserTool* tool)
{
    POSITION at = m_lstUserTools.Find(tool);
    // The pointer is only compared up to here, so one that is not in the list is never followed.
    if (at == nullptr) return FALSE;
    m_lstUserTools.RemoveAt(at);
    // The id is still needed for the toolbars, so it is read before the tool is deleted.
    const UINT command = tool->GetCommandId();
    delete tool;
    if (m_bIsCopy) return TRUE;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION bar = bars.GetHeadPosition(); bar != nullptr;) {
        auto* toolbar = dynamic_cast<CKTToolBar*>(bars.GetNext(bar));
        if (toolbar == nullptr) continue;
        BOOL removed = FALSE;
        // A bar may hold several buttons for the command, and each removal shifts the indexes, so
        // the search starts again every time. A refused removal ends the loop, which would
        // otherwise find the same button for ever.
        for (int index = toolbar->CommandToIndex(command); index >= 0 && toolbar->RemoveButtonAt(index);
             index = toolbar->CommandToIndex(command))
            removed = TRUE;
        // The bar is laid out once, after its last removal, and only if its window exists.
        if (removed && ::IsWindow(toolbar->GetSafeHwnd())) toolbar->AdjustSizeImmediate();
    }
    return TRUE;
}

CKTUserTool* KTToolDrawnForButton(UINT command, BOOL userImage)
{
    // A button with a user image gets null here even when its command belongs to a tool.
    return !userImage && g_pUserToolsManager != nullptr ? g_pUserToolsManager->FindToolByCommand(command) : nullptr;
}
