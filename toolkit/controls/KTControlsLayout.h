// A control layout keeps the children of a resizable host (dialog, page,
// sheet) anchored while the host changes size or DPI: each anchored child
// may move and grow by a percentage of the host's size change. This is
// the abstract layout that a host holds; CKTStaticLayout is the one kind.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CWnd.h"

class CKTControlsLayout : public CObject {
    DECLARE_DYNAMIC(CKTControlsLayout)

public:
    ~CKTControlsLayout() override = default;

    // FALSE without a host window.
    virtual BOOL Create(CWnd* host) = 0;
    virtual BOOL BeginAddingItems() { return TRUE; }
    virtual void AdjustLayout() = 0;
    // The host's client rectangle, raised to the minimum size; empty without a host.
    virtual CRect GetHostRect() const;
    // The host's DPI, 0 without a window.
    virtual int GetHostDpi() const;
    // Pixels in and out.
    virtual CSize GetMinSize() const;
    virtual void SetMinSize(const CSize& size);
    virtual void OnDpiChanged(int dpi) {}
    // The DPI (0: the current one) over the creation DPI; 1 when either is 0.
    virtual double GetScale(int dpi = 0) const;

    CWnd* GetHost() const { return m_pHostWnd; }
    int GetCreationDpi() const { return m_nCreationDpi; }
    int GetCurrentDpi() const { return m_nCurrentDpi; }

protected:
    CKTControlsLayout() = default;

    CWnd* m_pHostWnd = nullptr;
    CSize m_sizeMin{0, 0};
    int m_nCreationDpi = 0;
    int m_nCurrentDpi = 0;
};
