// The skinned look's HEADER, POPUP, SLIDER and CALCULATOR sections: header
// control colours, the popup window's gradient, slider thumbs and the
// calculator's key skin and texts.
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

BOOL CKTVisualManager2007::ReadHeaderSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    const struct {
        LPCSTR tag;
        COLORREF& target;
    } kColors[] = {{"NormalStart", m_clrHeaderNormalStart},
                   {"NormalFinish", m_clrHeaderNormalFinish},
                   {"NormalBorder", m_clrHeaderNormalBorder},
                   {"TextNormal", m_clrHeaderTextNormal},
                   {"HighlightedStart", m_clrHeaderHighlightedStart},
                   {"HighlightedFinish", m_clrHeaderHighlightedFinish},
                   {"HighlightedBorder", m_clrHeaderHighlightedBorder},
                   {"TextHighlighted", m_clrHeaderTextHighlighted},
                   {"PressedStart", m_clrHeaderPressedStart},
                   {"PressedFinish", m_clrHeaderPressedFinish},
                   {"PressedBorder", m_clrHeaderPressedBorder},
                   {"TextPressed", m_clrHeaderTextPressed}};
    for (const auto& color : kColors) tags.ReadColor(color.tag, color.target);
    return TRUE;
}

void CKTVisualManager2007::SetPopupDefaults()
{
    m_clrPopupGradientLight = m_clrBarGradientLight;
    m_clrPopupGradientDark = m_clrBarGradientDark;
}

BOOL CKTVisualManager2007::ReadPopupSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadColor("GradientFillLight", m_clrPopupGradientLight);
    tags.ReadColor("GradientFillDark", m_clrPopupGradientDark);
    return TRUE;
}

BOOL CKTVisualManager2007::ReadSliderSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    static constexpr LPCSTR kThumbs[6] = {"B", "H", "T", "R", "V", "L"};
    for (int index = 0; index < 6; ++index) {
        const CString tag = CString("THUMB_") + kThumbs[index];
        tags.ReadControlRenderer(tag, m_ctrlSliderThumb[index], MakeStyleResourceName("SLIDER_" + tag));
    }
    return TRUE;
}

// The calculator's key texts start from the ribbon panel text, when the
// style gave one.
// After SLIDER: the calculator's key texts and the pane caption buttons'
// resting face and frame.
void CKTVisualManager2007::SetCalculatorDefaults()
{
    m_clrCaptionButtonFace = globalData.clrInactiveCaption;
    m_clrCaptionButtonFrame = m_clrToolbarBottomLine;
    if (m_clrRibbonPanelText == kNoColor || m_clrRibbonPanelText == kDefaultColor) return;
    m_clrCalculatorTextNumber = m_clrCalculatorTextExtended = m_clrCalculatorTextUser = m_clrRibbonPanelText;
}

BOOL CKTVisualManager2007::ReadCalculatorSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("BUTTON", m_ctrlCalculatorBtn, MakeStyleResourceName("CALC_BTN"));
    if (tags.ReadColor("TextNumber", m_clrCalculatorTextNumber))
        m_clrCalculatorTextExtended = m_clrCalculatorTextUser = m_clrCalculatorTextNumber;
    if (tags.ReadColor("TextExtended", m_clrCalculatorTextExtended))
        m_clrCalculatorTextUser = m_clrCalculatorTextExtended;
    tags.ReadColor("TextUser", m_clrCalculatorTextUser);
    return TRUE;
}
