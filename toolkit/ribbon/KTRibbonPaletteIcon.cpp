/*
 * Draws and operates a single cell of a gallery, which is either an item or one of the navigation
 * icons for row up, row down and the drop-down. The cell keeps its index, its marks and its check
 * box state, and asks the gallery it points to for texts, sizes and drawing options. A click goes
 * to the gallery's OnClickIcon first, which updates the selection, and for an item the gallery
 * then executes the command. Cells on a popup can be copies that share the gallery pointer, so
 * input handlers look up the original where the gallery has to recognise its own element.
 */
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_DYNCREATE(CKTRibbonPaletteIcon, CKTRibbonButton)

namespace {

// Menu glyphs of the navigation icons: row up, row down, the drop-down.
constexpr int kGlyphUp = 7, kGlyphDown = 0, kGlyphMenu = 29;

}  // namespace

CKTRibbonPaletteIcon::CKTRibbonPaletteIcon(CKTRibbonPaletteButton* gallery, int index)
    : m_nIndex(index), m_nImageIndex(index), m_pOwner(gallery)
{
    // Negative indexes are mapped to kinds counted from 0: -1 gives 0, -2 gives 1 and -3 gives 2.
    if (index < 0) m_nKind = -index - 1;
    // An icon can exist without a gallery, at least until CopyFrom supplies one, hence the null
    // checks in the methods below.
    if (gallery == nullptr) return;
    m_nID = gallery->GetID();
    SetParentWnd(gallery->GetParentWnd());
    SetParentCategory(gallery->GetParentCategory());
    m_bSimplifiedMode = gallery->m_bSimplifiedMode;
}

CString CKTRibbonPaletteIcon::GetItemLabel() const { return m_pOwner != nullptr ? m_pOwner->GetItemLabel(this) : ""; }
CString CKTRibbonPaletteIcon::GetItemName() const { return m_pOwner != nullptr ? m_pOwner->GetItemName(this) : ""; }

CString CKTRibbonPaletteIcon::GetToolTipText() const
{
    return m_pOwner != nullptr ? m_pOwner->GetItemToolTip(this) : CString();
}

CString CKTRibbonPaletteIcon::GetDescription() const
{
    return m_pOwner != nullptr ? m_pOwner->GetItemDescription(this) : CString();
}

CSize CKTRibbonPaletteIcon::GetRegularSize(CDC* dc)
{
    if (m_pOwner == nullptr) return CSize(0, 0);
    CSize size = m_pOwner->GetItemSize();
    // Large icons get 4 scaled pixels on each side, so at a scale of 1 a 32 by 32 item becomes 40
    // by 40. Small icons keep the plain item size.
    if (!m_pOwner->IsSmallIcons()) size = CSize(size.cx + 2 * Scale(4), size.cy + 2 * Scale(4));
    // A list row also holds its text: the width grows by the text and two margins, while the
    // height is the larger of image and text. Without a dc the text cannot be measured and the
    // plain size is returned.
    if (m_pOwner->IsMenuListMode() && dc != nullptr) {
        const CSize text = m_pOwner->GetItemTextSize(dc, this);
        size.cx += text.cx + 2 * Scale(CKTRibbonPaletteButton::kTextMarginX);
        size.cy = std::max(int(size.cy), int(text.cy) + 2 * Scale(CKTRibbonPaletteButton::kTextMarginY));
        // The row is widened by the menu's image column.
        if (m_pOwner->m_bGutterImages) {
            const int margin = CKTVisualManager::Current()->GetMenuImageMargin();
            size.cx += 2 * margin + Scale(int(CKTToolBar::MenuImageSize().cx)) + 2;
        }
    }
    return size;
}

void CKTRibbonPaletteIcon::SetRect(const CRect& rect)
{
    // The base class stores the rectangle first, as the check box is then placed for the icon in
    // its new position.
    CKTRibbonButton::SetRect(rect);
    if (m_pOwner != nullptr && !IsNavigation()) m_pOwner->UpdateCheckBoxRect(this);
}

