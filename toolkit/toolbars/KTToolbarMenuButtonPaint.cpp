// How a menu button measures and paints itself: on a bar as a button with
// a drop-down arrow, in a popup menu as a menu row.
#include <afx.h>

#include <algorithm>

#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTOleDocIPFrameWnd.h"
#include "toolkit/frames/KTOleIPFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTHighlightedText.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// The owning frame draws a menu item's image: the first frame kind that
// matches is asked (MDI, SDI, then either in-place kind).
BOOL FrameDrawsMenuImage(CFrameWnd* top, CDC* dc, const CKTToolbarMenuButton& item, const CRect& rect)
{
    // The first matching frame kind gives the final answer: when it returns FALSE, the later kinds
    // are not asked, and PaintMenuItem goes on to its next image source.
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(top)) return mdi->OnDrawMenuImage(dc, item, rect);
    if (CKTFrameWnd* frame = CKTFrameWnd::FromWindow(top)) return frame->OnDrawMenuImage(dc, item, rect);
    if (auto* inPlace = dynamic_cast<CKTOleIPFrameWnd*>(top)) return inPlace->OnDrawMenuImage(dc, item, rect);
    if (auto* document = dynamic_cast<CKTOleDocIPFrameWnd*>(top)) return document->OnDrawMenuImage(dc, item, rect);
    return FALSE;
}

// Unscaled; CalcSize and PaintMenuItem both scale it to the window's DPI before use, so the
// measured and the painted padding agree.
constexpr int kPadding = 3;
constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER;             // 0x24
constexpr UINT kShortcutFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;  // 0x26
// Both ends belong to the range. CalcSize leaves the text of these commands as it is instead of
// rebuilding their shortcut.
constexpr UINT kFirstSystemCommand = 0xF000, kLastSystemCommand = 0xF1EF;
// Commands of the toolkit's own menus that never show an image.
constexpr UINT kNoImageCommands[] = {17020, 17021};
constexpr LPCSTR kEllipsis = "...";
constexpr int kDownArrowGlyph = 0, kRightArrowGlyph = 1;

// The menu image size at the window's DPI.
CSize MenuImageSizeFor(const CWnd* window)
{
    return KTGetGlobalUtils().ScaleSizeForWindow(CKTToolBar::MenuImageSize(),
                                                 window != nullptr ? window->GetSafeHwnd() : nullptr);
}

struct WindowGlyph {
    UINT command;
    int modern;  // on current systems (the global data's flag)
    int classic;
};
// The lookup compares whole command values. 0xF060, for example, gives 0x30 when the global flag
// is set and 5 when it is not.
constexpr WindowGlyph kWindowGlyphs[] = {
    {0xF020, 0x33, 3},  // minimise
    {0xF030, 0x31, 6},  // maximise
    {0xF060, 0x30, 5},  // close
    {0xF120, 0x32, 4},  // restore
};

}  // namespace

int CKTToolbarMenuButton::WindowCommandGlyph(UINT command)
{
    for (const WindowGlyph& glyph : kWindowGlyphs)
        if (glyph.command == command) return KTGetGlobalData().bIsWindows10 ? glyph.modern : glyph.classic;
    // Glyph numbers start at 0, so "no glyph" has to be negative; PaintMenuItem tests for >= 0.
    return -1;
}

namespace {

// In either high-contrast scheme PaintMenuItem leaves out the state fill behind the image and the
// image's shadow.
bool HighContrast()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    return data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
}

// The label shortened until it and the ellipsis fit the width.
CString ShortenedLabel(CDC* dc, const CString& label, int width)
{
    if (dc->GetTextExtent(label).cx <= width) return label;
    // Characters go one by one from the end. At 10 pixels a character and a width of 70,
    // "Properties" (100) ends as "Prop..." (40 + 30). If not even the ellipsis fits, the loop
    // stops at the empty string and the bare ellipsis is returned.
    CString kept = label;
    while (!kept.IsEmpty() && dc->GetTextExtent(kept + kEllipsis).cx > width) kept.Truncate(kept.GetLength() - 1);
    return kept + kEllipsis;
}

