// The skinned look's docking panes and floating frames: pane and mini-frame
// captions in the caption gradients, the two-tone floating-frame borders,
// popup (notification) windows, and the date-time control's drop button and
// list. Without skins every operation is the gradient look's.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

constexpr int kDropArrowGlyph = 0;

}  // namespace

// The caption gradient both captions share: active from the caption colour
// to that colour at 95 %, inactive from the inactive colour at 115 % to it.
void CKTVisualManager2007::FillCaptionGradient(CDC* dc, const CRect& rect, BOOL active)
{
    CKTDrawManager draw(*dc);
    if (active) {
        draw.PaintLinearGradient(rect, globalData.clrActiveCaption,
                                 CKTDrawManager::ScaleColorPercent(globalData.clrActiveCaption, 95), TRUE);
    } else {
        draw.PaintLinearGradient(rect, CKTDrawManager::ScaleColorPercent(globalData.clrInactiveCaption, 115),
                                 globalData.clrInactiveCaption, TRUE);
    }
}

COLORREF CKTVisualManager2007::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    if (!CanDrawSkins() || pane == nullptr || IsFloatingMenuStateBar(pane))
        return CKTVisualManager2003::FillDockingCaption(dc, pane, active, rect);
    if (dc != nullptr) {
        // A frame in the bar face along the left, top and right edges; the
        // sides reach two pixels below the caption.
        const COLORREF face = globalData.clrBarFace;
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, face);
        dc->FillSolidRect(rect.left, rect.top, 1, rect.Height() + 2, face);
        dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height() + 2, face);
        FillCaptionGradient(dc, CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom + 2), active);
    }
    return active ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

COLORREF CKTVisualManager2007::FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active,
                                                    BOOL holdsToolBar)
{
    if (!CanDrawSkins()) return CKTVisualManagerXP::FillMiniFrameCaption(dc, miniFrame, rect, active, holdsToolBar);
    if (holdsToolBar) {
        if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, globalData.brInactiveCaption);
        return globalData.clrInactiveCaptionText;
    }
    if (dc != nullptr) FillCaptionGradient(dc, rect, active);
    return active ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

// Four strips of the outer rectangle in the floating-frame colour, then four
// strips two pixels further in, each one pixel shorter at both ends, in the
// bar face.
void CKTVisualManager2007::DrawTwoToneFrameBorder(CDC* dc, CRect rect, CSize border)
{
    auto strips = [dc](const CRect& outer, CSize size, HBRUSH brush, int shorten) {
        if (size.cx <= 0 || size.cy <= 0) return;
        const HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), brush);
        dc->PatBlt(outer.left + shorten, outer.top, outer.Width() - 2 * shorten, size.cy, PATCOPY);
        dc->PatBlt(outer.left + shorten, outer.bottom - size.cy, outer.Width() - 2 * shorten, size.cy, PATCOPY);
        dc->PatBlt(outer.left, outer.top + shorten, size.cx, outer.Height() - 2 * shorten, PATCOPY);
        dc->PatBlt(outer.right - size.cx, outer.top + shorten, size.cx, outer.Height() - 2 * shorten, PATCOPY);
        ::SelectObject(dc->GetSafeHdc(), old);
    };
    strips(rect, border, static_cast<HBRUSH>(m_brFloatingFrame.GetSafeHandle()), 0);
    rect.DeflateRect(2, 2);
    strips(rect, CSize(border.cx - 2, border.cy - 2), globalData.brBarFace, 1);
}

void CKTVisualManager2007::DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize,
                                               int previewKind)
{
    if (!CanDrawSkins() || dc == nullptr || !KTIsWindowOfClass(miniFrame, "CKTTaskPaneMiniFrameWnd")) {
        CKTVisualManagerXP::DrawMiniFrameBorder(dc, miniFrame, rect, borderSize, previewKind);
        return;
    }
    DrawTwoToneFrameBorder(dc, rect, borderSize);
}

void CKTVisualManager2007::DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManagerXP::DrawMiniFrameCaptionBorder(dc, miniFrame, rect);
        return;
    }
    // The caller gives no border widths: the ring the flat look draws, two
    // pixels of the floating-frame colour and one of the bar face.
    DrawTwoToneFrameBorder(dc, rect, CSize(3, 3));
}

// ---- popup windows ----