void CKTRibbonPaletteIcon::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    const auto* icon = dynamic_cast<const CKTRibbonPaletteIcon*>(&other);
    if (icon == nullptr) return;
    m_nIndex = icon->m_nIndex;
    m_nImageIndex = icon->m_nImageIndex;
    m_nKind = icon->m_nKind;
    // The copy points to the same gallery, so what is done on a popup's copy acts on the gallery
    // it came from.
    m_pOwner = icon->m_pOwner;
    m_bIsChecked = icon->m_bIsChecked;
    m_bCheckState = icon->m_bCheckState;
}

void CKTRibbonPaletteIcon::OnDraw(CDC* dc)
{
    // An empty rectangle marks an icon that is out of view.
    if (dc == nullptr || m_rect.IsRectEmpty() || m_pOwner == nullptr) return;
    if (IsNavigation())
        DrawNavigation(dc);
    else
        DrawItemIcon(dc);
}

void CKTRibbonPaletteIcon::DrawNavigation(CDC* dc)
{
    // Simplified mode shows no scroll icons, only the one for the drop-down.
    if (m_bSimplifiedMode && m_nIndex != kMenuIndex) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->DrawRibbonPaletteIcon(dc, this);
    CRect glyph = m_rect;
    // In a tall, narrow menu icon the glyph keeps to the top: 15 wide and 60 high gives a glyph
    // area 17 high. The background above was drawn for the whole icon.
    if (m_nIndex == kMenuIndex && !m_bSimplifiedMode && glyph.Width() + 2 < glyph.Height())
        glyph.bottom = glyph.top + glyph.Width() + 2;
    const int kind = m_nIndex == kScrollUpIndex ? kGlyphUp : m_nIndex == kScrollDownIndex ? kGlyphDown : kGlyphMenu;
    look->DrawRibbonPaletteIconGlyph(dc, this, kind, glyph);
}

// Width of the image column to leave free at the left of a list row, or 0 where there is none, as
// for an icon outside a popup. The gallery pointer must be set, which OnDraw has checked.
int CKTRibbonPaletteIcon::GutterWidth() const
{
    if (!m_pOwner->IsMenuListMode() || !m_pOwner->m_bGutterImages) return 0;
    CKTRibbonPanelMenuBar* bar = GetParentMenuBar();
    if (bar == nullptr) return 0;
    // The gallery's drop-down keeps no image column of its own; asked as if it did.
    const BOOL noGutter = bar->m_bNoGutter;
    bar->m_bNoGutter = FALSE;
    const int width = bar->GutterWidth();
    // The flag belongs to the popup bar and is put back at once, so the bar's own layout is not
    // affected.
    bar->m_bNoGutter = noGutter;
    return std::max(0, width);
}

