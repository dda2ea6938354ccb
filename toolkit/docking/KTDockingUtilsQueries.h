// The docking library's answers to the utilities' docking questions
// (toolkit/core/KTDockingQueries.h): frames through the frame hook, floating
// frames, bars, docking panes, tabbed panes and sliders, the container
// manager's hit tests and splits, dock managers with their smart docking,
// the ribbon bar, dialogs and MDI children with their captions, and the
// current look's colours.
#pragma once

#include "toolkit/core/KTDockingQueries.h"

class CKTDockingUtilsQueries : public CKTDockingQueries {
public:
    bool GetFrameDockManager(CWnd* window, CKTDockManager*& manager) override;
    bool IsMainFrame(CWnd* window) override;
    bool IsBaseControlBar(CWnd* window) override;
    bool IsControlBar(CWnd* window) override;
    bool IsDockingControlBar(CWnd* window) override;
    bool IsSlider(CWnd* window) override;
    DWORD GetDockSide(CWnd* window) override;
    DWORD GetAllowedDockSides(CWnd* window) override;
    bool IsDockingPane(CWnd* window) override;
    bool AcceptsBar(CWnd* target, CWnd* bar) override;
    bool IsInTabs(CWnd* window) override;
    DWORD GetBarStyle(CWnd* window) override;
    void MoveBarWindow(CWnd* window, const CRect& rect, UINT flags) override;
    int GetCaptionHeight(CWnd* window) override;
    CWnd* GetDockSite(CKTDockManager* manager) override;
    bool IsRibbonBar(CWnd* window) override;
    bool IsCalendarWithOpenPicker(CWnd* window) override;
    bool IsToolkitCaptionDialog(CWnd* window) override;
    bool IsMDIChildFrame(CWnd* window) override;
    bool IsLookDwmCompositionUsed() override;
    bool GetLookGrayTextColor(COLORREF& color) override;
    COLORREF GetLookSearchGlyphColor() override;
    int GetLookWindowCornerType(CWnd* window) override;
    bool IsDialogBar(CWnd* window) override;
    bool GetMiniFrameInfo(CWnd* window, CKTDockManager*& own, CWnd*& owner) override;
    CWnd* GetMiniFrameOnlyBar(CWnd* window) override;
    CWnd* GetMiniFrameHeldBar(CWnd* window) override;
    bool MiniFrameHoldsDockingPane(CWnd* window) override;
    bool IsMultiMiniFrame(CWnd* window) override;
    CWnd* GetFloatingFrame(CWnd* window) override;
    int GetLowerTabAreaHeight(CWnd* window) override;
    CWnd* FindBarAtPoint(CKTBarContainerManager* container, CPoint point, int sensitivity, BOOL exact,
                         BOOL& tabArea, BOOL& caption) override;
    void ComputeSplitRects(CKTBarContainerManager* container, const CRect& target, CRect& dragged,
                           DWORD sides) override;
    bool GetSmartDockingMarker(CKTDockManager* manager, int& marker) override;
};

// Installs the docking library's answers for the utilities; called once at
// start-up (and by tests).
void KTInstallDockingQueries();
