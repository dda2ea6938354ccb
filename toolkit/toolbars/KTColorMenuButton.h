// The toolbar menu button whose drop-down is a colour bar. Declared here
// with what the colour bar needs of it today: it takes the colour chosen in
// its popup, may open the colour dialog and draw the colour boxes for the
// bar, and keeps, per command, the colour last chosen (which a bar without
// an owner also records). The button's own popup, painting, copies and
// archive grow on this declaration.
// Thread contract: user-interface thread only.
#pragma once

#include <map>

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTColorMenuButton : public CKTToolbarMenuButton {
    DECLARE_DYNAMIC(CKTColorMenuButton)
public:
    CKTColorMenuButton() = default;
    CKTColorMenuButton(UINT command, int image, LPCSTR text = nullptr)
        : CKTToolbarMenuButton(command, nullptr, image, text) {}

    // Keeps the colour (-1: the automatic colour), records it for the
    // button's command and redraws the button.
    virtual void SetColor(COLORREF color, BOOL notifyOthers = TRUE);
    COLORREF GetColor() const { return m_Color; }
    // The colour dialog for the bar: TRUE with the colour chosen. The
    // system's dialog until the toolkit's colour dialog comes.
    virtual BOOL OpenColorDialog(COLORREF initial, COLORREF& chosen);
    // May draw a box of the bar itself: FALSE leaves it to the bar.
    virtual BOOL DrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/, BOOL /*automatic*/,
                              BOOL /*enabled*/, BOOL /*pressed*/)
    {
        return FALSE;
    }

    // The colour last given for a command (-1 when none).
    static COLORREF GetColorByCmdID(UINT command);
    static void SetColorByCmdID(UINT command, COLORREF color) { ColorsByCommand()[command] = color; }
    static void ForgetColors() { ColorsByCommand().clear(); }

protected:
    static std::map<UINT, COLORREF>& ColorsByCommand();

    COLORREF m_Color = COLORREF(-1);
};
