// The docking pane "Inputs": a toolbar above a tree with a header item, one
// item per input of the application, and under each input its programs with
// their PMT and stream PIDs as the input's analysis finds them. A tree pass
// runs every two seconds: input texts and images are updated in place, the
// programs are rebuilt only after the tables changed (UM_PSI_CHANGED) or after
// a move. Here the operator starts, stops, adds, configures, deletes and
// reorders inputs.
//
// The pane keeps each input's tree item in a map from the input to its item,
// so the engine carries nothing of the user interface; an item the tree
// deletes (a drag that moved it, a command) leaves the map with it.
//
// Thread contract: user-interface thread only. A tree pass holds the
// application's lists lock while it walks the inputs list and, for each input,
// that input's PSI lock while it reads the input's tables (never two PSI locks
// at once). Commands change the lists under the lists lock.
#pragma once

#include <string>
#include <unordered_map>

#include "app/InputsXml.h"
#include "controls/TreeCtrlEx.h"
#include "platform/afxgdi/CImageList.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "ui/frame/MyDAVIToolBar.h"
#include "ui/panes/PaneCommands.h"

class CMarlevoApp;
class CProcessingQueue;
class CMenu;
class CTSInputContainer;

class CInputBar : public CKTDockingControlBar {
public:
    // The main window's queue of starts and stops: the commands that change
    // processing take their turn in it (none: they run at once).
    void SetProcessingQueue(CProcessingQueue* queue) { m_processing = queue; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A menu or key command that changes processing, picked while a start or
    // stop runs, waits for its turn instead of being dropped as disabled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    static constexpr UINT kTreeId = 108;
    static constexpr UINT kToolBarId = 165;
    static constexpr UINT kContextMenu = 163;
    static constexpr UINT_PTR kRefreshTimer = 100;
    static constexpr UINT kRefreshMs = 2000;
    static constexpr UINT kServicesChanged = 1060;  // rebuilds the programs, as a PSI change does
    static constexpr DWORD kStartSettleMs = 40;
    static constexpr DWORD kStopSettleMs = 500;

    explicit CInputBar(CMarlevoApp& app);
    ~CInputBar() override;

    CTreeCtrlEx& Tree() { return m_tree; }
    CMyDAVIToolBar& ToolBar() { return m_toolBar; }
    CTSInputContainer* CurrentInput() const { return m_current; }
    void SetCurrentInput(CTSInputContainer* input) { m_current = input; }
    HTREEITEM HeaderItem() const { return m_header; }
    // The input's item, or null when it has none yet.
    HTREEITEM ItemOf(const CTSInputContainer* input) const;
    // Running inputs counted by the last tree pass (the status bar shows it).
    int ActiveInputCount() const { return m_activeInputs; }
    void RequestRebuild() { m_refresh = true; }

    // One tree pass: header, input items, and the programs when a rebuild is due.
    void RefreshTree();
    // Input texts with their bitrate while they run.
    void UpdateInputTexts();
    // The context menu's popup with its items' states updated; the caller keeps
    // the menu alive while it uses the popup. Null when the selection is the
    // header or nothing is selected.
    CMenu* PrepareContextMenu(CMenu& menu);
    // The ID a new input gets: one more than the largest of the list, the IDs
    // compared as unsigned 32-bit numbers (1 for an empty list).
    static int NextInputId(const CInputList& inputs);

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnSelChanged(NMHDR* notify, LRESULT* result);
    void OnDeleteItem(NMHDR* notify, LRESULT* result);
    LRESULT OnPsiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnServicesChanged(WPARAM wParam, LPARAM lParam);
    void OnExpandAllInputs();
    void OnCollapseAllInputs();
    void OnExpandList();
    void OnCollapseList();
    void OnStartInput();
    void OnStopInput();
    void OnDblClick(NMHDR* notify, LRESULT* result);
    void OnConfigureInput();
    void OnAddInput();
    void OnDeleteInput();
    void OnMoveInputUp();
    void OnMoveInputDown();
    void OnUpdateCommand(CCmdUI* state);
    DECLARE_MESSAGE_MAP()

private:
    void EnsureHeader(size_t inputCount);
    HTREEITEM EnsureInputItem(CTSInputContainer& input);
    bool RefreshInput(CTSInputContainer& input);
    void ForgetRemovedInputs();
    panecmd::CAppContext AppContext() const;
    panecmd::CSelectionContext SelectionContext() const;
    bool VantorelRefuses();
    void MoveCurrentInput(int step);
    void RebuildWholeTree();
    void SaveConfiguration();

    CMarlevoApp& m_app;
    CProcessingQueue* m_processing = nullptr;
    CTreeCtrlEx m_tree;
    CMyDAVIToolBar m_toolBar;
    CImageList m_images;
    CImageList m_stateImages;
    HTREEITEM m_header = nullptr;
    bool m_refresh = false;     // the next pass rebuilds every input's programs
    bool m_rebuilding = false;  // selection changes are ignored while set
    CTSInputContainer* m_current = nullptr;
    int m_activeInputs = 0;
    std::unordered_map<const CTSInputContainer*, HTREEITEM> m_items;
};
