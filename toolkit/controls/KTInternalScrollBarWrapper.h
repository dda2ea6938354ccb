// Toolkit-drawn non-client scroll bars for an ordinary window (edit, list
// box, list and tree control, dialog, ...): the window keeps its own
// scroll information, styles and scrolling, while the wrapper reserves the
// bars' room in the non-client area, hit-tests, tracks and paints them with
// two scroll-bar engines, and repaints them when the scroll information
// changes. It acts only while the class enables it, the global mask of
// control kinds is not zero and the look draws scroll bars; otherwise
// every message passes untouched and the system draws its own bars.
// TKTInternalScrollBarWrapperWnd puts the wrapper under a window class:
// its window procedure offers every message to the wrapper first.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <type_traits>
#include <utility>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CListCtrl.h"
#include "platform/afxwin/CTreeCtrl.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTScrollBarImpl.h"

class CKTInternalScrollBarWrapper {
public:
    // Which bars RedrawScrollBars paints.
    enum Bars { kAllBars = -1, kHorzBar = 0, kVertBar = 1 };
    static constexpr int kAllScrollStyles = WS_VSCROLL | WS_HSCROLL;

    explicit CKTInternalScrollBarWrapper(CWnd* window);
    virtual ~CKTInternalScrollBarWrapper() = default;
    CKTInternalScrollBarWrapper(const CKTInternalScrollBarWrapper&) = delete;
    CKTInternalScrollBarWrapper& operator=(const CKTInternalScrollBarWrapper&) = delete;

    // ---- overridable behaviour, in slot order ----
    // The window procedure of the wrapped window's own class.
    virtual LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Whether the class wants toolkit-drawn non-client bars.
    virtual BOOL IsThemedScrollBarsEnabled() const { return TRUE; }
    virtual BOOL CanPaintNonClient() const { return TRUE; }
    // A thumb-track notification of a bar (0 horizontal, 1 vertical); TRUE when handled.
    virtual BOOL OnThumbTrack(int bar, int position) { return FALSE; }
    // Whether the message may change the window's scroll information.
    virtual BOOL MayChangeScrollInfo(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Paints the window's background under a collapsed compact bar; TRUE
    // when it did, with the thin thumb's colour in color (-1 for the look's).
    virtual BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& color)
    {
        return FALSE;
    }
    // Fills the corner between the two bars; FALSE leaves it to the dialog background.
    virtual BOOL FillSizeBox(CDC* dc, CRect rect) { return FALSE; }
    // A combo box's drop-down list answers its first-click flag: the first
    // press on its bars only sets the flag, and the bars take no capture
    // (the list holds it). Every other window answers none.
    virtual int* GetFirstClickFlag() { return nullptr; }

    // Offers a message to the wrapper; handled says whether it answered.
    LRESULT HandleScrollBarMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    // Lays the bars out and paints them: update region (window
    // coordinates) or none, which bars, a device context or none.
    void RedrawScrollBars(CRgn* update, int which, CDC* dc = nullptr);

    // Whether the wrapper draws the bars now (enabled, mask, look).
    BOOL IsDrawingScrollBars() const;
    BOOL HasVertScrollStyle() const { return (m_nScrollStyles & WS_VSCROLL) != 0; }
    BOOL HasHorzScrollStyle() const { return (m_nScrollStyles & WS_HSCROLL) != 0; }
    BOOL HasLeftScrollBar() const { return (m_nExStyles & WS_EX_LEFTSCROLLBAR) != 0; }
    CKTScrollBarImpl& VertBar() { return m_vertBar; }
    CKTScrollBarImpl& HorzBar() { return m_horzBar; }
    CRect SizeBox() const { return m_rectSizeBox; }

protected:
    // The style bits the class adds while the system's non-client
    // processing runs without the scroll styles.
    DWORD NoScrollBits() const;
    void ReadStyles();
    // The default processing with the scroll styles removed from the window.
    LRESULT DefaultWithoutScrollStyles(UINT message, WPARAM wParam, LPARAM lParam);
    // A screen point relative to the window (mirrored in a right-to-left window).
    CPoint WindowPoint(CPoint screen) const;
    int VertWidth() const;
    int HorzHeight() const;

