// CScrollView: a view larger than its window. SetScrollSizes gives the
// mapping mode and the document's size (with page and line steps, in
// logical units); the view keeps its scroll bars in step, scrolls by bars,
// keys of the bars and the wheel, and moves the DC's origin by the scroll
// position. SetScaleToFitSize shows the whole size in the window instead.
#pragma once

#include "platform/afxframe/CView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    static const SIZE sizeDefault;

    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    void SetScaleToFitSize(SIZE total);
    CPoint GetScrollPosition() const;        // logical units
    CPoint GetDeviceScrollPosition() const;  // pixels
    void ScrollToPosition(POINT logical);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const;
    BOOL IsScaledToFit() const { return m_nMapMode == MM_ANISOTROPIC && m_bScaleToFit; }

    virtual BOOL OnScroll(UINT scrollCode, UINT position, BOOL doScroll = TRUE);
    virtual BOOL OnScrollBy(CSize size, BOOL doScroll = TRUE);
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

protected:
    int m_nMapMode = 0;  // 0 until SetScrollSizes
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bScaleToFit = FALSE;
    BOOL m_bInsideUpdate = FALSE;

    void UpdateBars();
    CSize ToDevice(SIZE logical) const;
    DECLARE_MESSAGE_MAP()
};
