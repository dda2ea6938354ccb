// The docking pane "Outputs": a toolbar above a tree with a header item, one
// item per output of the application with a "Processors" item listing its
// stream processors. A tree pass runs every two seconds and updates texts,
// colours and images in place; a "Processors" item is built once and only a
// command that changes the processors deletes it, so the next pass builds it
// again. Here the operator reorders and deletes outputs, adds and deletes
// processors, opens a processor's settings and picks the monitored output.
//
// The pane keeps each output's two items in a map from the output, so the
// engine carries nothing of the user interface; deleted items leave the map.
//
// Thread contract: user-interface thread only. The lists and an output's
// processor list change under the application's lists lock, after the output
// (and for a processor deletion its source input) was stopped.
#pragma once

#include <memory>
#include <unordered_map>

#include "app/OutputsXml.h"
#include "controls/TreeCtrlEx.h"
#include "platform/afxgdi/CImageList.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "ui/frame/MyDAVIToolBar.h"
#include "ui/panes/PaneCommands.h"

class CDVBOutputContainer;
class CMarlevoApp;
class CRecorderProcessor;
class SubtitleProcessor;
class CProcessingQueue;
class CMenu;
class CProcessorGlobal;

class COutputBar : public CKTDockingControlBar {
public:
    // The main window's queue of starts and stops: the commands that change
    // processing take their turn in it (none: they run at once).
    void SetProcessingQueue(CProcessingQueue* queue) { m_processing = queue; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A menu or key command that changes processing, picked while a start or
    // stop runs, waits for its turn instead of being dropped as disabled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    static constexpr UINT kTreeId = 117;
    static constexpr UINT kToolBarId = 184;
    static constexpr UINT kContextMenu = 190;
    static constexpr UINT_PTR kRefreshTimer = 100;
    static constexpr UINT kRefreshMs = 2000;

    explicit COutputBar(CMarlevoApp& app);
    ~COutputBar() override;

    CTreeCtrlEx& Tree() { return m_tree; }
    CMyDAVIToolBar& ToolBar() { return m_toolBar; }
    CDVBOutputContainer* CurrentOutput() const { return m_current; }
    void SetCurrentOutput(CDVBOutputContainer* output) { m_current = output; }
    // The output's item and its "Processors" item, or null.
    HTREEITEM ItemOf(const CDVBOutputContainer* output) const;
    HTREEITEM ProcessorsItemOf(const CDVBOutputContainer* output) const;

    void RefreshTree();
    // The context menu's popup with its items' states updated, or null when the
    // selection is the header or nothing is selected.
    CMenu* PrepareContextMenu(CMenu& menu);
    // One more than the largest output ID, compared as unsigned (1 for none).
    static int NextOutputId(const COutputList& outputs);

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnSelChanged(NMHDR* notify, LRESULT* result);
    void OnDeleteItem(NMHDR* notify, LRESULT* result);
    void OnConfigure();
    void OnDblClick(NMHDR* notify, LRESULT* result);
    void OnAddOutput();
    LRESULT OnInputDropped(WPARAM wParam, LPARAM lParam);
    void OnDeleteOutput();
    void OnMoveOutputUp();
    void OnMoveOutputDown();
    void OnAddProcessor(UINT id);
    void OnAddSubtitleGenerator();
    void OnDeleteProcessor();
    void OnMonitorOutput();
    void OnExpandList();
    void OnCollapseList();
    void OnUpdateCommand(CCmdUI* state);
    DECLARE_MESSAGE_MAP()

private:
    struct CItems {
        HTREEITEM output = nullptr;
        HTREEITEM processors = nullptr;
    };

    void EnsureHeader(size_t outputCount);
    void RefreshOutput(CDVBOutputContainer& output);
    void BuildProcessorsItem(CDVBOutputContainer& output, CItems& items);
    void ForgetProcessorsItem(CDVBOutputContainer& output);
    void ForgetRemovedOutputs();
    CDVBOutputContainer* OutputOfItem(HTREEITEM item) const;
    CProcessorGlobal* SelectedProcessor() const;
    panecmd::CAppContext AppContext() const;
    panecmd::CSelectionContext SelectionContext();
    bool VantorelRefuses();
    void MoveCurrentOutput(int step);
    void RebuildWholeTree();
    // `byCommand`: Configure was picked (a double click prepares nothing first).
    void ConfigureSelected(bool byCommand);
    void ConfigureProcessor(CProcessorGlobal& processor, CDVBOutputContainer& output, bool byCommand);
    // The recorder's dialog with its output stopped; the item's text follows the recorder's name.
    void ConfigureRecorder(CRecorderProcessor& recorder, CDVBOutputContainer& output);
    void ConfigureSubtitles(SubtitleProcessor& generator, CDVBOutputContainer& output, bool byCommand);
    void ConfigureOutput(CDVBOutputContainer& output);
    // Runs the settings dialog on a new output; on OK it joins the list.
    CDVBOutputContainer* AddNewOutput(std::unique_ptr<CDVBOutputContainer> output);
    void SaveConfiguration();

    CMarlevoApp& m_app;
    CProcessingQueue* m_processing = nullptr;
    CTreeCtrlEx m_tree;
    CMyDAVIToolBar m_toolBar;
    CImageList m_images;
    CImageList m_stateImages;
    HTREEITEM m_header = nullptr;
    bool m_rebuilding = false;  // selection changes are ignored while set
    CDVBOutputContainer* m_current = nullptr;
    std::unordered_map<const CDVBOutputContainer*, CItems> m_items;
};