// Text drawn embossed (disabled, not highlighted) or plain.
void DrawItemText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color, BOOL embossed)
{
    // The highlight-coloured copy goes down first, one pixel right and below, so that the real
    // text covers all but its edge. Each text colour is put back, which leaves the caller's device
    // context as it was.
    if (embossed) {
        CRect shifted = rect;
        shifted.OffsetRect(1, 1);
        const COLORREF previous = dc->SetTextColor(KTGetGlobalData().clrBtnHilite);
        dc->DrawText(text, &shifted, format);
        dc->SetTextColor(previous);
    }
    const COLORREF previous = dc->SetTextColor(color);
    dc->DrawText(text, &rect, format);
    dc->SetTextColor(previous);
}

}  // namespace

// ---- metrics ----

CRect CKTToolbarMenuButton::GetImageColumnRect() const
{
    // The same sums as imageRect in PaintMenuItem: with a margin of 2 and an image 16 wide, a row
    // starting at 0 has its column from 2 to 20. A change to one needs the same change in the
    // other.
    CRect margins;
    CKTVisualManager::Current()->GetMenuItemMargins(margins);
    const int m = margins.left;
    CRect column = Rect();
    column.left += m;
    column.right = column.left + MenuImageSizeFor(m_pWndParent).cx + m;
    return column;
}

void CKTToolbarMenuButton::GetImageColumnMetrics(CWnd* window, int& imageOffset, int& arrowWidth)
{
    const HWND hwnd = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // Only the 3 is scaled here; the image width goes in as MenuImageSize returns it. With an
    // unscaled 3 and a 16-pixel image the offset is 3 + 8 = 11.
    imageOffset = KTGetGlobalUtils().ScaleIntForWindow(3, hwnd) + CKTToolBar::MenuImageSize().cx / 2;
    arrowWidth = CMenuGlyphs::GlyphSize().cx;
}

// Measuring also changes the button: it stores the orientation and, for a menu item, rewrites the
// shortcut part of m_strText, which PaintMenuItem later splits off and draws. A row therefore
// shows a changed shortcut only after it has been measured again.
SIZE CKTToolbarMenuButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    if (!m_bVisible || dc == nullptr) return CSize(0, 0);
    const HWND hwnd = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    const int s = utils.ScaleIntForWindow(kPadding, hwnd);
    int allowance = 0;
    // The padding taken off here is more than made up by the 2 * s added to the width at the end.
    // With a character width of 12, a text margin of 4 and s = 3, a horizontal item gets 12 + 4 +
    // 1 - 3 = 14 here and 6 there.
    if (m_bMenuMode) {
        allowance = horizontal ? utils.GetMaxCharWidth(hwnd) + utils.GetTextMargin(hwnd)
                               : utils.GetTextHeight(hwnd, FALSE) + utils.GetTextMargin(hwnd, FALSE);
        allowance += 1 - s;
    } else if (m_bDrawDownArrow) {
        const CSize glyph = CMenuGlyphs::GlyphSize();
        // Large icons double the arrow glyph, as in Paint. A glyph 9 wide with s = 3 gives 18 + 1
        // - 3 = 16.
        allowance = (horizontal ? glyph.cx : glyph.cy) * (KTToolBarClass::IsLargeIcons() ? 2 : 1) + 1 - s;
    }
    if (m_bMenuMode && (m_nID < kFirstSystemCommand || m_nID > kLastSystemCommand)) {
        // Whatever follows the first tab is dropped before the current shortcut is appended, so
        // repeated measuring does not pile up shortcuts, and an item that has lost its shortcut
        // loses the old text too.
        const int tab = m_strText.Find('\t');
        if (tab >= 0) m_strText = m_strText.Left(tab);
        CString shortcut;
        if (GetShortcutText(shortcut)) m_strText += "\t" + shortcut;
    }
    // A menu title is painted in bold, so it must be measured in bold as well. The font has to be
    // selected around the base measurement, and the old one goes back at once.
    CGdiObject* previousFont =
        m_nID == kMenuTitleCommand ? dc->SelectObject(&utils.GetBoldFont(hwnd)) : nullptr;
    CSize size = CKTToolbarButton::CalcSize(dc, defaultSize, horizontal);
    if (previousFont != nullptr) dc->SelectObject(previousFont);
    // The bar's row height replaces the measured one, so the rows of a popup are equally high
    // whatever their text. It must be set before the allowance and the badge, which build on
    // size.cy.
    if (const CKTPopupMenuBar* bar = GetParentPopupBar()) size.cy = bar->GetRowHeight();
    if (horizontal)
        size.cx += allowance;
    else
        size.cy += allowance;
    // On a bar the item margin is added at both ends along the bar's direction; Paint takes the
    // same margin off again to get its inner rectangle.
    if (!m_bMenuMode) {
        CRect margins;
        CKTVisualManager::Current()->GetMenuItemMargins(margins);
        (horizontal ? size.cx : size.cy) += 2 * margins.left;
        return size;
    }
    size.cx += defaultSize.cx + 2 * s;
    // The badge strip is at least as wide as the row is high: a row 22 high with a badge 18 wide
    // grows by 22, with a badge 30 wide by 30. No room is reserved while customising.
    if (!KTToolBarClass::IsCustomizeMode() && HasBadge()) size.cx += std::max<int>(size.cy, GetBadgeSize().cx);
    return size;
}

