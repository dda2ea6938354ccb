// The common window base of the toolkit's bars, tab windows and controls:
// touch gestures through the gesture base, a per-window accessibility
// record with default answers to every accessibility query, the
// visual-manager mode and draw-on-glass switches that dialogs push down to
// their controls, a stored font, and notice of a right-to-left change.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTRegisteredMessage.h"

// Registered once per process: a dialog tells its controls to paint with
// the visual manager's colours (wParam) or on glass (wParam).
extern KTRegisteredMessage VIVI_ONSETCONTROLVMMODE;
extern KTRegisteredMessage VIVI_ONSETCONTROLAERO;

class CKTWnd : public CWnd, public CKTGestureBase {
    DECLARE_DYNCREATE(CKTWnd)
public:
    CKTWnd();
    ~CKTWnd() override = default;

    // Process-wide defaults: new windows paint with the visual manager's
    // colours; the system's press-and-hold gesture is switched off.
    static BOOL s_defaultVisualManagerMode;
    static BOOL s_disablePressAndHold;

    // Fills m_AccData for an element: a positive index, or a point packed
    // as x (low 16 bits) and y (high 16 bits) for hit-testing.
    virtual BOOL FillAccessibleData(LPARAM elementId) { return TRUE; }
    virtual BOOL CanAnswerGetObject(WPARAM objectId, DWORD flags) { return TRUE; }
    virtual void OnAccessibilityUpdate() {}
    virtual void OnRTLChanged(bool rightToLeft) {}

    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) override;
    HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accSelect(long flags, VARIANT child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT put_accName(VARIANT child, BSTR name) override;
    HRESULT put_accValue(VARIANT child, BSTR value) override;

    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    void SetVisualManagerStyle(BOOL on) { m_bVisualManagerStyle = on; }
    BOOL IsOnGlass() const { return m_bOnGlass; }
    HFONT GetStoredFont() const { return m_hFont; }

    CKTAccessibilityData m_AccData;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnStyleChanged(int styleType, LPSTYLESTRUCT style);
    LRESULT OnGetObjectMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVisualMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    LRESULT OnGestureMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabletQuerySystemGestureStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);

    BOOL m_bVisualManagerStyle;
    BOOL m_bOnGlass = FALSE;
    HFONT m_hFont = nullptr;
    BOOL m_bCreating = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    // The record for an element above 0, filled; null for other ids.
    CKTAccessibilityData* ElementData(const VARIANT& child);
    // The window's own text (when given) for child 0, else the element's.
    HRESULT AnswerText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field,
                       const CString* windowText);
};

// Copies the owner's visual-manager mode when the owner is a toolkit
// dialog, property page or dialog bar; any other owner changes nothing.
void TakeOwnerVisualStyle(CKTWnd* window, CWnd* owner);

// Makes a control in place of a dialog's control.
class CKTControlCreator {
public:
    virtual ~CKTControlCreator() = default;
    virtual CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID param) = 0;
};

// Creates a control through the creator at the rectangle of the parent's
// control oldId (newId 0: the same id); a tab stop goes right after the old
// control in z-order. The old control is destroyed when destroyOld is set,
// else hidden and disabled. The new control, or null when the parent, the
// old control or the new one is missing.
CWnd* SubstituteDlgControl(CWnd* parent, UINT oldId, UINT newId, DWORD style, BOOL destroyOld, LPVOID param,
                           CKTControlCreator& creator);
