// A visual object that places a real child window in a visual container:
// the window is made in the container's host window the first time it is
// asked for, kept over the object's rectangle as the container scrolls,
// scales and lays out, and shown only in run mode; in edit mode a WM_PRINT
// picture of it is drawn in its place. The generic host makes a window of
// any class through its container (OnCreateHostedWindow) and keeps five
// colours and their themes without painting with them.
//
// Fonts and pictures are caches, dropped on DPI, text-format and colour
// changes; a new font reaches the window before the old one is deleted.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTWndHostColors.h"
#include "toolkit/visualctrl/KTHostColorThemes.h"

class CKTWndHostVisualObject : public CKTBaseVisualObject {
    DECLARE_DYNAMIC(CKTWndHostVisualObject)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    explicit CKTWndHostVisualObject(CKTVisualContainer* container = nullptr, CRuntimeClass* windowClass = nullptr);
    ~CKTWndHostVisualObject() override;

    // ---- the base object's operations ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void SetScrollOffset(const CKTPoint& offset) override;
    void OnChangeVisualManager() override;
    void OnDpiChanged(UINT dpi) override;
    void OnRectChanged(const CKTRect& old, BOOL redraw) override;
    void OnAddedToContainer(CKTVisualContainer* container) override;
    CWnd* GetHostedWindow() const override;

    // ---- overridable, in slot order ----
    virtual CWnd* CreateWnd(const CRect& rect, UINT id, CWnd* parent);
    virtual void AdjustWndRect();

    // The window, made when the owner window has a handle and it has none.
    CWnd* GetWnd();
    void SetTextFormat(const CKTTextFormat& format, BOOL redraw = FALSE);
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    void SetColors(const CKTWndHostColors& colors);
    const CKTWndHostColors& GetColors() const { return m_colors; }
    HFONT GetFontHandle() const { return static_cast<HFONT>(m_font.GetSafeHandle()); }
    const CKTImage& GetSnapshot() const { return m_snapshot; }

protected:
    // Stores the colours of theme n; the kinds apply them to their window.
    virtual void ApplyThemeColors(int index) { SetColors(m_themes.Get(index)); }
    virtual void StoreCurrentColors(int index) { m_themes.Store(index, m_colors); }
    virtual int AddThemeCopy(int base) { return m_themes.Add(base, m_colors); }
    virtual bool RemoveTheme(int index) { return m_themes.Remove(index, m_nColorTheme); }
    virtual void ResizeThemes(int count) { m_themes.SetCount(count, m_colors); }
    virtual int GetThemeCount() const { return m_themes.GetCount(); }

    // A window object of the host's window class when that is a T (whose
    // run-time class is `kind`), a plain T without a class; null for a class
    // of another kind.
    template <typename T>
    T* NewWindowOfClass(CRuntimeClass* kind) const
    {
        if (m_pWndClass == nullptr) return new T;
        if (!m_pWndClass->IsDerivedFrom(kind)) return nullptr;
        return dynamic_cast<T*>(m_pWndClass->CreateObject());
    }
    // Moves the window to the rectangle (integer, scroll offset taken off).
    void PlaceWindow(CRect rect);
    // The window's font from the text format (or the toolkit's regular
    // font): the new one is sent before the old one goes.
    void MakeFont();
    void DropFont();
    void TakeSnapshot();
    CWnd* OwnerWindow() const;

    CKTImage m_snapshot;
    CKTTextFormat m_textFormat;
    CWnd* m_pWnd = nullptr;
    CFont m_font;
    CFont m_oldFont;  // the font the window held until the new one reached it
    CRuntimeClass* m_pWndClass = nullptr;
    CKTWndHostColors m_colors;
    KTHostColorThemes<CKTWndHostColors> m_themes;
};