// ---- on a bar ----

void CKTToolbarMenuButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                                 BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    // Both rectangles are emptied before any early return, so that no arrow area from an earlier
    // paint or another mode stays behind. They are filled again below or in PaintMenuItem.
    m_rectArrow.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    if (dc == nullptr) return;
    if (m_bMenuMode) {
        PaintMenuItem(dc, rect, images, customizing, highlighted, grayDisabledButtons);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    CRect margins;
    look->GetMenuItemMargins(margins);
    CSize glyph = CMenuGlyphs::GlyphSize();
    if (KTToolBarClass::IsLargeIcons()) glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    CRect inner = rect;
    if (horizontal)
        inner.DeflateRect(margins.left, 0);
    else
        inner.DeflateRect(0, margins.left);
    // Without a drop-down arrow the whole button remains the arrow rectangle; with one, only the
    // part cut off below does.
    m_rectArrow = rect;
    if (m_bDrawDownArrow) {
        if (horizontal) {
            // The arrow part takes a quarter of the inner width but never less than the glyph and
            // one pixel. With a glyph 9 wide, 60 pixels give 15, while 32 pixels give 10 instead
            // of 8.
            const int cut = std::max<int>(inner.Width() / 4, glyph.cx + 1);
            inner.right -= cut;
            m_rectArrow.left = inner.right + 1;
        } else {
            const int cut = std::max<int>(inner.Height() / 4, glyph.cy + 1);
            inner.bottom -= cut;
            m_rectArrow.top = inner.bottom;
        }
    }
    // The style is changed only for the drawing below and must be restored on the way out, because
    // m_nStyle is the button's real state.
    const UINT savedStyle = m_nStyle;
    const BOOL realCommand = m_nID != 0 && m_nID != kSubMenuCommand;
    // After a click on the arrow of a split button the label part is not drawn pressed. The next
    // line comes second on purpose of order: an open popup sets the pressed state again, whatever
    // was cleared here.
    if (m_bClickedOnMenu && realCommand && m_bDrawDownArrow) m_nStyle &= ~kPressed;
    if (m_pPopupMenu != nullptr) m_nStyle |= kPressed;
    // The state fill covers the whole button, arrow part included, and has to come before the base
    // painting, which gets only the inner rectangle. Filling is switched off for that call and the
    // flag put back afterwards; the border is left to the end of this method.
    PaintThemeState(dc, rect, highlighted || m_pPopupMenu != nullptr);
    const BOOL disableFill = m_bDisableFill;
    m_bDisableFill = TRUE;
    CKTToolbarButton::Paint(dc, inner, images, horizontal, customizing, highlighted, FALSE, grayDisabledButtons);
    m_bDisableFill = disableFill;

    if (m_bDrawDownArrow) {
        // The shift is made in the member itself, so the split line, the glyph and the arrow's
        // border below all move along with it.
        if ((m_nStyle & (kChecked | kPressed)) != 0) m_rectArrow.OffsetRect(1, 1);
        // The split line appears only on a button with a command of its own, and only while it is
        // highlighted or pressed.
        const BOOL split = realCommand && !m_bClickedOnMenu && !m_bMenuOnly;
        if (split && (highlighted || (m_nStyle & kPressed) != 0)) {
            CRect strip = m_rectArrow;
            strip.right = strip.left + 2;
            strip.DeflateRect(0, 1);
            look->DrawMenuButtonSplitLine(dc, this, strip, highlighted ? 1 : ((m_nStyle & (kChecked | kPressed)) != 0),
                                          !horizontal);
        }
        // While customising, the arrow greys by whether the button can be edited and not by the
        // state of its command. PaintMenuItem applies the same rule.
        const BOOL disabled = customizing ? !IsEditable() : (m_nStyle & kDisabled) != 0;
        const int variant = look->GetMenuArrowGlyphVariant(LookState(customizing), disabled);
        CMenuGlyphs::DrawCentered(dc, horizontal ? kDownArrowGlyph : kRightArrowGlyph, m_rectArrow, variant);
    }
    // From here on the real style counts again. The pressed flag lent for an open popup is gone,
    // which is why the border test below asks for m_pPopupMenu separately.
    m_nStyle = savedStyle;
    if (customizing || !drawBorder) return;
    const CKTLookButtonState button = LookState(customizing);
    CRect border = rect;
    if ((m_nStyle & (kChecked | kPressed)) == 0 && m_pPopupMenu == nullptr) {
        if (highlighted && (m_nStyle & (kChecked | kDisabled | kIndeterminate)) == 0)
            look->DrawMenuButtonBorder(dc, button, border, 2);
    } else if (m_bClickedOnMenu && realCommand && m_bDrawDownArrow) {
        // One pixel wider, the label's frame reaches the left edge of an unshifted arrow part on a
        // horizontal bar: with inner.right at 50, both meet at 51.
        CRect label = inner;
        label.right += 1;
        look->DrawMenuButtonBorder(dc, button, label, 2);
        CRect arrow = m_rectArrow;
        look->DrawMenuButtonBorder(dc, button, arrow, 1);
    } else {
        look->DrawMenuButtonBorder(dc, button, border, 1);
    }
}

