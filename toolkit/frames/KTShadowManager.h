// The soft shadow around a top-level window: four layered popup windows,
// one per side, that follow the window, drawn by the shadow renderer. A
// drag on the shadow of a resizable window resizes the window. Frames,
// themed dialogs and floating frames make one.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <array>
#include <memory>

#include "platform/afxwin/CWnd.h"

class CKTShadowRenderer;
class CKTShadowSideWnd;

class CKTShadowManager {
public:
    CKTShadowManager(CWnd* target, BOOL resizable);
    virtual ~CKTShadowManager();
    CKTShadowManager(const CKTShadowManager&) = delete;
    CKTShadowManager& operator=(const CKTShadowManager&) = delete;

    // Makes the four side windows: the size (both values positive, else
    // derived from the target's frame border), the intensity range (minimum
    // clamped to 0..100, a maximum outside it becomes 100) and the two
    // factors (0: 2.0 and 0.65). TRUE when all four windows exist; the
    // manager is enabled either way.
    BOOL Create(CSize size = CSize(0, 0), int minimumPercent = 0, int maximumPercent = 100, double factor1 = 0.0,
                double factor2 = 0.0);
    // Builds the shadow image in the colour (-1: the look's) and redraws the sides.
    void Repaint(COLORREF colour = static_cast<COLORREF>(-1));
    // Places the sides around the target, behind it; hides them while the
    // target is maximised, minimised or hidden.
    void UpdateShadows();
    void ShowOrHide(BOOL show);
    void Enable(BOOL on);
    // The shadow's thickness: the explicit size, else the target's frame border.
    CSize GetShadowSize() const;

    CWnd* GetTarget() const { return m_pTarget; }
    BOOL IsResizable() const { return m_bResizable; }
    BOOL IsEnabled() const { return m_bEnabled; }
    BYTE GetAlpha() const { return static_cast<BYTE>(m_nAlpha); }
    int GetMinimumPercent() const { return m_nMinimumPercent; }
    int GetMaximumPercent() const { return m_nMaximumPercent; }
    CKTShadowRenderer& Renderer() const { return *m_renderer; }
    // The colour of the last repaint as asked (-1: the look's).
    COLORREF GetRequestedColor() const { return m_clrRequested; }
    // The side window (0 left, 1 top, 2 right, 3 bottom) or null.
    CKTShadowSideWnd* GetSide(int side) const;

private:
    CWnd* m_pTarget;
    int m_nAlpha = 0;
    BOOL m_bResizable;
    std::unique_ptr<CKTShadowRenderer> m_renderer;
    BOOL m_bEnabled = FALSE;
    CSize m_explicitSize{0, 0};
    int m_nMinimumPercent = 0;
    int m_nMaximumPercent = 100;
    double m_dFactor1 = 2.0;
    double m_dFactor2 = 0.25;
    COLORREF m_clrRequested = static_cast<COLORREF>(-1);
    std::array<std::unique_ptr<CKTShadowSideWnd>, 4> m_sides;
};
