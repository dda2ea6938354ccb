// A toolbar of related commands that a drop-down button offers: normally
// hidden, it shows through a copy inside the drop-down frame. The copy
// lists the source's own buttons (not owned), draws with the source's
// images and sizes, and follows the mouse like a menu: the button under the
// mouse looks pressed, a release over it chooses it, a release outside
// closes the frame.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CKTDropDownFrame;

class CKTDropDownToolBar : public CKTToolBar {
    DECLARE_SERIAL(CKTDropDownToolBar)
public:
    CKTDropDownToolBar() = default;
    ~CKTDropDownToolBar() override;

    // Buttons and images always load as a locked bar (its own image sizes).
    BOOL LoadFromResourceWithParams(UINT resourceId, const CKTToolBarParams& params, BOOL locked = FALSE) override;
    BOOL LoadImagesWithParams(const CKTToolBarParams& params, BOOL locked = FALSE) override;
    // Any frame showing the bar closes before a button goes.
    BOOL RemoveButtonAt(int index) override;
    void RemoveAllButtons() override;

    // ---- the copy inside a drop-down frame ----
    // Lists the source's buttons and takes its owner and routing option.
    void ShowButtonsOf(CKTDropDownToolBar& source, CKTDropDownFrame& frame);
    // Empties the list without deleting (the buttons are the source's).
    void ReleaseSourceButtons();
    CKTDropDownToolBar* Source() const { return m_pSource; }
    CSize CurrentButtonSize(BOOL large = TRUE) const override;
    CSize CurrentImageSize() const override;
    CKTToolBarImages* OverrideButtonImages(const CKTToolbarButton& button, CKTToolBarImages* chosen) override;
    BOOL AllowAltCustomization() const override { return FALSE; }
    BOOL IsListedForCustomization() const override { return FALSE; }
    // The chosen button becomes the parent button's command, which goes to
    // the owner; the frame then closes.
    BOOL HandleButtonClick(CKTToolbarButton& button) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TrackHotLikeMenu(CPoint point);
    void ReleaseOverCopy(CPoint point, WPARAM flags);

    CKTDropDownToolBar* m_pSource = nullptr;  // not owned; set on a copy only
    CKTDropDownFrame* m_pFrame = nullptr;     // the frame a copy lives in
    CPoint m_lastMove{-1, -1};
    BOOL m_bLeaveRequested = FALSE;
};