// ---- in a popup menu ----

void CKTToolbarMenuButton::DrawIconInRect(CDC* dc, const CRect& rect, HICON icon) const
{
    if (dc == nullptr || icon == nullptr) return;
    const HWND hwnd = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    CSize size = KTGetGlobalUtils().GetSmallIconSize(hwnd);
    // If either side is too small, the icon takes the full size of the rectangle and the centring
    // offsets become 0. Otherwise a 16-pixel icon in a 20 by 22 rectangle is drawn 2 pixels in and
    // 3 down.
    if (rect.Width() < size.cx || rect.Height() < size.cy) size = rect.Size();
    ::DrawIconEx(dc->GetSafeHdc(), rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2,
                 icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

// Paints from back to front: whole-item highlight, image column, check frame or window glyph,
// highlight band, label, shortcut, arrow. Later steps rely on what the image step managed to draw,
// so the order matters.
void CKTToolbarMenuButton::PaintMenuItem(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL customizing,
                                         BOOL highlighted, BOOL grayDisabledButtons, BOOL noFill)
{
    // Cleared on every call so that it speaks for this paint only; it is set again below only when
    // the owning frame drew the image.
    m_bImageDrawnByFrame = FALSE;
    if (dc == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const HWND hwnd = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    CRect margins;
    look->GetMenuItemMargins(margins);
    const int m = margins.left;
    const int s = utils.ScaleIntForWindow(kPadding, hwnd);
    CGdiObject* previousFont = nullptr;
    const COLORREF previousText = dc->GetTextColor();
    const int previousMode = dc->SetBkMode(TRANSPARENT);

    // A title row is finished here, without image, shortcut or arrow, and so has to restore font,
    // colour and background mode itself. Taking 2 off the bottom moves the centred text up by one
    // pixel.
    if (m_nID == kMenuTitleCommand) {
        look->FillMenuButtonInterior(dc, rect);
        dc->SetTextColor(look->GetMenuItemTextColorByState(m_pWndParent, FALSE, FALSE));
        previousFont = dc->SelectObject(&utils.GetBoldFont(hwnd));
        CRect title = rect;
        title.DeflateRect(s, 0);
        title.bottom -= 2;
        CString label = m_strText;
        dc->DrawText(label, &title, kLabelFormat);
        dc->SelectObject(previousFont);
        dc->SetTextColor(previousText);
        dc->SetBkMode(previousMode);
        return;
    }

    const BOOL disabled = customizing ? !IsEditable() : (m_nStyle & kDisabled) != 0;
    const CKTPopupMenuBar* bar = GetParentPopupBar();
    const CSize imageSize = bar != nullptr ? bar->GetItemImageSize() : MenuImageSizeFor(m_pWndParent);
    const UINT* noImageEnd = std::end(kNoImageCommands);
    // This gates every image source below, from the tab icon to the ribbon. It does not gate the
    // window command glyph, which depends only on no image having been drawn.
    const BOOL mayHaveImage = !TheCommandManager()->IsMenuItemWithoutImage(m_nID) &&
                              std::find(std::begin(kNoImageCommands), noImageEnd, m_nID) == noImageEnd;
    // The row stays highlighted while its popup is open. This has to come before the text colour
    // is fetched, since the colour depends on it.
    if (m_pPopupMenu != nullptr && !m_bKeepHighlightOff) highlighted = TRUE;
    COLORREF textColor = look->GetMenuItemTextColorByState(m_pWndParent, highlighted, disabled);
    const BOOL checked = (m_nStyle & kChecked) != 0;
    const CKTLookButtonState lookState = LookState(customizing);
    // A look that paints whole items highlights the item now, under all of
    // it; otherwise the image area takes its own state fill and frame.
    const BOOL wholeItems = look->DrawsWholeMenuItems();
    const BOOL fillImageArea = !wholeItems || checked;
    if (wholeItems && highlighted && !noFill) look->FillHighlightedMenuItem(dc, this, rect, textColor);

    // The test for 0 keeps items without a command from matching a bar whose default command is 0.
    // The bold font stays selected for measuring and drawing the label and for the shortcut, and
    // is taken out at the end.
    if (bar != nullptr && m_nID != 0 && !m_bMenuOnly && m_nID == bar->GetDefaultCommand())
        previousFont = dc->SelectObject(&utils.GetBoldFont(hwnd));

    // With a row starting at 0, a margin of 2 and an image 16 wide, imageRect runs from 2 to 20
    // and the image is centred at 3. The area for fill and frame then runs from 1 to 21 and is one
    // pixel lower at the top and higher at the bottom.
    CRect imageRect(rect.left + m, rect.top, rect.left + m + imageSize.cx + m, rect.bottom);
    CRect imageArea = imageRect;
    imageArea.InflateRect(1, 0);
    imageArea.DeflateRect(0, 1);
    if (wholeItems) {
        CRect offsets;
        look->GetMenuImageAreaMargins(offsets);
        imageArea = CRect(rect.left + offsets.left, rect.top + offsets.top, imageRect.right, rect.bottom - offsets.bottom);
    }

    // A tab list item shows the icon of its window.
    const HICON tabIcon = CKTTabWnd::WindowForTabsMenuItem(m_nID);
    // An item without the image it would show switches to one it has.
    if ((!m_bImage || GetImage() < 0) && tabIcon == nullptr) {
        // A user image wins over a standard one. The switch is stored in the button and so
        // outlasts this paint; with neither image the button is left alone.
        const int user = CommandImageIndex(m_nID, TRUE);
        const int standard = CommandImageIndex(m_nID, FALSE);
        if (user >= 0 || standard >= 0) {
            m_bImage = TRUE;
            SetUserImageFlag(user >= 0);
        }
    }

    BOOL imageDrawn = FALSE;
    // The clip keeps every image source inside the column. The matching RestoreDC must be reached
    // on all paths, so nothing in between may return; after it, the frames can use imageArea,
    // which is wider than the clip.
    dc->SaveDC();
    dc->IntersectClipRect(imageRect);
    if (fillImageArea && !noFill && !HighContrast()) PaintThemeState(dc, imageArea, highlighted, TRUE);
    if (mayHaveImage && tabIcon != nullptr) {
        DrawIconInRect(dc, imageRect, tabIcon);
        imageDrawn = TRUE;
    } else if (mayHaveImage && m_bImage && GetImage() >= 0 && images != nullptr) {
        const CSize drawn = images->ImageSize(TRUE);
        const CPoint at(imageRect.left + (imageRect.Width() - drawn.cx) / 2,
                        imageRect.top + (imageRect.Height() - drawn.cy) / 2);
        // The shadow needs a highlighted item that is neither checked nor disabled. It is drawn
        // first, one pixel right and down, and the image over it one pixel left and up, so an
        // image meant for (10, 10) lies at (9, 9) with its shadow at (11, 11).
        const BOOL shadow = highlighted && !customizing && look->IsButtonImageShadowed() && !HighContrast() &&
                            (m_nStyle & (kChecked | kDisabled)) == 0;
        if (CKTUserTool* tool = KTToolDrawnForButton(m_nID, IsUserImage())) {
            // A user tool's row shows the tool's icon.
            tool->DrawIcon(dc, CRect(at, drawn));
            imageDrawn = TRUE;
        } else if (shadow) {
            images->DrawAt(dc->GetSafeHdc(), at.x + 1, at.y + 1, GetImage(), FALSE, FALSE, FALSE, TRUE);
            imageDrawn = images->DrawAt(dc->GetSafeHdc(), at.x - 1, at.y - 1, GetImage());
        } else {
            imageDrawn = images->DrawAt(dc->GetSafeHdc(), at.x, at.y, GetImage(), FALSE, disabled && grayDisabledButtons,
                                        FALSE, FALSE, !highlighted && look->m_bFadeInactiveImages);
        }
    }
    if (!imageDrawn && mayHaveImage) {
        // A breadcrumb's menu shows the images of the items its rows stand for.
        const CKTPopupMenu* popup = bar != nullptr ? bar->GetPopupMenu() : nullptr;
        CKTBreadcrumb* crumb = popup != nullptr ? popup->ShownForBreadcrumb() : nullptr;
        if (crumb != nullptr) imageDrawn = crumb->OnDrawMenuImage(dc, *this, imageRect);
    }
    // The frame is looked up through the parent, so the parent must have a live window. This
    // source and the ribbon after it are tried only while nothing has been drawn.
    if (!imageDrawn && mayHaveImage && m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        if (FrameDrawsMenuImage(m_pWndParent->GetTopLevelFrame(), dc, *this, imageRect)) {
            imageDrawn = TRUE;
            m_bImageDrawnByFrame = TRUE;
        }
    }
    if (!imageDrawn && mayHaveImage && m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        // A ribbon popup's item: the ribbon draws its element's image.
        if (auto* ribbonMenu = dynamic_cast<CKTRibbonPanelMenu*>(m_pWndParent->GetParentFrame()))
            imageDrawn = ribbonMenu->OnDrawMenuImage(dc, *this, imageRect);
    }
    dc->RestoreDC(-1);

    if (checked) {
        CRect frameRect = imageArea;
        // A look that frames checked items apart sees the highlighted one marked.
        CKTLookButtonState framed = lookState;
        if (highlighted && look->m_bFrameCheckedMenuItems) framed.style |= CKTLookButtonState::kCheckedMenuItem;
        look->DrawMenuItemButtonBorder(dc, framed, frameRect, 1);
        if (!imageDrawn) look->DrawMenuImageArea(dc, lookState, imageArea, highlighted, m_bIsRadio);
    } else if (imageDrawn && highlighted && fillImageArea && !noFill) {
        CRect frameRect = imageArea;
        look->DrawMenuItemButtonBorder(dc, lookState, frameRect, 2);
    }
    // Widened by one on each side for the glyph: in the example of 2 to 20 this gives 1 to 21, and
    // taking off the margin of 2 leaves 3 to 19, the 16 pixels of the image.
    imageRect.InflateRect(1, 0);

    const int windowGlyph = imageDrawn ? -1 : WindowCommandGlyph(m_nID);
    if (windowGlyph >= 0) {
        CRect glyphRect = imageRect;
        glyphRect.DeflateRect(m, m);
        CMenuGlyphs::DrawCentered(dc, windowGlyph, glyphRect,
                                  disabled ? CMenuGlyphs::kGray : CMenuGlyphs::VariantForBackground(textColor, FALSE));
    }

    CRect textRect = rect;
    // With imageArea ending at 21 and a margin of 2 the text part starts at 25; the scaled padding
    // is added only after the highlight band has been placed.
    textRect.left = imageArea.right + m + 2;
    // This narrows the label and the shortcut but not the arrow, which is drawn in the full row
    // rectangle.
    if (m_nRightReserve > 0) textRect.right -= m_nRightReserve;
    if (highlighted && noFill) {
        textColor = look->GetHighlightedMenuItemTextColor(this);
    } else if (highlighted && !wholeItems) {
        // The band is painted after the image column, so it must start beside a check mark, image
        // or glyph to leave it visible (at 24 when the text part starts at 25). With an empty
        // column it starts at the image area instead.
        CRect band(checked || imageDrawn || windowGlyph >= 0 ? textRect.left - 1 : imageArea.left, imageArea.top,
                   rect.right - 1, imageArea.bottom);
        look->FillHighlightedMenuItem(dc, this, band, textColor);
    }

    CString label = m_strText;
    CString shortcut;
    const int tab = label.Find('\t');
    if (tab >= 0) {
        shortcut = label.Mid(tab + 1);
        label = label.Left(tab);
    }
    textRect.left += s;
    if (!m_bWholeText) label = ShortenedLabel(dc, label, textRect.Width());
    // Ampersands left in the label make DrawText underline the next character, so they are removed
    // while keyboard cues are hidden, except when customising.
    if (!KTGetGlobalData().bShowKeyboardCues && !customizing) utils.RemoveMnemonicAmpersands(label, TRUE);
    const BOOL embossed = disabled && !highlighted && look->m_bEmbossDisabledImages;
    // A popup that draws its items' texts itself (a drop-down list) goes first.
    CKTPopupMenu* popup = nullptr;
    if (auto* bar = DYNAMIC_DOWNCAST(CKTPopupMenuBar, m_pWndParent); bar != nullptr && bar->GetSafeHwnd() != nullptr)
        popup = bar->GetPopupMenu();
    const COLORREF textBefore = dc->SetTextColor(textColor);
    // The popup finds the item's text colour already set in the device context. When it returns
    // TRUE only the label is skipped; shortcut and arrow are still painted here.
    const BOOL drawnByPopup = popup != nullptr && popup->DrawItemText(dc, *this, rect, highlighted);
    dc->SetTextColor(textBefore);
    if (!drawnByPopup && CKTPopupMenu::HasHighlightWords()) {
        const COLORREF previous = dc->SetTextColor(textColor);
        DrawTextWithHighlights(dc, label, textRect, kLabelFormat);
        dc->SetTextColor(previous);
    } else if (!drawnByPopup) {
        DrawItemText(dc, label, textRect, kLabelFormat, textColor, embossed);
    }

    const BOOL arrow = m_nID == kSubMenuCommand || m_bDrawDownArrow || m_bMenuOnly;
    const int glyphWidth = CMenuGlyphs::GlyphSize().cx;
    if (!shortcut.IsEmpty()) {
        CRect shortcutRect = textRect;
        // Room for one glyph is kept free at the right even without an arrow, and for two with
        // one. With s = 3 and a glyph 9 wide the shortcut ends 12 or 21 pixels before the edge of
        // the text.
        shortcutRect.right -= s + glyphWidth + (arrow ? glyphWidth : 0);
        DrawItemText(dc, shortcut, shortcutRect, kShortcutFormat, textColor, embossed);
    }
    if (arrow) {
        const BOOL rtl = m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr &&
                         (m_pWndParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        // These characters stand for arrows only in the symbol font, which must stay selected
        // while the width is measured and the arrow drawn. A drop-down item takes its own symbol
        // whatever the layout direction.
        const CString symbol = m_bDropDown ? "6" : (rtl ? "3" : "4");
        CGdiObject* symbolPrevious = dc->SelectObject(&utils.GetSymbolFont(hwnd));
        if (HasSeparateArrow()) {
            const int width = dc->GetTextExtent(symbol).cx;
            // The strip is exactly as wide as the arrow symbol and as high as the row. It is set
            // only for items with a separate arrow; for others it stays as Paint emptied it.
            m_rectButton = CRect(rect.right - width, rect.top, rect.right, rect.bottom);
            look->DrawMenuItemSeparatorMark(dc, m_rectButton, highlighted);
        }
        CRect arrowRect = rect;
        const COLORREF previous = dc->SetTextColor(textColor);
        dc->DrawText(symbol, &arrowRect, kShortcutFormat);
        dc->SetTextColor(previous);
        // Fonts come out in reverse order: this brings back the font used for the label, perhaps
        // the bold one, and the line further down then restores the caller's.
        dc->SelectObject(symbolPrevious);
    }
    if (previousFont != nullptr) dc->SelectObject(previousFont);
    dc->SetTextColor(previousText);
    dc->SetBkMode(previousMode);
}
