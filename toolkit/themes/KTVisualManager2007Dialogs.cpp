// The skinned look's dialogs and the controls it dresses in the ribbon's
// skins: push-button faces, clear buttons, group boxes, popup-bar borders,
// the check-box size, the dialog background, size box and colours, the
// menu button's split line and list-box separators. Without skins every
// operation is the earlier look's.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/themes/KTGroupLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// Paints dialog surfaces and the controls on them from the ribbon's skins, brushes and colours, or
// hands the call to an earlier look when skins cannot be drawn. Several methods also answer the
// caller through reference parameters, such as the text colour that belongs with the background
// just painted. The separator methods share DrawSeparatorPens and differ only in pens and
// direction. Brushes are returned by reference or as raw handles that stay owned by the manager or
// by globalData, so a caller must not delete them.
constexpr int kClearPressed = 1, kClearHot = 2;
// This is the unscaled margin; DrawGroupBox scales it for the window being painted.
constexpr int kGroupCaptionMargin = 6;

bool IsWindowDisabled(CWnd* window)
{
    // A null window, or one without a handle yet, counts as enabled.
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    return handle != nullptr && !::IsWindowEnabled(handle);
}

}  // namespace

// ---- push buttons ----

// The push-button skin's image: 6 disabled; else checked 3, default (neither
// hot nor focused) 5, or 0, and when hot or focused 2 pressed, else one more.
int CKTVisualManager2007::PushButtonImage(BOOL disabled, BOOL checked, BOOL isDefault, BOOL hot, BOOL focused,
                                          BOOL pressed)
{
    if (disabled) return 6;
    // The default image is only for a button at rest, since a hot or focused default button starts
    // from 0 and ends at 1.
    int image = checked ? 3 : (isDefault && !hot && !focused) ? 5 : 0;
    // A checked hot button gives 3 + 1 = 4, while pressed gives 2 whether checked or not. Pressed
    // without hot or focus changes nothing.
    if (hot || focused) image = pressed ? 2 : image + 1;
    return image;
}

void CKTVisualManager2007::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawButtonBackground(dc, rect, button, text);
        return;
    }
    const auto* own = dynamic_cast<const CKTButton*>(button);
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const BOOL disabled = IsWindowDisabled(button);
    const BOOL focused = handle != nullptr && ::GetFocus() == handle;
    const BOOL hot = own != nullptr && own->IsHighlighted();
    const BOOL isDefault = handle != nullptr && own != nullptr && own->IsDefaultButton();
    // A button held down looks pressed only while it is also highlighted.
    const BOOL pressed = handle != nullptr && own != nullptr && own->IsPushed() && own->IsHighlighted();
    const BOOL checked = own != nullptr && own->IsChecked();
    // The parent's background goes down first so that it shows wherever the skin leaves pixels
    // uncovered; it needs a real window to find the parent.
    if (handle != nullptr) globalData.DrawParentBackground(handle, dc, &rect);
    m_ctrlRibbonBtnPush.Draw(dc, rect,
                             static_cast<UINT>(PushButtonImage(disabled, checked, isDefault, hot, focused, pressed)));
    // The caller draws the caption, so its colour goes back through the reference; focus alone is
    // enough for the highlighted colour.
    text = disabled ? m_clrRibbonBtnTextDisabled
                    : (hot || focused) ? m_clrRibbonBtnTextHighlighted : globalData.clrBarText;
}

// ---- clear buttons ----

BOOL CKTVisualManager2007::DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor)
{
    const auto* own = dynamic_cast<const CKTEdit*>(edit);
    // Only an edit of the toolkit's own class can opt out through its flag; a null or foreign
    // window still gets the skin.
    if (!CanDrawSkins() || dc == nullptr || (own != nullptr && !own->m_bVisualManagerStyle))
        return CKTVisualManager2003::DrawEditClearButton(dc, rect, edit, state, glyphColor);
    const BOOL disabled = IsWindowDisabled(edit);
    ::FillRect(dc->GetSafeHdc(), &rect, disabled ? globalData.brBtnFace : globalData.brWindow);
    m_ctrlRibbonBtnPush.Draw(dc, rect, disabled ? 6 : state == kClearPressed ? 2 : state == kClearHot ? 1 : 0);
    // The pressed state keeps the normal text colour, and only hot is highlighted. The colour is
    // both returned and set in the device context.
    glyphColor = disabled ? m_clrRibbonBtnTextDisabled
                 : state == kClearHot ? m_clrRibbonBtnTextHighlighted : globalData.clrBarText;
    dc->SetTextColor(glyphColor);
    return TRUE;
}

