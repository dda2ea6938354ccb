// The central group of smart docking: five markers (left, right, top,
// bottom, centre) on a diamond in one topmost window centred over the pane
// under the cursor. The centre marker (docking as a tab) can be switched off.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTSmartDockingMarker.h"

class CKTSDCentralGroup;

// A marker of the group: no window of its own; the group's window draws it
// at its offset and hit-tests it there.
class CKTSDCentralGroupMarker : public CKTSmartDockingMarker {
public:
    BOOL Create(int type, CWnd* dockSite) override;
    void Destroy() override {}
    void Show(BOOL) override {}
    void AdjustPos(const CRect&) override {}
    void Highlight(BOOL on) override;
    BOOL IsPtIn(CPoint screen) const override;

    BOOL CreateInGroup(int type, CKTSDCentralGroup* group, HWND dpiWindow);
    void Draw(HDC dc) const;
    // The marker's rectangle in the group window's client coordinates.
    CRect GetRect() const { return CRect(CPoint(m_x, m_y), GetSize()); }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL on) { m_bEnabled = on; }

private:
    CKTSDCentralGroup* m_pGroup = nullptr;
    int m_x = 0;
    int m_y = 0;
    BOOL m_bEnabled = TRUE;
};

class CKTCentralGroupWnd : public CWnd {
public:
    explicit CKTCentralGroupWnd(CKTSDCentralGroup& group) : m_group(group) {}

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnClose() {}
    DECLARE_MESSAGE_MAP()

private:
    CKTSDCentralGroup& m_group;
};

class CKTSDCentralGroup {
public:
    static constexpr int kGroupSize = 88;  // the markers' area at 96 DPI
    static constexpr int kMargin = 9;      // inset of the diamond

    CKTSDCentralGroup();
    virtual ~CKTSDCentralGroup();
    CKTSDCentralGroup(const CKTSDCentralGroup&) = delete;
    CKTSDCentralGroup& operator=(const CKTSDCentralGroup&) = delete;

    virtual BOOL Create(CWnd* dockSite);
    virtual void Destroy();
    virtual void Show(BOOL show);
    // Centres the window on a screen rectangle; middle 1 switches the centre
    // marker on, 0 off, -1 leaves it. True when the window moved.
    virtual BOOL AdjustPos(const CRect& paneScreen, int middle);
    // The marker of a type 4 to 8, else null.
    virtual CKTSDCentralGroupMarker* GetMarker(int type);
    void EnableMarker(int type, BOOL enable, BOOL redraw);

    BOOL IsCentreOn() const { return m_bCentreOn; }
    HWND GetWindowHandle() const { return m_wnd.GetSafeHwnd(); }
    void Redraw();
    void Paint(HDC dc, const CRect& client) const;

private:
    CKTCentralGroupWnd m_wnd;
    CKTSDCentralGroupMarker m_markers[5];
    CRect m_diamondBox;
    BOOL m_bCreated = FALSE;
    BOOL m_bCentreOn = TRUE;
};
