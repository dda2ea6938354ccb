// CDockState: where a frame's bars are (visible, floating, orientation,
// position, docking history), saved to and loaded from the application's
// profile under a name: "<name>-Summary" holds the bar count and the
// screen size, "<name>-Bar<n>" one bar each. Positions saved on another
// screen size are scaled to this one.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"

struct CControlBarInfo {
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos{-1, -1};
    int m_nMRUWidth = 32767;
    BOOL m_bDocking = FALSE;
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos{-1, -1};
    CArray<UINT, UINT> m_arrBarID;  // a dock bar's bars, in order (0 separates rows)

    void SaveState(LPCSTR profileName, int index) const;
    BOOL LoadState(LPCSTR profileName, int index);
};

class CDockState : public CObject {
    DECLARE_SERIAL(CDockState)
public:
    CDockState() = default;
    ~CDockState() override;

    CArray<CControlBarInfo*, CControlBarInfo*> m_arrBarInfo;  // owned

    void SaveState(LPCSTR profileName) const;
    void LoadState(LPCSTR profileName);
    void Clear();
    CSize GetScreenSize() const { return m_sizeScreen; }
    void SetScreenSize(const CSize& size) { m_sizeScreen = size; }
    void Serialize(CArchive& archive) override;

private:
    void ScaleToScreen(const CSize& saved);
    CSize m_sizeScreen;
};
