// The button that stands for one auto-hidden pane on a strip bar: not a
// window, it measures and draws itself in its strip bar and passes show
// and restore requests on to its pane (which it does not own).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CDC;
class CKTAutoHideToolBar;
class CKTDockingControlBar;

class CKTAutoHideButton : public CObject {
    DECLARE_DYNCREATE(CKTAutoHideButton)
public:
    CKTAutoHideButton();
    ~CKTAutoHideButton() override;
    CKTAutoHideButton(const CKTAutoHideButton&) = delete;
    CKTAutoHideButton& operator=(const CKTAutoHideButton&) = delete;

    virtual BOOL Create(CKTAutoHideToolBar* bar, CKTDockingControlBar* pane, DWORD alignment);
    virtual void ShowButton(BOOL show) { m_bVisible = show; }
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual void HighlightButton(BOOL highlight) { m_bHighlighted = highlight; }
    virtual BOOL IsHighlighted() const { return m_bHighlighted; }
    virtual void OnDraw(CDC* dc);
    virtual void OnFillBackground(CDC* dc, CRect rect);
    virtual void OnDrawBorder(CDC* dc, CRect rect, CRect border);
    virtual void UnSetAutoHideMode(CKTDockingControlBar* target);
    // The label's extent (margins added; across and along exchanged on a
    // vertical strip; nothing along the strip on an inactive strip that
    // shows icons only).
    virtual CSize GetTextSize() const;

    // The size of the button; unless ignoreRow, at least as thick as the
    // thickest strip bar of its row.
    CSize GetSize(BOOL ignoreRow = FALSE) const;
    // Slides the pane out (or in) and makes the strip bar the active one of its group.
    void ShowAttachedWindow(BOOL show);
    BOOL IsHorizontal() const { return (m_dwAlignment & 0xA000) != 0; }
    BOOL IsTop() const { return m_bTop; }
    void SetTop(BOOL top) { m_bTop = top; }
    // In the strip bar's client coordinates.
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    DWORD GetAlignment() const { return m_dwAlignment; }
    CKTDockingControlBar* GetAutoHideWindow() const { return m_pPane; }
    CKTAutoHideToolBar* GetParentToolBar() const { return m_pParentBar; }
    // The pane is gone: the button stands for nothing any more.
    void ForgetPane() { m_pPane = nullptr; }

    // Overlapped buttons (wider gaps, a default image where the pane has no
    // icon): the look draws a group's buttons overlapping, or icons only
    // when inactive is on.
    static BOOL IsOverlappedStyle();

    static int BorderSize;
    static int MarginSize;
    static int TextMargin;
    static int OverlappedTextMargin;
    static int IconOnlyWhenInactive;

protected:
    // The pane's small icon (null when none) and the size it is drawn at.
    HICON PaneIcon() const;
    CSize IconSize(HICON icon) const;
    // The pane's caption, in capitals where the look shows labels so.
    CString Label() const;
    // The look's extra thickness at the pane's DPI.
    int ExtraSize() const;
    // Border widths (left, top, right, bottom): none on the side toward the frame edge.
    CRect BorderWidths() const;
    void DrawIcon(CDC* dc, CRect& content, int gap) const;
    void DrawLabel(CDC* dc, const CRect& content, int gap) const;

    CRect m_rect;
    BOOL m_bTop = FALSE;
    DWORD m_dwAlignment = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bHighlighted = FALSE;
    CKTAutoHideToolBar* m_pParentBar = nullptr;
    CKTDockingControlBar* m_pPane = nullptr;
};
