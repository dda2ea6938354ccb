// CKTGridRowHold: the grid's rows held for the scope's life. A row freed
// meanwhile (the owner answering a notice by removing it) is deleted when
// the outermost hold ends, so code that still holds the row reads it whole.
// The grid object is held too (CWndInUse): deleted by its owner meanwhile,
// it goes when the hold ends, after its rows are let go. A grid without a
// window is not held: GridAlive tells the code it went.
#pragma once

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/grid/KTGridCtrl.h"

class CKTGridRowHold {
public:
    explicit CKTGridRowHold(CKTGridCtrl& grid) : m_grid(grid), m_alive(&grid) { grid.HoldRows(); }
    ~CKTGridRowHold()
    {
        if (m_alive.IsObjectAlive()) m_grid.ReleaseRows();
    }  // then m_inUse ends: a grid its owner deleted goes now
    CKTGridRowHold(const CKTGridRowHold&) = delete;
    CKTGridRowHold& operator=(const CKTGridRowHold&) = delete;

    // False once the grid object was deleted under the hold.
    bool GridAlive() const { return m_alive.IsObjectAlive(); }

private:
    CKTGridCtrl& m_grid;
    const CWeakWnd m_alive;
    const CWndInUse m_inUse{&m_grid};
};
