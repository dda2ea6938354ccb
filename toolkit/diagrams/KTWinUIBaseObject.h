// The base of every item of a tile board (tiles, group captions, caption
// buttons): a name, visibility, the rectangle the layout gave it, a text
// colour (empty: the board's), tooltip and description texts, and the view
// window it opens when clicked (a run-time class, the container description
// a container control loads, and the caption shown while it is open).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGeometryTypes.h"

class CWnd;
class CKTGraphicsManager;
class CKTWinUITiles;

class CKTWinUIBaseObject : public CObject {
    DECLARE_DYNAMIC(CKTWinUIBaseObject)

public:
    static constexpr LONG kAccRolePushButton = 43;

    CKTWinUIBaseObject() = default;
    ~CKTWinUIBaseObject() override = default;
    CKTWinUIBaseObject(const CKTWinUIBaseObject&) = delete;
    CKTWinUIBaseObject& operator=(const CKTWinUIBaseObject&) = delete;

    // The first flag is "selected" for tiles and "pressed" for the others.
    virtual void OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL first, BOOL highlighted) = 0;
    virtual void OnChangeRect(const CKTRect&) {}
    // The view window, made hidden over the tiles area as a child of the
    // board's host; null without a view class or when it cannot be made.
    virtual CWnd* CreateView(CKTWinUITiles* board);
    virtual BOOL IsWide() const { return FALSE; }
    virtual BOOL IsLarge() const { return FALSE; }
    virtual CString GetAccName() const;
    virtual CString GetAccValue() const { return CString(); }
    virtual CString GetAccDescription() const { return CString(); }
    virtual LONG GetAccRole() const { return kAccRolePushButton; }
    virtual CString GetAccDefaultAction() const { return "Open"; }
    virtual LONG GetAccState() const;
    virtual void GetCustomProps(CString&) const {}
    virtual void SetCustomProps(const CString&) {}
    virtual void OnAfterLoad() {}

    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    void SetToolTip(const CString& text) { m_strToolTip = text; }
    const CString& GetToolTip() const { return m_strToolTip; }
    void SetDescription(const CString& text) { m_strDescription = text; }
    const CString& GetDescription() const { return m_strDescription; }
    // A null title is stored empty.
    void SetView(CRuntimeClass* viewClass, UINT descriptionId = 0, LPCSTR title = nullptr);
    CRuntimeClass* GetViewClass() const { return m_pRTIView; }
    UINT GetViewResID() const { return m_nViewResID; }
    const CString& GetViewTitle() const { return m_strViewTitle; }
    // Empties the rectangle and marks the owner's layout dirty.
    void SetVisible(BOOL visible);
    BOOL IsVisible() const { return m_bIsVisible; }
    const CKTRect& GetRect() const { return m_rect; }
    void SetTextColor(const CKTColor& color) { m_clrText = color; }
    const CKTColor& GetTextColor() const { return m_clrText; }
    CKTWinUITiles* GetOwner() const { return m_pOwner; }

protected:
    friend class CKTWinUITiles;

    // The item's own text colour, else the default.
    CKTColor TextColorOr(const CKTColor& fallback) const { return m_clrText.IsEmpty() ? fallback : m_clrText; }

    CKTWinUITiles* m_pOwner = nullptr;
    CString m_strName;
    BOOL m_bIsVisible = TRUE;
    CKTRect m_rect;
    CKTColor m_clrText;  // empty: the board's
    CString m_strToolTip;
    CString m_strDescription;
    CRuntimeClass* m_pRTIView = nullptr;
    UINT m_nViewResID = 0;
    CString m_strViewTitle;
};
