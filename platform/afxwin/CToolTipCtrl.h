// The class library's tooltip: a CWnd over "tooltips_class32". A tool given
// without a rectangle and id is the window itself (TTF_IDISHWND); tools
// added here watch their window's mouse (TTF_SUBCLASS).
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    CToolTipCtrl() = default;

    virtual BOOL Create(CWnd* parent, DWORD style = 0);
    virtual BOOL CreateEx(CWnd* parent, DWORD style = 0, DWORD exStyle = 0);

    BOOL AddTool(CWnd* window, UINT textId, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    BOOL AddTool(CWnd* window, LPCSTR text = LPSTR_TEXTCALLBACKA, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* window, UINT_PTR toolId = 0);
    void GetText(CString& text, CWnd* window, UINT_PTR toolId = 0) const;
    BOOL GetToolInfo(TOOLINFOA& info, CWnd* window, UINT_PTR toolId = 0) const;
    void SetToolInfo(LPTOOLINFOA info);
    void SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect);
    int GetToolCount() const;
    BOOL HitTest(CWnd* window, CPoint point, LPTOOLINFOA info) const;
    void RelayEvent(LPMSG message);
    void UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR toolId = 0);
    void UpdateTipText(UINT textId, CWnd* window, UINT_PTR toolId = 0);
    void Activate(BOOL activate);
    void SetDelayTime(UINT delay);
    void SetDelayTime(DWORD which, int delay);
    int GetDelayTime(DWORD which) const;
    int SetMaxTipWidth(int width);
    int GetMaxTipWidth() const;
    void SetMargin(LPRECT rect);
    void GetMargin(LPRECT rect) const;
    void SetTipBkColor(COLORREF color);
    void SetTipTextColor(COLORREF color);
    COLORREF GetTipBkColor() const;
    COLORREF GetTipTextColor() const;
    BOOL SetTitle(UINT icon, LPCSTR title);
    BOOL GetCurrentTool(LPTOOLINFOA info) const;
    void Pop();
    void Update();

private:
    // The record naming a tool: the window itself when the id is 0.
    static TOOLINFOA ToolRecord(CWnd* window, UINT_PTR toolId);
};
