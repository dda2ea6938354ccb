// The toolkit's themed progress bar: painted through the look, a raised
// position slides there in ten steps, a soft light sweeps along the bar on
// every third pass, and three marquee looks (moving block, five dots that
// gather in the middle and leave again, a gradient band).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CProgressCtrl.h"
#include "toolkit/controls/KTProgressMarqueeObject.h"

class CKTProgressCtrl : public CProgressCtrl {
    DECLARE_DYNCREATE(CKTProgressCtrl)

public:
    enum MarqueeKind { kMarqueeBlock = 0, kMarqueeDots = 1, kMarqueeGradient = 2 };
    static constexpr UINT_PTR kMarqueeTimer = 1001;
    static constexpr UINT_PTR kPositionTimer = 1002;
    static constexpr UINT_PTR kSweepTimer = 1003;

    CKTProgressCtrl();
    ~CKTProgressCtrl() override;

    // ---- overridable behaviour ----
    virtual void DoPaint(CDC* dc);

    // Whether the control paints itself instead of leaving it to the system.
    BOOL IsOwnPainting() const;
    // The last dot arrived: the next cycle starts while the marquee runs.
    void OnDotsCycleEnded();

    int GetMarqueeCounter() const { return m_nMarqueeCounter; }
    int GetSweepCounter() const { return m_nSweepCounter; }
    // The bar's moving end while a raised position slides there; 0 otherwise.
    int GetAnimatedEdge() const { return m_nEdgeStep != 0 ? m_nAnimatedEdge : 0; }
    CKTProgressMarqueeObject& Dot(int index) { return m_dots[index]; }

    // ---- settings (public) ----
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle;
    int m_nMarqueeKind = kMarqueeBlock;
    COLORREF m_clrBar = COLORREF(-1);
    COLORREF m_clrBar2 = COLORREF(-1);
    BOOL m_bAnimatePosition = TRUE;
    BOOL m_bLightSweep = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMarquee(WPARAM wParam, LPARAM lParam);
    void OnStepTimer(UINT_PTR id);
    void StartDots();
    void StopDots();
    void RedrawNow();
    void PaintNonClientForHighContrast();

    CRect FilledRect(const CRect& client, int value) const;
    void GetRange(int& lower, int& upper) const;
    void DrawDots(CDC* dc, const CRect& client, BOOL vertical);
    void DrawGradientBand(CDC* dc, const CRect& client, BOOL vertical);
    void DrawLight(CDC* dc, const CRect& filled, BOOL vertical);
    BOOL MakeLightImage(BOOL vertical);

    BOOL m_bMarqueeRunning = FALSE;
    int m_nMarqueeCounter = 0;
    CKTProgressMarqueeObject m_dots[CKTProgressMarqueeObject::kDotCount];
    int m_nAnimatedEdge = 0;
    int m_nTargetEdge = 0;
    int m_nEdgeStep = 0;
    int m_nSweepPos = 0;
    int m_nSweepStart = 0;
    int m_nSweepEnd = 0;
    int m_nSweepStep = 0;
    int m_nSweepCounter = 0;
    HBITMAP m_hLight = nullptr;  // premultiplied white, alpha along its length
    int m_nLightLength = 0;
    BOOL m_bLightVertical = FALSE;
};
