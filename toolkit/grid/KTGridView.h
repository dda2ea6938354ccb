// A document view whose whole client area is one grid: the view makes the
// grid (CreateGrid, which a derived view answers with its own grid class),
// keeps it sized to itself, gives it the focus and lets it print itself.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxframe/CView.h"

class CKTGridCtrl;

class CKTGridView : public CView {
    DECLARE_DYNCREATE(CKTGridView)

public:
    CKTGridView() = default;
    ~CKTGridView() override;
    CKTGridView(const CKTGridView&) = delete;
    CKTGridView& operator=(const CKTGridView&) = delete;

    CKTGridCtrl* GetGridCtrl() const { return m_pWndGridCtrl; }

    // A new grid, owned by the view; null fails the view's creation.
    virtual CKTGridCtrl* CreateGrid();

    void OnDraw(CDC* /*dc*/) override {}
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* oldWnd);
    void OnDestroy();
    LRESULT OnChangeVisualManager(WPARAM, LPARAM);

protected:
    // The rows to print: 0 to the last shown row, 0..0 below two rows.
    void SetPrintRange(CPrintInfo* info);

    CKTGridCtrl* m_pWndGridCtrl = nullptr;
    DECLARE_MESSAGE_MAP()
};