void CKTRibbonPaletteIcon::DrawItemIcon(CDC* dc)
{
    CKTRibbonPaletteButton& gallery = *m_pOwner;
    // A disabled gallery leaves its cells blank unless it asks to be drawn.
    if (gallery.IsDisabled() && !gallery.m_bDrawWhenDisabled) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const int gutter = GutterWidth();
    const BOOL framed = gallery.m_bFramedItems || !gallery.IsOwnerDrawn();
    // The value -1 means that no colour was chosen; it stays so for an owner-drawn item without a
    // frame.
    COLORREF textColor = COLORREF(-1);
    BOOL bordered = FALSE;
    if (framed) {
        // FillBackground is steered through m_bIsChecked, so the member is changed for the drawing
        // and restored afterwards. The mark is hidden for a disabled icon, for a gallery without
        // focus unless it shows its selection then too, and for a row with an image column, which
        // shows it there instead.
        const BOOL checked = m_bIsChecked;
        if (IsDisabled() || (!gallery.IsFocused() && !gallery.m_bShowSelectionUnfocused) || gutter > 0)
            m_bIsChecked = FALSE;
        if (m_bIsChecked && gallery.IsMenuListMode() && gallery.m_bHighlightImageOnly) {
            // The row unchecked, then the checked highlight over the image part only.
            m_bIsChecked = FALSE;
            textColor = FillBackground(dc);
            m_bIsChecked = TRUE;
            const CRect row = m_rect;
            // The rectangle is narrowed to the image and its margins for the second pass only,
            // then set back to the full row.
            m_rect.right = m_rect.left + gallery.GetItemSize().cx + 2 * Scale(CKTRibbonPaletteButton::kTextMarginX) + 2;
            FillBackground(dc);
            if (!m_bIsHighlighted) DrawBorder(dc);
            m_rect = row;
            bordered = TRUE;
        } else {
            textColor = FillBackground(dc);
        }
        // Has to come before the image column is drawn, which needs the real mark again.
        m_bIsChecked = checked;
    }
    CRect picture = m_rect;
    if (!m_rectCheckBox.IsRectEmpty() && !gallery.m_bCheckBoxOverImage) {
        CSize box;
        look->GetCheckBoxSize(box);
        const int width = Scale(box.cx);
        // Corners 0 and 1 put the check box on the left, the others on the right; the picture
        // gives way on that side.
        if (gallery.m_nCheckBoxCorner == 0 || gallery.m_nCheckBoxCorner == 1)
            picture.left += width;
        else
            picture.right -= width;
    }
    if (gutter > 0) {
        if (m_bIsChecked) {
            CRect area(m_rect.left, m_rect.top, m_rect.left + gutter, m_rect.bottom);
            area.DeflateRect(Scale(2), Scale(2));
            look->FillRibbonPaletteButton(dc, &gallery, area);
            CKTLookButtonState state;
            state.kind = CKTLookButtonState::kMenuItem;
            state.style = CKTLookButtonState::kChecked | (IsDisabled() ? CKTLookButtonState::kDisabled : 0u);
            look->DrawMenuImageArea(dc, state, area, m_bIsHighlighted, FALSE);
        }
        picture.left += gutter;
    }
    gallery.DrawItem(dc, picture, m_nImageIndex, this, textColor);
    if (!m_rectCheckBox.IsRectEmpty()) {
        // A box lying over the picture gets a plain background first, so that the image does not
        // show through.
        if (gallery.m_bCheckBoxOverImage) ::FillRect(dc->GetSafeHdc(), &m_rectCheckBox, globalData.brBarFace);
        CKTVisualManager::Current()->DrawCheckBox(dc, m_rectCheckBox, m_bCheckState ? 1 : 0, FALSE, FALSE,
                                                  !gallery.IsDisabled());
    }
    const CString label = gallery.GetItemLabel(this);
    if (gallery.m_bItemLabels && !gallery.IsOwnerDrawn() && !label.IsEmpty()) {
        CRect text = picture;
        text.right = std::min(text.right, m_rect.right);
        text.DeflateRect(Scale(4), Scale(4));
        // The gallery's label colour comes before the one from the background; if both are -1 the
        // dc keeps its current colour.
        COLORREF color = gallery.m_clrLabel != COLORREF(-1) ? gallery.m_clrLabel : textColor;
        const COLORREF previous = dc->GetTextColor();
        if (color != COLORREF(-1)) dc->SetTextColor(color);
        UINT format = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (gallery.m_nLabelPosition == 1) {
            format |= DT_VCENTER;
        } else if (gallery.m_nLabelPosition == 2) {
            // Position 2 sets the label at the bottom: with the bottom at 100 and text 13 high,
            // the top becomes 86. Values other than 1 and 2 leave the text at the top.
            text.top = text.bottom - dc->GetTextExtent(label).cy - 1;
        }
        dc->DrawText(label, text, format);
        dc->SetTextColor(previous);
    }
    // Comes last so that the border lies over picture and label; skipped if the image-only
    // highlight has dealt with it.
    if (framed && !bordered) DrawBorder(dc);
}

