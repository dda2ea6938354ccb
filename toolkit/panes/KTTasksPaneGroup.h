// The tasks pane's groups and tasks as the looks see them: the fields the
// looks paint from, and what the pane itself tells them (offsets, fonts,
// focus, text layout). They hold only what the looks read, inline, so the
// looks (a lower library) include them without linking the pane's library;
// each grows with the pane and keeps these members.
#pragma once

#include <memory>
#include <vector>

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTAccessibility.h"

// What a tasks pane (or a toolbox, whose captions are buttons) tells the
// looks. The pane implements it beside its window class; -1 values stand
// for the look's own metrics.
class CKTTasksPaneLookQueries {
public:
    virtual ~CKTTasksPaneLookQueries() = default;

    virtual int GetGroupCaptionHeight() const { return -1; }
    virtual int GetGroupCaptionHorzOffset() const { return -1; }
    virtual int GetGroupCaptionVertOffset() const { return -1; }
    // Gap between a task's image and its text.
    virtual int GetTasksIconHorzOffset() const { return -1; }
    // Null: the toolkit's fonts of the pane's window.
    virtual CFont* GetBoldFont() const { return nullptr; }
    virtual CFont* GetTaskFont() const { return nullptr; }
    virtual CFont* GetHotTaskFont() const { return nullptr; }
    virtual BOOL HasFocus() const { return FALSE; }
    // Task images sit at the top of a task instead of its middle.
    virtual BOOL AreImagesAlignedTop() const { return FALSE; }
    // Word-wrapped texts (else one line each): tasks with a command, labels.
    virtual BOOL IsWrapTasks() const { return TRUE; }
    virtual BOOL IsWrapLabels() const { return TRUE; }
    // The captions are buttons (the toolbox kind of pane).
    virtual BOOL IsToolBox() const { return FALSE; }

    static CKTTasksPaneLookQueries* Of(CWnd* pane) { return dynamic_cast<CKTTasksPaneLookQueries*>(pane); }
};

class CKTTasksPaneTask;

// One page of a tasks pane: its name and the pane it belongs to. To
// accessibility clients a page tab, shown while it is the active page.
class CKTTasksPanePage : public CKTBaseAccessibleObject {
public:
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;

    CString m_strName;
    CWnd* m_pPane = nullptr;
};

// To accessibility clients a group is its caption over its task area.
class CKTTasksPaneGroup : public CKTBaseAccessibleObject {
public:
    CKTTasksPaneGroup() = default;
    // The fields and tasks move to a new accessible object; the tasks follow.
    CKTTasksPaneGroup(CKTTasksPaneGroup&& other) noexcept;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;

    CString m_strName;      // the caption text
    CRect m_rect;           // the caption
    CRect m_rectGroup;      // the whole group below the caption (its task area)
    BOOL m_bIsSpecial = FALSE;
    BOOL m_bIsCollapsed = FALSE;
    HICON m_hIcon = nullptr;
    CSize m_sizeIcon;
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrTextHot = COLORREF(-1);
    CWnd* m_pPane = nullptr;  // the pane (or toolbox) that shows the group
    CKTTasksPanePage* m_pPage = nullptr;
    BOOL m_bIsBottom = FALSE;  // sits at the bottom of the tasks area while nothing scrolls
    BOOL m_bIsShown = TRUE;
    std::vector<std::unique_ptr<CKTTasksPaneTask>> m_lstTasks;
};

class CKTTasksPaneTask {
public:
    CString m_strName;
    CRect m_rect;
    int m_nIcon = -1;
    UINT m_uiCommandID = 0;  // 0: a label
    BOOL m_bEnabled = TRUE;
    BOOL m_bIsBold = FALSE;
    BOOL m_bIsSeparator = FALSE;
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrTextHot = COLORREF(-1);
    CKTTasksPaneGroup* m_pGroup = nullptr;
    DWORD_PTR m_dwUserData = 0;
    HWND m_hwndTask = nullptr;  // a hosted child window
    BOOL m_bVisible = TRUE;
    int m_nWindowHeight = 0;
    int m_nWindowWidth = 0;
    int m_nWindowAlign = 0;  // 0 stretched, 1 left, 2 right, 3 centred
};
