// What a popup menu tells the looks about the toolbar button it dropped
// from, so that its frame can open toward the button. The popup menu
// implements this beside its window class; a window without it is a menu
// that stands alone.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CWnd.h"

class CKTPopupMenuLookQueries {
public:
    virtual ~CKTPopupMenuLookQueries() = default;

    // The toolbar menu button the menu dropped from, in the menu's client
    // coordinates, and the side the menu opened on (1 below the button,
    // 2 above, 3 right, 4 left). FALSE when there is none to join: the menu
    // came from an item of another popup, the button declines, or a toolbar
    // is being customised.
    virtual BOOL GetJoinedButton(CRect& /*button*/, int& /*direction*/) const { return FALSE; }
    // For a menu opened from the "add or remove buttons" item of a
    // customisation popup, left to right: the screen rectangles of this
    // menu's window and of the popup's, and the rectangle of this menu's
    // first item as the item keeps it. FALSE for any other menu.
    virtual BOOL GetCustomizeParent(CRect& /*window*/, CRect& /*parentWindow*/, CRect& /*firstItem*/) const
    {
        return FALSE;
    }
    virtual BOOL IsTornOff() const { return FALSE; }
    // Opened by a toolbar's customise button.
    virtual BOOL IsOpenedByCustomizeButton() const { return FALSE; }
    // The button it dropped from is an item of a menu bar.
    virtual BOOL IsOpenedFromMenuBar() const { return FALSE; }

    static const CKTPopupMenuLookQueries* Of(CWnd* menu) { return dynamic_cast<const CKTPopupMenuLookQueries*>(menu); }
};