// ---- input ----------------------------------------------------------------------------------------------

void CKTRibbonPaletteIcon::SetCheckState(BOOL checked, BOOL redraw)
{
    m_bCheckState = checked;
    // The original is written directly rather than through this method, so the change is passed on
    // to other galleries only once, below.
    if (auto* original = dynamic_cast<CKTRibbonPaletteIcon*>(GetOriginal())) original->m_bCheckState = checked;
    if (redraw) Redraw();
    if (m_pOwner != nullptr && !IsNavigation()) m_pOwner->PropagateCheckState(m_nIndex, checked);
}

void CKTRibbonPaletteIcon::OnLButtonDown(CPoint point)
{
    if (m_nIndex != kMenuIndex || m_pOwner == nullptr) {
        CKTRibbonButton::OnLButtonDown(point);
        return;
    }
    // Reset and redrawn before the popup opens, so the icon is not left looking pressed.
    m_bIsPressed = m_bIsHighlighted = FALSE;
    Redraw();
    m_pOwner->ShowPopupMenu();
}

void CKTRibbonPaletteIcon::OnClick(CPoint point)
{
    CKTRibbonPaletteButton* gallery = m_pOwner;
    if (gallery == nullptr || !gallery->CanClickIcon(this)) return;
    auto* original = dynamic_cast<CKTRibbonPaletteIcon*>(GetOriginal());
    // OnClickIcon finds the clicked item by comparing pointers with the gallery's own icons, so a
    // popup's copy would not be found.
    CKTRibbonPaletteIcon* self = original != nullptr ? original : this;
    // A click in the check box only toggles it: the selection stays and no command is sent.
    if (m_rectCheckBox.PtInRect(point)) {
        SetCheckState(!m_bCheckState, TRUE);
        gallery->OnIconCheckChanged(self);
        return;
    }
    gallery->OnClickIcon(self);
    if (IsNavigation()) return;
    // A gallery that itself lies on a popup counts as well, even if the icon has no menu bar of
    // its own.
    CKTRibbonPanelMenuBar* bar = GetParentMenuBar() != nullptr ? GetParentMenuBar() : gallery->GetParentMenuBar();
    if (bar == nullptr) {
        gallery->ExecuteCommand(FALSE);
        return;
    }
    // Must come before ExecuteCommand, which reads and clears the mark. A click outside a popup
    // never gets here and so sends the command id.
    if (gallery->GetPaletteID() != 0) gallery->SetNotifyPaletteID(TRUE);
    gallery->m_bIsFocused = FALSE;
    if (CKTBaseRibbonElement* menu = gallery->GetLastIcon()) menu->m_bIsFocused = FALSE;
    gallery->m_bIsPressed = gallery->m_bIsHighlighted = FALSE;
    // TRUE asks for posting. A posted palette id waits in the queue until this click has finished
    // with the popup.
    gallery->ExecuteCommand(TRUE);
    if (!gallery->m_bDontCloseParentPopup || gallery->m_bHighlightWords) {
        ClosePopupAfterCommand(FALSE);
    } else if (bar->GetSafeHwnd() != nullptr) {
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CKTRibbonPaletteIcon::OnHighlight(BOOL on)
{
    if (m_pOwner == nullptr || IsNavigation()) return;
    if (!on) {
        // The pointer moved onto another item: that one reports.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CWnd* window = GetParentMenuBar() != nullptr ? static_cast<CWnd*>(GetParentMenuBar()) : GetHostWindow();
        if (window != nullptr && window->GetSafeHwnd() != nullptr) {
            // Both HitTest calls compare with icon rectangles, which are in the window's client
            // coordinates.
            window->ScreenToClient(&cursor);
            CKTBaseRibbonElement* under = GetParentMenuBar() != nullptr ? GetParentMenuBar()->HitTest(cursor)
                                                                       : m_pOwner->HitTest(cursor);
            const auto* item = dynamic_cast<CKTRibbonPaletteIcon*>(under);
            if (item != nullptr && !item->IsNavigation()) return;
        }
    }
    // Moving from item 3 to item 4 gives one report, 4, because item 3 stays silent; leaving the
    // items altogether gives -1.
    m_pOwner->NotifyParent(on ? m_nIndex : -1);
}

BOOL CKTRibbonPaletteIcon::OnProcessKey(UINT key)
{
    // FALSE leaves the key unhandled, for keys other than space and for an icon out of view.
    if (key != ' ' || m_rect.IsRectEmpty()) return FALSE;
    SetCheckState(!m_bCheckState, TRUE);
    return TRUE;
}

BOOL CKTRibbonPaletteIcon::OnAutoRepeat()
{
    // A held scroll icon moves one row for each repeat, and OnClickIcon stops it at the first and
    // last row.
    if (!IsDisabled() && m_pOwner != nullptr) m_pOwner->OnClickIcon(this);
    return TRUE;
}

void CKTRibbonPaletteIcon::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    if (m_pOwner == nullptr) return;
    if (m_nIndex == kMenuIndex) {
        data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
        data.m_bAccState = STATE_SYSTEM_HASPOPUP;
        data.m_strAccDefAction = "Open";
        data.m_strAccName = m_pOwner->GetText();
        data.m_strDescription = GetToolTipText();
        if (IsDroppedDown()) {
            data.m_bAccState |= STATE_SYSTEM_PRESSED;
            data.m_strAccDefAction = "Close";
        }
    } else if (IsNavigation()) {
        data.m_strAccName = KTLoadToolkitString(m_nIndex == kScrollUpIndex ? ktribbon_strings::kGalleryRowUp
                                                                           : ktribbon_strings::kGalleryRowDown);
        data.m_strDescription = GetToolTipText();
    } else {
        data.m_bAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        if (m_bIsHighlighted) data.m_bAccState |= STATE_SYSTEM_FOCUSED;
        // The selection and the check box are reported alike, so either one makes the item
        // selected and checked.
        if (m_bIsChecked || m_bCheckState) data.m_bAccState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_CHECKED;
        if (IsDisabled()) data.m_bAccState |= STATE_SYSTEM_UNAVAILABLE;
        data.m_strAccName = GetItemName();
        data.m_nAccRole = ROLE_SYSTEM_LISTITEM;
        data.m_strAccDefAction = "DoubleClick";
    }
    // Added last, because the branches above assign the state and would wipe it out.
    if (m_rect.IsRectEmpty()) data.m_bAccState |= STATE_SYSTEM_INVISIBLE;
}

BOOL CKTRibbonPaletteIcon::AddToQAT(CKTRibbonQuickAccessToolbar& toolbar)
{
    if (m_pOwner == nullptr) return CKTRibbonButton::AddToQAT(toolbar);
    // For a gallery added in customization, the element that the bar finds under the same id is
    // added instead; FALSE means none was found.
    if (m_pOwner->m_bAddedInCustomization) {
        CKTRibbonBar* bar = m_pOwner->GetOwnerRibbonBar();
        CKTBaseRibbonElement* found = bar != nullptr ? bar->FindElementByID(m_pOwner->GetID(), FALSE, TRUE) : nullptr;
        return found != nullptr ? found->AddToQAT(toolbar) : FALSE;
    }
    // The whole gallery goes to the toolbar, not the single item.
    return m_pOwner->AddToQAT(toolbar);
}

CRect CKTRibbonPaletteIcon::GetKeyTipRect(CDC* dc, BOOL)
{
    const CSize size = GetKeyTipSize(dc);
    if (KTIsEmptySize(size) || m_rect.IsRectEmpty()) return CRect();
    // Icons lie in their host window's coordinates already, inline and on a popup.
    return CRect(CPoint(m_rect.left + size.cy / 2, m_rect.CenterPoint().y), size);
}
