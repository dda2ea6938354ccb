// What a look needs to know of a toolbar button to paint its state: its
// kind, style word and, for a menu button, its open popup. The toolbar
// library fills it from its buttons; looks never see the button classes.
#pragma once

#include "platform/afxgdi/Geometry.h"

class CWnd;

struct CKTLookButtonState {
    // An Outlook bar's buttons take their own text colours and a dark frame.
    enum Kind { kToolbarButton, kMenuItem, kToolbarMenuButton, kOutlookButton };
    // Style bits of the toolbar button word.
    static constexpr UINT kChecked = 0x10000, kPressed = 0x20000, kDisabled = 0x40000, kIndeterminate = 0x100000;
    static constexpr UINT kCheckedMenuItem = 0x800000;

    Kind kind = kToolbarButton;
    UINT style = 0;
    // toolbar customisation: on, this button selected for it, a drag under way
    BOOL customizing = FALSE, customizeSelected = FALSE, customizeDragging = FALSE;
    // the open popup of a menu button
    BOOL dropped = FALSE;
    BOOL popupVisible = FALSE;  // shown or being shown
    BOOL popupTornOff = FALSE;
    BOOL popupRightToLeft = FALSE;
    BOOL popupNoShadow = FALSE;
    BOOL menuShadows = TRUE;  // the popup menus' shadow switch
    int dropDirection = 0;    // 1 below, 2 above, 3 right, 4 left
    BOOL popupSystemCorners = FALSE;  // the system rounds the popup's corners
    BOOL popupAdjoinsTop = FALSE;     // the menu bar's popup lies against the button's top edge
    CSize popupSize;
    BOOL horizontalBar = TRUE;  // on a horizontal bar: gradients run top to bottom
    // A bar's customise button painted in the bar's non-client area: the bar,
    // what the button offers (its customise command, hidden buttons) and the
    // room the bar's background found between it and the window's edge.
    BOOL customizeInNonClient = FALSE;
    BOOL customizeCommand = FALSE, customizeHidden = FALSE;
    CWnd* bar = nullptr;
    CSize customizeExtra;
    // The button shows an image of its own; it is the customise menu's button.
    BOOL hasImage = FALSE;
    BOOL customizeMenuButton = FALSE;
    // The button at a toolbar's end that opens its customise menu.
    BOOL customizeButton = FALSE;
    // An explorer toolbar's navigation button, drawn with its strips (not glyphs).
    BOOL navigationButton = FALSE, glyphLook = FALSE;
    // The button draws itself (no frame of the look's); it is shown (read in customisation).
    BOOL ownDrawn = FALSE;
    BOOL visible = TRUE;
    // An Outlook button: the state its owner pane reports; it sits on a dialog.
    BOOL ownerPaneState = FALSE, inDialog = FALSE;

    bool IsChecked() const { return (style & kChecked) != 0; }
    bool IsDisabled() const { return (style & kDisabled) != 0; }
    bool IsDroppedMenuButton() const { return kind == kToolbarMenuButton && dropped && !popupTornOff; }
};

// A caption button of a docking pane or mini frame, as a look paints it.
struct CKTLookCaptionButtonState {
    CRect rect;
    BOOL pushed = FALSE, highlighted = FALSE, dropped = FALSE;
    COLORREF glyphColor = COLORREF(-1);  // the button's own, -1 for none
    int glyph = -1;                      // the button's own glyph for its state, -1 for none
    CWnd* owner = nullptr;               // the pane or floating frame whose caption holds it, null when not told
};
