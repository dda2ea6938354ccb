// The ribbon bar as the look sees it: the caption state it paints from.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTBaseRibbonElement;

class CKTRibbonBar : public CWnd {
public:
    // The bar paints the frame caption.
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    BOOL IsMinimized() const { return (m_dwHideFlags & 1) != 0; }
    BOOL IsTransparentCaption() const { return m_bTransparentCaption; }
    // Strength of the separators between category tabs; 0 draws none.
    int GetTabSeparatorStrength() const { return m_nTabSeparatorStrength; }
    BOOL IsQuickAccessToolbarOnTop() const { return m_bQATOnTop; }
    CKTBaseRibbonElement* GetQuickAccessToolbar() const { return m_pQuickAccessToolbar; }
    BOOL IsScenicLook() const { return m_bScenicLook; }
    BOOL IsShowCaptionIcon() const { return m_bShowCaptionIcon; }
    BOOL HasCaptionMDITabs() const { return m_bCaptionMDITabs; }
    // Draws the frame's icon in the caption; the rect it took, empty when none.
    virtual CRect DrawCaptionIcon(CDC*, CRect) { return CRect(); }
    // Whether the bar would show the icon on its own.
    virtual BOOL IsCaptionIconShown() const { return FALSE; }
    // The caption query that picks the caption font (the bar replaces the frame's caption).
    virtual BOOL IsCaptionFontQuery() const { return m_bReplaceFrameCaption; }
    // The bar's current visibility bits; an element or panel whose own mask
    // shares no bit with them is hidden.
    int GetVisibilityMask() const { return m_nVisibilityMask; }
    // The settings its categories read: the scale of their images (1.0: as
    // loaded), the simplified single-row ribbon, grey images for disabled elements.
    double GetImageScale() const { return m_dImageScale; }
    BOOL IsSimplifiedMode() const { return m_bSimplifiedMode; }
    BOOL IsGrayscaleDisabledImages() const { return m_bGrayscaleDisabledImages; }

    BOOL m_bReplaceFrameCaption = FALSE;
    DWORD m_dwHideFlags = 0;  // bit 0: minimised
    BOOL m_bTransparentCaption = FALSE;
    int m_nTabSeparatorStrength = 0;
    BOOL m_bQATOnTop = TRUE;
    BOOL m_bScenicLook = FALSE;
    BOOL m_bShowCaptionIcon = FALSE;
    BOOL m_bCaptionMDITabs = FALSE;
    CKTBaseRibbonElement* m_pQuickAccessToolbar = nullptr;
    int m_nVisibilityMask = -1;
    double m_dImageScale = 1.0;
    BOOL m_bSimplifiedMode = FALSE;
    BOOL m_bGrayscaleDisabledImages = FALSE;
};