void CKTVisualManager2007::FillPopupWindow(CDC* dc, CWnd* popup, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPopupWindow(dc, popup, rect);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrPopupGradientDark, m_clrPopupGradientLight, TRUE);
}

COLORREF CKTVisualManager2007::GetPopupWindowCaptionTextColor(CWnd* popup, BOOL forButton)
{
    if (!CanDrawSkins() || m_clrOutlookCaptionTextNormal == kNoColor)
        return CKTVisualManager2003::GetPopupWindowCaptionTextColor(popup, forButton);
    return m_clrOutlookCaptionTextNormal;
}

// The caption area of a popup: grown over the beak's side and filled in the
// popup's light colour; a popup showing only its thin strip is drawn as the
// gradient look draws it. Either way the caption text is the Outlook
// caption's.
COLORREF CKTVisualManager2007::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::DrawPopupWindowLink(dc, rect, popup);
    const auto* window = dynamic_cast<CKTPopupWindow*>(popup);
    if (window != nullptr && window->m_bSmallCaption) {
        CKTVisualManager2003::DrawPopupWindowLink(dc, rect, popup);
    } else {
        if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
        if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
        if (dc != nullptr) dc->FillSolidRect(rect, m_clrPopupGradientLight);
    }
    return GetPopupWindowCaptionTextColor(popup, FALSE);
}

// ---- date-time control ----

void CKTVisualManager2007::DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                  CWnd* window)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManagerXP::DrawDateTimeDropButton(dc, rect, disabled, pressed, hot, window);
        return;
    }
    const CMenuGlyphs::Variant glyph = disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack;
    // A control that paints the button's background itself gets only the
    // arrow while the button is at rest.
    const auto* control = dynamic_cast<const CKTDateTimeCtrl*>(window);
    if (control != nullptr && control->IsDropButtonUnfilled() && !pressed && !hot) {
        CMenuGlyphs::DrawCentered(dc, kDropArrowGlyph, rect, glyph);
        return;
    }
    struct Colors {
        COLORREF start, finish, border;
    };
    const Colors colors = disabled ? Colors{m_clrComboBtnGradientStartDisabled, m_clrComboBtnGradientFinishDisabled,
                                            m_clrComboBtnBorderDisabled}
                          : pressed ? Colors{m_clrComboBtnGradientStartPressed, m_clrComboBtnGradientFinishPressed,
                                             m_clrComboBtnBorderPressed}
                          : hot     ? Colors{m_clrComboBtnGradientStartHighlighted,
                                         m_clrComboBtnGradientFinishHighlighted, m_clrComboBtnBorderHighlighted}
                                    : Colors{m_clrComboBtnGradientStartNormal, m_clrComboBtnGradientFinishNormal,
                                             m_clrComboBtnBorderNormal};
    if (colors.border != kNoColor) {
        dc->Draw3dRect(rect, colors.border, colors.border);
        rect.DeflateRect(1, 1);
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, colors.start, colors.finish, TRUE);
    CMenuGlyphs::DrawCentered(dc, kDropArrowGlyph, rect, glyph);
}

void CKTVisualManager2007::FillDateTimeList(CDC* dc, CRect rect, COLORREF& text, COLORREF& hotText,
                                            COLORREF& selectedText)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillDateTimeList(dc, rect, text, hotText, selectedText);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrHeaderNormalFinish, m_clrHeaderNormalStart, TRUE);
    text = m_clrHeaderTextNormal;
}

// ---- smart docking and caption strips ----

int CKTVisualManager2007::GetSmartDockingTheme()
{
    const BOOL colorScreen = globalData.nBitsPerPixel > 8 && !IsHighContrast();
    const BOOL layered = globalData.pfnSetLayeredWindowAttributes != nullptr;
    return colorScreen && layered && globalData.bIsWindowsVista ? 2 : 1;
}

void CKTVisualManager2007::FillCaptionStrip(CDC* dc, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillCaptionStrip(dc, rect);
        return;
    }
    const BOOL blue = m_nColorStyle == ColorStyleBlue;
    const COLORREF first = blue ? m_clrCaptionActiveStart : globalData.clrBarHilite;
    const COLORREF second = blue ? m_clrCaptionActiveFinish : globalData.clrBarLight;
    CKTDrawManager(*dc).PaintTwoPartGradient(rect, first, second, second, first, FALSE, 50);
}