// A themed edit's glyphs: at rest in the bar shadow darkened, hot in orange
// (a deeper one when the caller's flag is set).
void CKTVisualManager2007::GetEditColorsForward(COLORREF& normal, COLORREF& hot, BOOL flag)
{
    if (!CanDrawSkins()) {
        // The fallback here is the base manager's version, not the one from CKTVisualManager2003
        // used elsewhere.
        CKTVisualManager::GetEditColorsForward(normal, hot, flag);
        return;
    }
    normal = CKTDrawManager::DarkenColor(globalData.clrBarShadow, 0.3, FALSE);
    hot = flag ? RGB(213, 138, 0) : RGB(255, 165, 0);
}

void CKTVisualManager2007::DrawClearButton(CDC* dc, CWnd* button, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawClearButton(dc, button, rect);
        return;
    }
    CKTDrawManager(*dc).PaintFrameRect(rect, m_clrRibbonEdit, kNoColor);
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const LRESULT state = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    // At rest the frame alone is drawn. A button that is pushed but not hot also stops here, so
    // the pressed image needs both bits.
    if ((state & BST_HOT) == 0 || !m_ctrlRibbonComboBoxBtn.IsValid()) return;
    rect.InflateRect(0, 1);
    m_ctrlRibbonComboBoxBtn.Draw(dc, rect, (state & BST_PUSHED) != 0 ? 2 : 1);
}

// ---- group boxes, borders and sizes ----

void CKTVisualManager2007::DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawGroupBox(dc, group, rect, caption, captionRect);
        return;
    }
    const HDC hdc = dc->GetSafeHdc();
    CKTGroupLookQueries* queries = CKTGroupLookQueries::Of(group);
    CSize check(0, 0);
    if (queries != nullptr) {
        // The check size must be known before the caption rectangle is worked out from it. Both
        // use the group's full rectangle, before its top is lowered below.
        queries->GetCheckSize(check, this);
        queries->CalcCaptionRect(captionRect, dc, caption, rect, check);
    }
    // Half a text line is taken off the top so that the frame's upper edge runs through the middle
    // of the caption: a height of 16 lowers it by 8.
    rect.top += dc->GetTextExtent(CString("A")).cy / 2;
    const bool hasCaption = !caption.IsEmpty() || check.cx > 0;
    // The caller's clip (a region, or none at all) comes back after the gap.
    HRGN callerClip = ::CreateRectRgn(0, 0, 0, 0);
    // Only a result of 1 means that the context had a clip region; otherwise a null region is
    // selected later, which removes the clip. SelectClipRgn works with a copy, so the region can
    // be deleted straight afterwards.
    const bool hadClip = ::GetClipRgn(hdc, callerClip) == 1;
    // Cutting the caption out of the clip is what leaves the gap in the frame.
    if (hasCaption) ::ExcludeClipRect(hdc, captionRect.left, captionRect.top, captionRect.right, captionRect.bottom);
    m_ctrlRibbonBtnGroup.DrawFrame(dc, rect, 0);
    ::SelectClipRgn(hdc, hadClip ? callerClip : nullptr);
    ::DeleteObject(callerClip);
    if (!hasCaption || queries == nullptr) return;
    // The caption is drawn only after the clip has been restored, since the excluded area would
    // otherwise hide it.
    queries->DrawCaption(dc, captionRect, check, globalUtils.ScaleIntForWindow(kGroupCaptionMargin, KTPaintingWindow()));
}

void CKTVisualManager2007::DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass)
{
    // Only a window of the popup menu bar class gets the skinned frame; other windows keep the
    // earlier look's border even with skins.
    if (!CanDrawSkins() || dc == nullptr || !KTIsWindowOfClass(window, "CKTPopupMenuBar")) {
        CKTVisualManager2003::DrawControlBorder(dc, rect, window, onGlass);
        return;
    }
    m_ctrlRibbonBtnGroup.DrawFrame(dc, rect, 0);
}

