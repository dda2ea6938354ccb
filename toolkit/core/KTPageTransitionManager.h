// Animated change between the pages of a multi-page window: the pages are
// printed into snapshots once, the real pages are hidden, and while the
// animated value runs the host repaints its page area from the snapshots
// (sliding them, cross-fading, zooming the new page, or sliding and fading a
// single page). A mix-in base of property sheets and backstage panels; the
// host sets the protected options and calls PaintFrame from its paint
// handler while a transition runs.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/Geometry.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTPageTransitionManager : public CKTAnimationManager {
public:
    enum Effect {
        kNone = 0,
        kSlide = 1,           // through all listed pages
        kSlideFirstLast = 2,  // from the first to the last page only
        kZoom = 3,
        kFade = 4,
        kSlideVertical = 5,
        kSlideVerticalFirstLast = 6,
        kSlideAndFade = 7,    // the single new page
    };

    CKTPageTransitionManager() = default;
    ~CKTPageTransitionManager() override;

    // Snapshots the pages (a null entry refuses the start) and starts the
    // transition; margins are cut from the snapshot size, a non-zero override
    // width or height replaces the first page's.
    BOOL StartTransition(HWND host, const std::vector<HWND>& pages, BOOL reverse, const CSize& margins,
                         const CSize& sizeOverride);
    // Lists new then old page when reverse is set, else old then new.
    BOOL StartForWindowPair(HWND host, HWND oldPage, HWND newPage, BOOL reverse, const CSize& margins,
                            const CSize& sizeOverride);
    BOOL StartTransitionAnimation(BOOL reverse);
    // Draws the current frame; clientFlag: the DC is a buffer of the page's
    // size, so the page sits at (0, 0).
    void PaintFrame(CDC& dc, BOOL clientFlag);
    void StopTransition(BOOL notify);
    // The effect when automatic; manual paging reads as a slide.
    virtual int GetPageTransitionEffect() const;

    BOOL IsTransitionRunning() const { return !m_pageRect.IsRectEmpty(); }
    int GetValue() const { return m_value; }
    int GetRange() const { return m_range; }
    const CRect& GetPageRect() const { return m_pageRect; }
    const CKTToolBarImages& GetSnapshots() const { return m_snapshots; }

protected:
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    void OnAnimationStep() override {}
    virtual void OnPageTransitionFinished() {}

    int m_effect = kNone;
    int m_duration = 300;  // milliseconds
    int m_animationKind = 0;
    double m_animationParameters[4] = {0.3, 0.7, 0, 0};  // acceleration, deceleration, two more
    CKTToolBarImages m_snapshots;                         // one image per snapshotted page
    CRect m_pageRect;                                     // host client coordinates
    int m_value = 0;
    int m_range = 0;  // absolute distance the value travels
    int m_oldImage = 0;
    int m_newImage = 0;
    HWND m_host = nullptr;
    COLORREF m_background = static_cast<COLORREF>(-1);  // -1: snapshots keep what the page prints
    BOOL m_firstShowMode = FALSE;                       // one page shown without an outgoing page
    BOOL m_animateFirstPage = FALSE;                    // allows first-show mode
    BOOL m_automatic = TRUE;                            // 0: the host drives the value (touch paging)

private:
    BOOL CheckStart(const std::vector<HWND>& pages);
    BOOL TakeSnapshots(const std::vector<HWND>& pages, BOOL reverse, BOOL rightToLeft, HBITMAP section);
    void PaintSlides(CDC& dc, const CRect& page, int effect);
};
