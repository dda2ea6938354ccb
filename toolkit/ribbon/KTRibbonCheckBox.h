// A ribbon button drawn as a check box (or as a switch) with its label beside
// it; its checked field holds 0, 1 or 2 (indeterminate).
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonCheckBox : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonCheckBox)
public:
    enum CheckStyle { kCheckBox = 0, kSwitch = 1 };

    CKTRibbonCheckBox() = default;
    // The application passes (id, text, 0, 1, 1, 0).
    CKTRibbonCheckBox(UINT id, LPCSTR text, int style = kCheckBox, BOOL boxOnLeft = TRUE, int simplifiedStyle = 1,
                      BOOL hiddenInNormalMode = FALSE);

    void SetCheckStyle(int style) { m_nCheckStyle = style; }
    int GetCheckStyle() const { return m_nCheckStyle; }
    void SetBoxOnLeft(BOOL onLeft) { m_bBoxOnLeft = onLeft; }
    BOOL IsBoxOnLeft() const { return m_bBoxOnLeft; }
    // The look's state for the check-box mark: 2 indeterminate, 1 checked or pushed, else 0.
    int GetCheckState() const;
    // The box's size at the host's DPI (a quarter larger in the simplified ribbon).
    CSize GetBoxSize() const;
    // The box inside the element's rectangle.
    CRect GetBoxRect() const;

    virtual void DrawCheckMark(CDC* dc, CRect rect);
    virtual void DrawMenuCheckMark(CDC* dc, CRect rect);

    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    CSize GetRegularSize(CDC* dc) override { return GetIntermediateSize(dc); }
    CSize GetCompactSize(CDC* dc) override { return GetIntermediateSize(dc); }
    CSize GetIntermediateSize(CDC* dc) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect) override;
    void OnDraw(CDC* dc) override;
    BOOL IsNotOnQAT() const override { return FALSE; }
    BOOL ShowsListMark() const override { return FALSE; }
    BOOL IsImageStatic() const override { return FALSE; }

protected:
    BOOL IsHot() const { return (m_bIsHighlighted || m_bIsFocused) && !m_bIsDisabled; }

    int m_nCheckStyle = kCheckBox;
    BOOL m_bBoxOnLeft = TRUE;
};
