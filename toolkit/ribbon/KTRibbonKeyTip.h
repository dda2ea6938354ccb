// The small borderless window that shows one key tip (the access letters of
// a ribbon element, or of its menu part) while the ribbon bar is in key-tip
// mode. The bar owns the windows of the level it shows; a window never takes
// the activation or the focus, which stay with the ribbon. The text is read
// from the element each time the window is measured or painted.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTBaseRibbonElement;

class CKTRibbonKeyTip : public CWnd {
public:
    CKTRibbonKeyTip(CKTBaseRibbonElement* element, BOOL forMenu);
    ~CKTRibbonKeyTip() override;
    CKTRibbonKeyTip(const CKTRibbonKeyTip&) = delete;
    CKTRibbonKeyTip& operator=(const CKTRibbonKeyTip&) = delete;

    // Places the tip by its element (inside the work area of the nearest
    // monitor) and shows it without activation. Without relayout an existing
    // window is only shown again. FALSE without a host window, for an empty
    // key-tip rectangle or when the window cannot be made; an element
    // scrolled out of its popup hides the tip and answers TRUE.
    BOOL Show(BOOL relayout);
    // Hides the tip's window when it is shown (null: nothing).
    static void Hide(CKTRibbonKeyTip* tip);
    // The shadows of open popup menus under the tip are painted again.
    void RedrawPopupShadows();

    CKTBaseRibbonElement* GetElement() const { return m_pElement; }
    BOOL IsForMenu() const { return m_bForMenu; }
    // The key text the tip shows: the element's keys or menu keys.
    CString GetKeyText() const;
    // Where the window was made (screen); empty before.
    const CRect& GetRecordedRect() const { return m_rectScreen; }

    // Moves a screen rectangle into the work area (right and bottom edges first).
    static CRect FitIntoWorkArea(CRect rect, const CRect& work);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The owner window's font, else the regular font at the tip's DPI.
    CFont* ChooseFont();
    BOOL Create(const CRect& screen);

    CKTBaseRibbonElement* m_pElement;  // not owned
    BOOL m_bForMenu;
    CRect m_rectScreen;
};
