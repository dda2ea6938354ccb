// One row of a dock bar: the bars sit one after another along the row and
// share its thickness band. The row keeps them inside its length, pushes
// neighbours aside, lets displaced bars spring back towards their preferred
// places, shrinks bars (down to their minimum) when the row is too short and
// stretches them back (up to their docked rect records) when it grows.
// Coordinates are the dock bar's client coordinates unless said otherwise.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

class CKTBaseControlBar;
class CKTControlBar;
class CKTDockBar;

class CKTDockBarRow : public CObject {
public:
    CKTDockBarRow(CKTDockBar* dockBar, int offset, int thickness);
    ~CKTDockBarRow() override = default;
    CKTDockBarRow(const CKTDockBarRow&) = delete;
    CKTDockBarRow& operator=(const CKTDockBarRow&) = delete;

    virtual BOOL Create() { return TRUE; }
    virtual int GetVisibleBarCount() const;
    // The row rectangle shortened along the row by every visible bar's extent.
    virtual void GetAvailableRect(CRect& rect) const;
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual void AddControlBar(CKTControlBar* bar, int method, LPCRECT rect, BOOL atEnd);
    virtual void AddControlBarFromRow(CKTControlBar* bar, int method);
    virtual void RemoveControlBar(CKTControlBar* bar);
    virtual int Resize(int delta);
    virtual void Move(int delta);
    virtual void AdjustLayout(CKTControlBar* bar);
    virtual void RepositionBars(int lengthChange);
    virtual BOOL IsEmpty() const { return m_bars.empty(); }
    virtual void UpdateVisibility(BOOL delay);
    virtual void ShowDockBarRow(BOOL show, BOOL delay);
    virtual BOOL ReplaceControlBar(CKTControlBar* oldBar, CKTControlBar* newBar);
    virtual BOOL ShowControlBar(CKTControlBar* bar, BOOL show, BOOL delay);
    virtual void OnResizeBar(CKTBaseControlBar*) {}
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual int GetAvailableLength(BOOL useVirtualRects) const;
    virtual BOOL IsExclusiveRow() const;
    virtual void InsertBar(CKTControlBar* bar);

    // The row rectangle in screen coordinates.
    void GetWindowRect(CRect& rect) const;
    // The row's length and band in the dock bar's client coordinates, the
    // band starting at 0 across the row.
    void GetRowBand(CRect& rect) const;
    int GetMaxBarThickness(BOOL visibleOnly) const;
    CKTControlBar* GetFirstVisibleBar(BOOL first) const;
    // Along-the-row move of a bar; spring-back, push and swap of the others.
    void MoveControlBar(CKTControlBar* bar, int offset, BOOL swap);
    void UpdateVirtualRects(BOOL restore, CKTControlBar* except);
    void FixupVirtualRects();
    void StretchBars();
    BOOL HoldsBar(const CKTControlBar* bar) const;
    // Drops a bar from the list without any layout.
    void ForgetBar(const CKTBaseControlBar* bar);

    CKTDockBar* GetDockBar() const { return m_pParentDockBar; }
    int GetThickness() const { return m_nThickness; }
    int GetOffset() const { return m_nOffset; }
    BOOL IsHorizontal() const;
    const std::vector<CKTControlBar*>& Bars() const { return m_bars; }
    void SetCountHidden(BOOL count) { m_bCountHidden = count; }
    void SetExtraThickness(int extra) { m_nExtraThickness = extra; }

private:
    bool Counts(const CKTControlBar* bar) const;
    // Visible (or counted) bars in order.
    std::vector<CKTControlBar*> Counted() const;
    CRect BarRect(const CKTControlBar* bar) const;
    int Start(const CRect& rect) const;
    int End(const CRect& rect) const;
    int Extent(const CRect& rect) const { return End(rect) - Start(rect); }
    int RowLength() const;
    void PlaceAlong(CKTControlBar* bar, int start);
    void ShiftBar(CKTControlBar* bar, int amount, BOOL forward);
    // Shifts the bar at index, and as far as the gaps do not absorb it the
    // bars after it in that direction.
    void ShiftBarsFrom(const std::vector<CKTControlBar*>& bars, size_t index, int amount, BOOL forward);
    void ResolveOverlaps(const std::vector<CKTControlBar*>& bars, size_t from, BOOL forward);
    void SpringBack(const std::vector<CKTControlBar*>& bars, size_t from, int distance, BOOL forward);

    BOOL m_bCountHidden = FALSE;
    BOOL m_bVisible = TRUE;
    int m_nThickness;
    int m_nOffset;
    std::vector<CKTControlBar*> m_bars;  // not owned, in their order along the row
    DWORD m_dwAlignment;
    CKTDockBar* m_pParentDockBar;
    int m_nExtraThickness = 0;
    int m_nFarSide = 0;
};
