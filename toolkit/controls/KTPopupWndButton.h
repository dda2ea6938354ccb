// A caption button of a notification popup window (close, pin or options):
// a flat glyph button whose background and border the popup window paints
// in its custom colours, else the look; the look may leave its content out
// where its background already shows it.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTPopupButtonLookQueries.h"

class CKTPopupWindow;

class CKTPopupWndButton : public CKTButton, public CKTPopupButtonLookQueries {
    DECLARE_DYNCREATE(CKTPopupWndButton)

public:
    CKTPopupWndButton() = default;

    BOOL IsCaptionButton() const override { return m_bIsCaptionButton; }
    BOOL IsCloseButton() const override { return m_bIsCloseButton; }
    BOOL IsPinButton() const { return m_bIsPinButton; }
    // The popup window among the parent's parent and the parent.
    CKTPopupWindow* GetPopupWindow();

    void OnFillBackground(CDC* dc, const CRect& rect) override;
    void OnDrawBorder(CDC* dc, CRect& rect, UINT state) override;
    void DrawContent(CDC* dc, CRect rect, UINT state) override;

    BOOL m_bIsCaptionButton = FALSE;
    BOOL m_bIsCloseButton = FALSE;
    BOOL m_bIsPinButton = FALSE;

private:
    CKTPopupWindow* m_pPopup = nullptr;
};
