// A document view that hosts one planner window over its whole client
// area. It passes the document-view printing steps to the planner (which
// makes, fills, prints and discards its print object), the Edit menu's
// Cut, Copy and Paste, and turns the planner's twenty notifications into
// member functions an application's view overrides instead of handling
// window messages. The planner is the built-in one, or one of a class
// given (SetPlannerRTC) before the window is made.
// Hooks that answer a step: OnAddAppointment, OnBeforeUpdateAppointment
// and OnRemoveAppointment answer -1 to refuse (OnRemoveAppointment 1 for
// an occurrence removes its whole series); OnBeforeSelectAppointment and
// OnBeginChangeOperation FALSE to refuse; the caption and icon click hooks
// nonzero to take the click over.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/CView.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

class CCmdUI;
class CKTAppointment;
struct CKTPlannerTimeIntervalInfo;

class CKTPlannerManagerView : public CView {
    DECLARE_DYNCREATE(CKTPlannerManagerView)
public:
    // The Edit menu's commands.
    static constexpr UINT kEditCopy = 0xE122;
    static constexpr UINT kEditCut = 0xE123;
    static constexpr UINT kEditPaste = 0xE125;

    CKTPlannerManagerView();
    ~CKTPlannerManagerView() override;
    CKTPlannerManagerView(const CKTPlannerManagerView&) = delete;
    CKTPlannerManagerView& operator=(const CKTPlannerManagerView&) = delete;

    // The planner class to make when the window is made; a class that is
    // no planner window (or none) leaves the built-in one.
    void SetPlannerRTC(CRuntimeClass* plannerClass) { m_pPlannerRTC = plannerClass; }
    CRuntimeClass* GetPlannerRTC() const { return m_pPlannerRTC; }
    // The planner in use: the one of the class given when it was made.
    CKTPlannerManagerCtrl* GetManagerCtrl() const;

    void OnDraw(CDC* dc) override;

    // ---- printing through the planner's print object ----
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // ---- the planner's questions and notifications ----
    virtual int HitTest(CPoint point) const;
    virtual void OnAppointmentAdd(CKTAppointment* appointment);
    // Calls OnAppointmentAdd; 0 lets the appointment in, -1 keeps it out.
    virtual int OnAddAppointment(CKTAppointment* appointment);
    virtual int OnBeforeUpdateAppointment(CKTAppointment* appointment);
    // The appointment changed; null for an occurrence shown afresh.
    virtual void OnUpdateAppointment(CKTAppointment* appointment);
    virtual void OnUpdatedAllAppointments(WPARAM wParam, LPARAM lParam);
    virtual int OnRemoveAppointment(CKTAppointment* appointment);
    virtual void OnRemoveAllAppointments(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnBeforeSelectAppointment(CKTAppointment* appointment, BOOL select);
    virtual void OnSelectAppointment(CKTAppointment* appointment, BOOL select);
    virtual void OnDropAppointments(WPARAM wParam, LPARAM lParam);
    virtual void OnDragAppointments(DROPEFFECT effect, LPARAM lParam);
    virtual BOOL OnBeginChangeOperation(int operation, LPARAM lParam);
    virtual void OnEndChangeOperation(int operation, BOOL result);
    virtual void OnDblClkPlanner(UINT flags, CPoint point);
    virtual void OnKeyDownPlanner(UINT key, UINT repeat, UINT flags);
    // The span the mouse selected in the planner.
    virtual void OnSelectTimeDelta(const COleDateTime& start, const COleDateTime& end);
    // up: the up icon (else the down icon).
    virtual BOOL OnIconUpDownClick(BOOL up);
    virtual BOOL OnDayCaptionClick(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWeekCaptionClick(WPARAM wParam, LPARAM lParam);
    virtual void OnTypeChanged(int oldType, int newType);
    virtual void OnDateChanged(WPARAM wParam, LPARAM lParam);
    virtual void OnResourceIDChanged(WPARAM wParam, LPARAM lParam);
    // The planner's question about a span of time (its kind and cell
    // colours, KTPlannerTimeIntervalInfo.h); 0 leaves the colours preset.
    virtual int GetIntervalColors(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                                  CKTPlannerTimeIntervalInfo& info);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWindow);
    LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* cmdUI);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI* cmdUI);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* cmdUI);

    LRESULT OnNotifyAddAppointment(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyBeforeUpdateAppointment(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyUpdateAppointment(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyUpdatedAllAppointments(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyRemoveAppointment(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyRemoveAllAppointments(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyBeforeSelectAppointment(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifySelectAppointment(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyDropAppointments(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyDragAppointments(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyBeginChangeOperation(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyEndChangeOperation(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyIconUpDownClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyDayCaptionClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyWeekCaptionClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyTypeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyDateChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyResourceIDChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CKTPlannerManagerCtrl m_wndPlanner;
    CKTPlannerManagerCtrl* m_pWndPlanner = nullptr;  // made of m_pPlannerRTC, owned
    CRuntimeClass* m_pPlannerRTC = nullptr;

private:
    // The planner in use when it has a window.
    CKTPlannerManagerCtrl* GetPlannerWindow() const;
};