void CKTVisualManager2007::GetCheckBoxSize(CSize& size)
{
    if (!CanDrawSkins() || !m_ctrlRibbonBtnCheck.IsValid()) {
        CKTVisualManager2003::GetCheckBoxSize(size);
        return;
    }
    const CRect image = m_ctrlRibbonBtnCheck.GetParams().m_rectImage;
    // One pixel is added on every side, so an image of 13 by 13 gives 15 by 15. The scaling below
    // then applies to this margin as well.
    size = CSize(image.Width() + 2, image.Height() + 2);
    // A process aware of each monitor's DPI gets its skins unscaled: the box follows the window's DPI.
    if (globalData.IsPerMonitorDpiAware()) size = globalUtils.ScaleSizeForWindow(size, KTPaintingWindow());
}

void CKTVisualManager2007::DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawMenuButtonFrame(dc, button, rect);
        return;
    }
    const int inset = globalUtils.ScaleIntForWindow(1, button != nullptr ? button->GetSafeHwnd() : nullptr);
    // Only the top and bottom are shortened, so the split line stops short of the button's edges.
    rect.DeflateRect(0, inset);
    DrawSeparatorPens(dc, rect, m_penSeparatorDark, m_penMenuSeparator2, FALSE);
}

void CKTVisualManager2007::DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect)
{
    // Without skins nothing is drawn here, and no earlier look is called.
    if (!CanDrawSkins() || dc == nullptr) return;
    (void)listBox;
    CPen dark(PS_SOLID, 1, globalData.clrBarShadow), light(PS_SOLID, 1, globalData.clrBarLight);
    // The direction follows the shape: a rectangle at least as wide as it is high, a square
    // included, gets a horizontal separator.
    DrawSeparatorPens(dc, rect, dark, light, rect.Width() >= rect.Height());
}

void CKTVisualManager2007::OnDrawDlgSeparator(CDC* dc, CWnd* control, CRect rect, BOOL horizontal)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::OnDrawDlgSeparator(dc, control, rect, horizontal);
        return;
    }
    CPen dark(PS_SOLID, 1, globalData.clrBarShadow), light(PS_SOLID, 1, globalData.clrBarLight);
    DrawSeparatorPens(dc, rect, dark, light, horizontal);
}

// ---- dialogs ----

CBrush& CKTVisualManager2007::GetDialogBackgroundBrush(CWnd* dialog)
{
    // The look's own dialog brush comes first, then its bar-face brush, then the global one, so
    // the caller gets a brush reference even when the look has created neither of its own.
    if (m_brDlgBackground.GetSafeHandle() != nullptr) return m_brDlgBackground;
    (void)dialog;
    return m_brBarFace.GetSafeHandle() != nullptr ? m_brBarFace : globalData.brBarFace;
}

BOOL CKTVisualManager2007::FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr || m_brDlgBackground.GetSafeHandle() == nullptr)
        return CKTVisualManager2003::FillDialogBackground(dc, dialog, rect);
    // The test above has already found the dialog brush, so that is the one returned here.
    ktlook::FillWithBrush(dc, rect, GetDialogBackgroundBrush(dialog));
    return TRUE;
}

void CKTVisualManager2007::DrawDialogSizeGrip(CDC* dc, CWnd* dialog, CRect rect)
{
    const auto* themed = dynamic_cast<const CKTDialog*>(dialog);
    // Only a toolkit dialog with the themed look gets this look's size box; the qualified call in
    // the other branch goes straight to the earlier look's version.
    if (CanDrawSkins() && themed != nullptr && themed->IsThemedLook())
        DrawStatusBarSizeBox(dc, nullptr, rect);
    else
        CKTVisualManager2003::DrawStatusBarSizeBox(dc, nullptr, rect);
}

HBRUSH CKTVisualManager2007::GetDialogControlColors(CWnd* dialog, COLORREF& text)
{
    if (!CanDrawSkins() || m_brDlgButtonsArea.GetSafeHandle() == nullptr)
        return CKTVisualManager2003::GetDialogControlColors(dialog, text);
    // The text colour is set only together with this look's brush; otherwise the earlier look
    // supplies both.
    text = globalData.clrBarDkShadow;
    return static_cast<HBRUSH>(m_brDlgButtonsArea.GetSafeHandle());
}

COLORREF CKTVisualManager2007::GetMessageBoxBackgroundColor()
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetMessageBoxBackgroundColor();
    return globalData.clrBarText;
}