    LRESULT OnLookChanged();
    BOOL RedirectClientPress(UINT& message, WPARAM& wParam, LPARAM& lParam);
    LRESULT OnScrollInfoMayChange(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    // HTVSCROLL or HTHSCROLL when the screen point lies in the room kept for
    // a bar beside the client rectangle (screen), else the answer given.
    LRESULT BarInKeptRoom(CPoint point, const CRect& client, LRESULT answer) const;
    BOOL OnNcMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void OnClientMouseMove(LPARAM lParam);
    BOOL OnRepeatTimer(WPARAM id);
    void OnPrint(WPARAM wParam, LPARAM lParam);
    BOOL IsMouseOverBars() const;

    // Paints one bar from its rectangle into dc.
    void PaintBar(CDC& dc, CKTScrollBarImpl& bar, const CPoint& origin);
    void PaintSizeBox(CDC& dc, const CPoint& origin);

    CWnd* m_pWnd;
    int m_nScrollStyles = 0;
    int m_nExStyles = 0;
    int m_bInNcProcessing = 0;
    CKTScrollBarImpl m_vertBar;
    CKTScrollBarImpl m_horzBar;
    CRect m_rectSizeBox;
    SCROLLINFO m_cache[2] = {};  // SB_HORZ, SB_VERT
};

// The list and tree controls' answers: keys change a double-buffered
// control's scroll information; a dragged thumb scrolls the list by items
// (or pixels) and sets the tree's position.
BOOL KTListMayChangeScrollInfo(CListCtrl& list, UINT message);
BOOL KTTreeMayChangeScrollInfo(CTreeCtrl& tree, UINT message);
void KTListThumbTrack(CListCtrl& list, int bar, int position);
void KTTreeThumbTrack(CTreeCtrl& tree, int bar, int position);

template <class TBase>
class TKTInternalScrollBarWrapperWnd : public TBase, public CKTInternalScrollBarWrapper {
public:
    TKTInternalScrollBarWrapperWnd() : CKTInternalScrollBarWrapper(this) {}
    // The window class's own constructor arguments (a dialog's template and parent).
    template <class First, class... Rest>
    explicit TKTInternalScrollBarWrapperWnd(First&& first, Rest&&... rest)
        : TBase(std::forward<First>(first), std::forward<Rest>(rest)...), CKTInternalScrollBarWrapper(this)
    {
    }

    LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return TBase::WindowProc(message, wParam, lParam);
    }
    BOOL MayChangeScrollInfo(UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        if (CKTInternalScrollBarWrapper::MayChangeScrollInfo(message, wParam, lParam)) return TRUE;
        auto* self = const_cast<TKTInternalScrollBarWrapperWnd*>(this);
        if constexpr (std::is_base_of_v<CListCtrl, TBase>) return KTListMayChangeScrollInfo(*self, message);
        if constexpr (std::is_base_of_v<CTreeCtrl, TBase>) return KTTreeMayChangeScrollInfo(*self, message);
        // A dialog's own painting and wheel scrolling move its bars.
        if constexpr (std::is_base_of_v<CDialog, TBase>) return message == WM_PAINT || message == WM_MOUSEWHEEL;
        return FALSE;
    }
    BOOL OnThumbTrack(int bar, int position) override
    {
        if constexpr (std::is_base_of_v<CListCtrl, TBase>) KTListThumbTrack(*this, bar, position);
        if constexpr (std::is_base_of_v<CTreeCtrl, TBase>) KTTreeThumbTrack(*this, bar, position);
        return FALSE;
    }

protected:
    void PreSubclassWindow() override
    {
        TBase::PreSubclassWindow();
        ReadStyles();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        BOOL handled = FALSE;
        const LRESULT result = HandleScrollBarMessage(message, wParam, lParam, handled);
        return handled ? result : TBase::WindowProc(message, wParam, lParam);
    }
};
