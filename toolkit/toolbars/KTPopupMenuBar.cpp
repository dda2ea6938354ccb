/*
 * Holds and lays out the items of a popup menu as a toolbar in menu mode, as text rows or as a
 * palette of images. ImportFromMenu turns a menu handle into buttons, leaving out rarely used
 * commands and remembering their mnemonics; ExportToMenu goes the other way. CalcSize must run
 * before LayoutButtons, because it records the column edges that the layout places items by. Both
 * work with the popup window around the bar, which can supply the font, row height, opener and
 * message window; without such a popup the code falls back to defaults.
 */
#include "toolkit/toolbars/KTPopupMenuBar.h"

#include <algorithm>
#include <cctype>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceMenus.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTParentFrame.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuItems.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/graphics/MenuGlyphs.h"

// Gives the class the run-time type information that casts rely on and lets an archive create it,
// under schema number 1.
IMPLEMENT_SERIAL(CKTPopupMenuBar, CKTToolBar, 1)

namespace {

// These sizes are unscaled pixels. The empty menu, the shortcut room and the separator gap are
// scaled for the bar's window where they are used.
constexpr int kEmptyMenuWidth = 50, kEmptyMenuHeight = 20;
constexpr int kShortcutExtra = 10;  // room between a label and its shortcut
constexpr int kSeparatorGap = 8;
constexpr int kOwnerRowExtra = 4;  // a row around an image its owner forces

// The bar's regular font (or the font its popup draws the items in)
// selected into a client DC for one pass.
class BarDc {
public:
    explicit BarDc(const CKTPopupMenuBar* bar)
        : m_window(bar->GetSafeHwnd()), m_hdc(::GetDC(m_window))
    {
        m_dc.Attach(m_hdc);
        const CKTPopupMenu* popup = bar->GetPopupMenu();
        // The popup's item font takes precedence, so that text is measured in the font it will be
        // drawn in.
        const HFONT items = popup != nullptr ? popup->GetItemFont() : nullptr;
        m_previous = m_dc.SelectObject(items != nullptr ? HGDIOBJ(items)
                                                        : KTGetGlobalUtils().GetRegularFont(m_window).GetSafeHandle());
    }
    ~BarDc()
    {
        m_dc.SelectObject(m_previous);
        // Detaching comes before the release, because a CDC that still holds the handle would
        // delete a DC that has to be given back with ReleaseDC.
        m_dc.Detach();
        ::ReleaseDC(m_window, m_hdc);
    }
    // A copy would restore the font and release the same DC a second time.
    BarDc(const BarDc&) = delete;
    BarDc& operator=(const BarDc&) = delete;
    CDC* get() { return &m_dc; }
    HWND window() const { return m_window; }

private:
    // The window must stay declared before the DC handle: members are initialized in this order,
    // and GetDC takes m_window.
    HWND m_window;
    HDC m_hdc;
    CDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

// The text row height of the font the bar's popup draws the items in: 2
// pixels over the font's height for fonts under 15 pixels, else 5; 0 when
// the popup supplies no font.
int ItemFontRowHeight(const CKTPopupMenuBar& bar)
{
    const CKTPopupMenu* popup = bar.GetPopupMenu();
    const HFONT font = popup != nullptr ? popup->GetItemFont() : nullptr;
    if (font == nullptr) return 0;
    const HWND window = bar.GetSafeHwnd();
    const HDC dc = ::GetDC(window);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    // Zeroed, so a failed query leaves a height of 0 and the function reports that there is no
    // font row.
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
    if (metrics.tmHeight <= 0) return 0;
    // A height of 14 gives 16, while 15 gives 20.
    return metrics.tmHeight < 15 ? metrics.tmHeight + 2 : metrics.tmHeight + 5;
}

// A tab after the first character: the item shows a shortcut column.
BOOL HasShortcutPart(const CKTToolbarButton& item)
{
    return item.m_bText && item.m_strText.Find('\t') > 0;
}

// Whether the menu hides the command as rarely used.
BOOL HidesItem(const CKTPopupMenuBar& bar, BOOL showAll, UINT command)
{
    // Palettes and tracked menus show their rarely used commands, as does a caller that passes
    // showAll.
    return !bar.m_bPaletteMode && !bar.m_bTrackMode && !showAll && KTMenuOptions::IsFilteringRarelyUsed() &&
           CKTToolBar::IsCommandRarelyUsed(command);
}

}  // namespace

CKTPopupMenuBar::CKTPopupMenuBar() { SetMenuMode(TRUE); }

// Null before the window exists and also when the parent is some other kind of window, so callers
// have to test the result.
CKTPopupMenu* CKTPopupMenuBar::GetPopupMenu() const
{
    return GetSafeHwnd() != nullptr ? DYNAMIC_DOWNCAST(CKTPopupMenu, GetParent()) : nullptr;
}

// Finds the window that gets the commands: a popup with its own message window comes first, then
// the owner, then the parent. In track mode there is none, and null is returned.
CWnd* CKTPopupMenuBar::GetCommandTarget() const
{
    if (m_bTrackMode) return nullptr;
    CKTPopupMenu* popup = GetPopupMenu();
    if (popup != nullptr && popup->GetMessageWnd() != nullptr) return popup;
    CWnd* target = GetOwner();
    if (target == nullptr) target = GetParent();
    // With m_bRouteToFrame set, a target that is not a frame is passed over in favour of the
    // parent frame.
    if (target != nullptr && target->GetSafeHwnd() != nullptr && (!m_bRouteToFrame || target->IsFrameWnd()))
        return target;
    return FindParentFrameWnd(const_cast<CKTPopupMenuBar*>(this), FALSE);
}

UINT CKTPopupMenuBar::HiddenItemCommand(char mnemonic) const
{
    // The mnemonic is looked up in upper case. The cast to unsigned char matters because toupper
    // is undefined for negative values, which accented letters can have.
    const auto found = m_hiddenMnemonics.find(static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic))));
    return found != m_hiddenMnemonics.end() ? found->second : 0;
}

// Returns the position of the first item with this command, or -1. Separators are counted, so the
// result fits GetButton.
int CKTPopupMenuBar::CommandToIndex(UINT command) const
{
    int index = 0;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr; ++index)
        if (static_cast<CKTToolbarButton*>(Buttons().GetNext(at))->m_nID == command) return index;
    return -1;
}

// ---- items ----

BOOL CKTPopupMenuBar::ImportFromMenu(HMENU menu, BOOL showAll)
{
    // Clearing comes before the handle is tested, so an invalid menu leaves the bar empty and
    // returns FALSE.
    RemoveAllButtons();
    m_bAreAllCommandsShown = TRUE;
    m_hiddenMnemonics.clear();
    if (menu == nullptr || !::IsMenu(menu)) return FALSE;

    // The window that prepares the menu's items: the frame, or the popup's own message window.
    const CKTPopupMenu* popup = GetPopupMenu();
    // Without a popup the top-level frame is used, and failing that the application's main window;
    // a popup's message window replaces either.
    CWnd* notify = popup != nullptr ? popup->NotifyFrame() : (GetSafeHwnd() != nullptr ? GetTopLevelFrame() : nullptr);
    if (notify == nullptr) notify = AfxGetMainWnd();
    if (popup != nullptr && popup->GetMessageWnd() != nullptr) notify = popup->GetMessageWnd();
    // A sub-menu of a menu tracked from a toolbar shows every command.
    if (CKTToolBar::IsMouseHookInstalled() && popup != nullptr && CKTPopupMenu::GetParentPopupMenu(popup) != nullptr)
        showAll = TRUE;
    if (notify != nullptr && notify->GetSafeHwnd() != nullptr) {
        const int opener = popup != nullptr ? popup->ParentButtonIndex() : 0;
        // Sent before the items are counted, because the handler may add, remove or change them.
        // An opener index of -1 is sent as 0, and the zero high word says that this is not a
        // window menu.
        notify->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(std::max(opener, 0), 0));
    }

    const int count = ::GetMenuItemCount(menu);
    const int columns = KTPaletteColumns(count, m_nPaletteRows);
    int shown = 0;
    for (int position = 0; position < count; ++position) {
        KTMenuItem item;
        if (!KTReadMenuItem(menu, position, item)) continue;
        if (item.IsSeparator()) {
            const int last = GetCount() - 1;
            const BOOL afterSeparator = last >= 0 && GetButton(last)->IsSeparator();
            // Separators are dropped in a palette, at the top, after another separator and at the
            // very end of the menu.
            if (!m_bPaletteMode && last >= 0 && !afterSeparator && position != count - 1) InsertSeparatorAt();
            continue;
        }
        if (HidesItem(*this, showAll, item.command)) {
            // A command that is not permitted is left out without a trace: it does not make the
            // menu count as shortened, and its mnemonic is not kept.
            if (CKTToolBar::IsCommandPermitted(item.command)) {
                m_bAreAllCommandsShown = FALSE;
                const char mnemonic = CKTToolbarButton::GetMnemonicChar(item.text);
                // Lets HiddenItemCommand find a command that has no row. Where two hidden items
                // share a mnemonic, the later one replaces the earlier.
                if (mnemonic != 0) m_hiddenMnemonics[mnemonic] = item.command;
            }
            continue;
        }
        CKTToolbarButton* button = nullptr;
        if (m_bPaletteMode) {
            button = new CKTToolbarButton(item.command, CommandImageIndex(item.command, FALSE), item.text);
            ++shown;
            // With 4 columns the 4th, 8th and 12th images end their rows. The count covers images
            // added, not menu positions, so skipped items leave no gaps.
            button->m_bWrap = shown % columns == 0;  // a row ends after every columns-th image
        } else {
            auto* menuButton = new CKTToolbarMenuButton(item.command, item.subMenu, -1, item.text);
            const int userImage = TheCommandManager()->GetMenuUserImage(item.command);
            // A negative index means the command has no user image, and the button keeps the image
            // it was built with.
            if (userImage >= 0) {
                menuButton->SetUserImageFlag(TRUE);
                menuButton->SetImageIndex(userImage);
            }
            if (item.IsRadio()) menuButton->m_bIsRadio = TRUE;
            button = menuButton;
        }
        button->m_bImage = button->GetImage() >= 0;
        button->m_dwdItemData = item.data;
        // The menu's state bits are added to the style the button already has, so its own bits
        // survive.
        UINT style = button->GetStyle();
        if (item.IsDisabled()) style |= CKTToolbarButton::kDisabled;
        if (item.IsChecked()) style |= CKTToolbarButton::kChecked;
        if (item.IsColumnBreak()) style |= CKTToolbarButton::kMenuColumnBreak;
        button->SetStyle(style);
        InsertButtonObject(button);
    }
    // A separator that ended up last (the items after it were hidden) goes too.
    while (GetCount() > 0 && GetButton(GetCount() - 1)->IsSeparator()) RemoveButtonAt(GetCount() - 1);
    // Kept for CalcSize, which measures this command in bold, and for ExportToMenu, which marks it
    // again.
    m_uiDefaultMenuCmdId = KTMenuDefaultCommand(menu);
    return TRUE;
}

// Builds a new menu that the caller owns and must destroy. Buttons that are not menu buttons, such
// as the plain ones of a palette, are left out. Null means that the menu could not be created.
HMENU CKTPopupMenuBar::ExportToMenu() const
{
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(Buttons().GetNext(at));
        if (button->IsSeparator()) {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTToolbarButton*>(button));
        if (item == nullptr) continue;
        UINT flags = 0;
        if (button->GetStyle() & CKTToolbarButton::kMenuColumnBreak) flags |= MF_MENUBREAK;
        if (button->GetStyle() & CKTToolbarButton::kDisabled) flags |= MF_GRAYED;
        if (button->GetStyle() & CKTToolbarButton::kChecked) flags |= MF_CHECKED;
        if (item->m_bIsRadio) flags |= MFT_RADIOCHECK;
        // When no sub-menu can be made, the item is still added, as a plain string.
        HMENU sub = item->m_nID == CKTToolbarButton::kSubMenuCommand ? item->CreateMenu() : nullptr;
        const BOOL appended = sub != nullptr
                                  ? ::AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item->m_strText)
                                  : ::AppendMenuA(menu, flags | MF_STRING, item->m_nID, item->m_strText);
        // Once appended, a sub-menu belongs to its parent menu and is destroyed with it; after a
        // failed append it has to be destroyed here.
        if (!appended && sub != nullptr) ::DestroyMenu(sub);
    }
    if (m_uiDefaultMenuCmdId != 0) ::SetMenuDefaultItem(menu, m_uiDefaultMenuCmdId, FALSE);
    return menu;
}

// ---- measuring ----

int CKTPopupMenuBar::TextRowHeight() const
{
    // A positive m_iTextRowHeight wins, then the popup's item font, then the regular font.
    // CalcSize and LayoutButtons set the member to -1 when they finish, which forces the font to
    // be measured again.
    const int fontRow = m_iTextRowHeight > 0 ? m_iTextRowHeight : ItemFontRowHeight(*this);
    const int own = fontRow > 0 ? fontRow : KTGetGlobalUtils().GetTextHeight(GetSafeHwnd());
    CKTPopupMenu* popup = GetPopupMenu();
    // The popup has the last word and may change the measured height.
    return popup != nullptr ? popup->GetRowHeight(own) : own;
}

namespace {

// The image size a breadcrumb's menu gives its rows: the control's own image
// size with a margin, while the context-menu manager is asked to use it.
bool OwnerImageSize(const CKTPopupMenuBar& bar, CSize& size)
{
    // Size is written just when the function returns true, so callers must check the result before
    // they use it.
    if (g_pContextMenuManager == nullptr || !g_pContextMenuManager->GetUseOwnerImages()) return false;
    const CKTPopupMenu* popup = bar.GetPopupMenu();
    const CKTBreadcrumb* crumb = popup != nullptr ? popup->ShownForBreadcrumb() : nullptr;
    if (crumb == nullptr) return false;
    constexpr int kOwnerImageMargin = 2;
    const int margin = KTGetGlobalUtils().ScaleIntForWindow(kOwnerImageMargin, bar.GetSafeHwnd());
    // An image of 16 by 16 becomes 18 by 18 where no scaling applies.
    size = crumb->GetImageSize() + CSize(margin, margin);
    return true;
}

}  // namespace

int CKTPopupMenuBar::GetRowHeight() const
{
    CSize forced;
    // With an image height of 34 and a text row of 20, the row is 34 + 4 = 38 pixels high. This
    // path leaves the button height out.
    if (OwnerImageSize(*this, forced)) return std::max<int>(forced.cy, TextRowHeight()) + kOwnerRowExtra;
    return std::max(ButtonHeight(), TextRowHeight());
}

CSize CKTPopupMenuBar::GetEmptyMenuSize() const
{
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    return CSize(utils.ScaleIntForWindow(kEmptyMenuWidth, GetSafeHwnd()),
                 utils.ScaleIntForWindow(kEmptyMenuHeight, GetSafeHwnd()));
}

CSize CKTPopupMenuBar::GetItemImageSize() const
{
    CSize forced;
    return OwnerImageSize(*this, forced) ? forced : ScaledMenuImageSize();
}

int CKTPopupMenuBar::ScaledGap() const { return KTGetGlobalUtils().ScaleIntForWindow(kSeparatorGap, GetSafeHwnd()); }

int CKTPopupMenuBar::GutterWidth() const
{
    if (!HasGutter()) return 0;
    CRect margins;
    CKTVisualManager::Current()->GetMenuItemMargins(margins);
    // A 16-pixel image with a left margin of 3 gives 16 + 6 + 2 = 24. Two image columns make 48,
    // and the extra border is added once in both cases.
    const int column = GetItemImageSize().cx + 2 * margins.left + 2;
    const CKTPopupMenu* popup = GetPopupMenu();
    const bool twoColumns = popup != nullptr && popup->GetImageColumnMode() == CKTPopupMenu::kImageColumnDouble;
    return (twoColumns ? 2 * column : column) + m_nExtraBorder;
}

// Relies on the flag set by the last CalcSize, so it can be out of date after a text or width
// limit changes.
BOOL CKTPopupMenuBar::IsItemFitting(const CKTToolbarButton* item) const { return item->m_bWholeText; }

CSize CKTPopupMenuBar::CalcFixedLayout(BOOL /*stretch*/, BOOL /*horizontal*/) { return CalcSize(); }

// Walks the items once, adding up heights and keeping the widest item of the current column.
// Besides the size it leaves results for others: the column edges for LayoutButtons, the fitting
// flag for IsItemFitting and the common badge width in the menu items.
CSize CKTPopupMenuBar::CalcSize()
{
    if (m_bPaletteMode) return CalcPaletteSize();
    BarDc dc(this);
    m_columnEdges.clear();
    if (GetCount() == 0) {
        const CSize empty = GetEmptyMenuSize();
        // Even an empty menu records one edge. Unscaled and without an extra border, its size is
        // 52 by 22.
        m_columnEdges.push_back(empty.cx + 2);
        return CSize(empty.cx + 2 + 2 * m_nExtraBorder, empty.cy + 2 + 2 * m_nExtraBorder);
    }
    const CSize image = GetItemImageSize();
    const CSize itemDefault(image.cx + 2, std::max(image.cy + 2, TextRowHeight()));
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    const int shortcutExtra = KTGetGlobalUtils().ScaleIntForWindow(kShortcutExtra, dc.window());
    int columnWidth = 0, columnHeight = 0, nextColumnX = 0, tallest = 0, widestBadge = 0;
    const CKTPopupMenu* popup = GetPopupMenu();
    const bool addRemoveMenu = popup != nullptr && popup->GetImageColumnMode() == CKTPopupMenu::kImageColumnDouble;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        auto* item = static_cast<CKTToolbarButton*>(Buttons().GetNext(at));
        // Command 0 stands for "no default", so items with id 0 must not match it and be measured
        // in bold.
        const BOOL isDefault = item->m_nID != 0 && item->m_nID == m_uiDefaultMenuCmdId;
        CGdiObject* previous = isDefault ? dc.get()->SelectObject(&KTGetGlobalUtils().GetBoldFont(dc.window())) : nullptr;
        const CSize size = item->CalcSize(dc.get(), itemDefault, TRUE);
        // The regular font goes back in at once, or the items that follow would be measured in
        // bold as well.
        if (previous != nullptr) dc.get()->SelectObject(previous);
        if (!addRemoveMenu && item->HasBadge()) widestBadge = std::max<int>(widestBadge, item->GetBadgeSize().cx);
        // A break counts just when the current column already holds something, so a break on the
        // first item opens no empty column. In customize mode the items stay in one column.
        if ((item->GetStyle() & CKTToolbarButton::kMenuColumnBreak) && !customizing && columnHeight > 0) {
            tallest = std::max(tallest, columnHeight);
            // A first column 120 wide puts the next one at 121, which is also the recorded edge.
            // If the second is 80 wide, the total below is 121 + 80 + 2 = 203.
            nextColumnX += columnWidth + 1;
            m_columnEdges.push_back(nextColumnX);
            columnWidth = columnHeight = 0;
        }
        if (item->IsSeparator()) {
            // A separator adds height but has no say in the column's width.
            columnHeight += ScaledGap();
            continue;
        }
        columnHeight += size.cy;
        const int width = size.cx + (HasShortcutPart(*item) ? shortcutExtra : 0);
        // The 2 pixels kept back are those added to the total width below. With a limit of 200, an
        // item of 198 fits and one of 199 does not; zero or less means no limit.
        item->m_bWholeText = m_iMaxWidth <= 0 || width <= m_iMaxWidth - 2;
        columnWidth = std::max(columnWidth, width);
    }
    tallest = std::max(tallest, columnHeight);
    int width = nextColumnX + columnWidth + 2;
    if (m_iMaxWidth > 0) width = std::min(width, m_iMaxWidth);
    // Applied after the maximum, so the minimum wins if the two conflict.
    if (m_iMinWidth > 0) width = std::max(width, m_iMinWidth);
    m_columnEdges.push_back(width);
    m_iTextRowHeight = -1;
    // Badges line up in one column as wide as the widest.
    if (widestBadge > 0)
        for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;)
            if (auto* menuItem = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, Buttons().GetNext(at)))
                menuItem->m_nBadgeColumnWidth = widestBadge;
    // A width of 203 and a tallest column of 110, with an extra border of 1, give 205 by 114.
    return CSize(width + 2 * m_nExtraBorder, tallest + 2 + 2 * m_nExtraBorder);
}

CSize CKTPopupMenuBar::CalcPaletteSize() { return CalcLayoutSize(FALSE); }

// ---- layout ----

void CKTPopupMenuBar::LayoutButtons()
{
    // Without a window there is no client area to fill, and a locked layout keeps its present
    // rectangles.
    if (GetSafeHwnd() == nullptr || m_bLayoutLocked) return;
    if (m_bPaletteMode) {
        LayoutPalette();
        return;
    }
    BarDc dc(this);
    // A negative left inset means that the separator insets are not yet known; after the first
    // layout the stored values are reused.
    if (m_iSeparatorLeft < 0) {
        m_iSeparatorLeft = KTGetGlobalUtils().ScaleIntForWindow(3, dc.window()) + CKTToolBar::MenuImageSize().cx / 2;
        m_iSeparatorRight = CMenuGlyphs::GlyphSize().cx;
    }
    CRect client;
    GetClientRect(client);
    client.DeflateRect(m_nExtraBorder, m_nExtraBorder);
    const int rowHeight = GetRowHeight();
    // Scrolling moves the rows up by whole row heights. With the client top at 0, rows of 20 and
    // an offset of 3, the first row starts at -59, and the items scrolled past lie above the
    // visible area.
    const int top = client.top - rowHeight * m_iOffset + 1;
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    const CSize image = GetItemImageSize();
    // The same default size as in CalcSize, so that the rows take up the height that was measured.
    const CSize itemDefault(image.cx + 2, std::max(image.cy + 2, TextRowHeight()));
    // Column edges come from the last measure; a layout never opens more columns than it found.
    size_t column = 0;
    // Past the last edge the last one is used again. In customize mode, or before any measure, the
    // single column takes the whole client width.
    auto edgeOf = [&](size_t index) {
        if (customizing || m_columnEdges.empty()) return client.Width();
        return m_columnEdges[std::min(index, m_columnEdges.size() - 1)];
    };
    int left = client.left, right = edgeOf(0), y = top;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        auto* item = static_cast<CKTToolbarButton*>(Buttons().GetNext(at));
        // As in CalcSize, a break at the top of a column is ignored; y still equal to top means
        // that nothing has been placed there.
        if ((item->GetStyle() & CKTToolbarButton::kMenuColumnBreak) && !customizing && y != top &&
            column + 1 < m_columnEdges.size()) {
            ++column;
            y = top;
            left = client.left + right + 1;
            right = edgeOf(column);
        }
        if (item->IsSeparator()) {
            const int height = ScaledGap();
            // The separator's line is inset on both sides, and its rectangle takes the full gap,
            // the height CalcSize counted for it.
            item->SetRect(CRect(left + m_iSeparatorLeft, y, client.left + right - m_iSeparatorRight, y + height));
            y += height;
            continue;
        }
        const int height = item->CalcSize(dc.get(), itemDefault, TRUE).cy;
        item->SetRect(CRect(left, y, client.left + right, y + height));
        y += height;
    }
    m_iTextRowHeight = -1;
}

// While customizing inside a popup, a change to the items can change the popup's size, so the
// popup measures first. The base class handles the other cases.
void CKTPopupMenuBar::RecalcLayout()
{
    CKTPopupMenu* popup = GetPopupMenu();
    if (!KTToolBarClass::IsCustomizeMode() || popup == nullptr) {
        CKTToolBar::RecalcLayout();
        return;
    }
    // The popup measures the rows and sizes the bar with itself.
    popup->LayoutAndPosition();
    // Must follow the popup's layout, because the items are placed in the bar's new client area.
    LayoutButtons();
    popup->Invalidate();
    Invalidate();
}

void CKTPopupMenuBar::LayoutPalette() { CKTToolBar::LayoutButtons(); }

// The direction given by the caller is ignored, and the look gets FALSE for it.
void CKTPopupMenuBar::DrawSeparator(CDC* dc, const CRect& rect, BOOL /*horizontal*/)
{
    CKTVisualManager::Current()->DrawSeparator(dc, this, rect, FALSE);
}

void CKTPopupMenuBar::OnFillBackground(CDC* dc) { DrawRarelyUsedBands(dc); }

// Shades the image column beside rarely used commands, joining neighbours into one band. Nothing
// is drawn in customize mode, in a palette, or when recently used menus are off.
void CKTPopupMenuBar::DrawRarelyUsedBands(CDC* dc)
{
    if (dc == nullptr || KTToolBarClass::IsCustomizeMode() || !KTMenuOptions::RecentlyUsedMenus() || m_bPaletteMode)
        return;
    const CKTPopupMenu* popup = GetPopupMenu();
    const CKTToolbarMenuButton* opener = popup != nullptr ? popup->GetParentButton() : nullptr;
    // The button that opened the popup can refuse the filter for its menu, and then the shading
    // goes too.
    if (opener != nullptr && !opener->IsRecentlyUsedFilterAllowed()) return;
    // Accepts null, which the loop passes when it looks beyond the last item.
    auto isRare = [](const CKTToolbarButton* item) {
        return item != nullptr && !item->IsSeparator() && CKTToolBar::IsCommandRarelyUsed(item->m_nID);
    };
    CKTVisualManager* look = CKTVisualManager::Current();
    CRect band;
    BOOL inRun = FALSE;
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        const CKTToolbarButton* item = GetButton(index);
        // A separator inside a run of rarely used items does not end it.
        if (inRun && item->IsSeparator() && isRare(index + 1 < count ? GetButton(index + 1) : nullptr)) continue;
        if (isRare(item)) {
            if (!inRun) band = item->Rect();
            inRun = TRUE;
            continue;
        }
        if (inRun) {
            // Rare items at 20 to 40 and 40 to 60, followed by an ordinary one, give a single band
            // from 20 to 60.
            band.bottom = item->Rect().top;
            look->FillMenuImageColumn(dc, band);
            inRun = FALSE;
        }
    }
    // A run that lasts to the end has no following item to close it, so the bottom of the last
    // item does.
    if (inRun) {
        band.bottom = GetButton(count - 1)->Rect().bottom;
        look->FillMenuImageColumn(dc, band);
    }
}

// Leaving the rectangle untouched makes the client area fill the whole window; with no frame left
// over, OnNcPaint has nothing to draw.
void CKTPopupMenuBar::OnNcCalcSize(BOOL /*calcValidRects*/, NCCALCSIZE_PARAMS* /*params*/) {}

void CKTPopupMenuBar::OnNcPaint() {}

BOOL CKTPopupMenuBar::BuildOriginalItems(UINT menuResourceId)
{
    CObList originals;
    // The empty list is handed over before the checks that can return FALSE, and the loaded items
    // follow just on success.
    SetOriginalButtons(originals);
    const CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr || !workspace->IsResourceSmartUpdate()) return FALSE;
    if (!KTLoadOriginalItems(menuResourceId, TRUE, CKTToolbarButton::kSubMenuCommand, TRUE, originals)) return FALSE;
    SetOriginalButtons(originals);
    return TRUE;
}

// Changes the style and repaints as little as possible. An unknown index or an unchanged style
// does nothing.
void CKTPopupMenuBar::SetButtonStyle(int index, UINT style)
{
    constexpr UINT kCheckBoxKind = 0x2;
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr || button->GetStyle() == style) return;
    // A disabled button cannot stay pressed, so that bit is removed before the style is stored.
    if ((style & CKTToolbarButton::kDisabled) != 0) style &= ~CKTToolbarButton::kPressed;
    const UINT old = button->GetStyle();
    button->SetStyle(style);
    const UINT changed = old ^ style;
    // No repaint is requested without a window, for a button pressed both before and after, or
    // when the check-box bit is the sole difference.
    if (GetSafeHwnd() == nullptr || (old & style & CKTToolbarButton::kPressed) != 0 || changed == kCheckBoxKind) return;
    CRect area = button->Rect();
    if ((changed & CKTToolbarButton::kChecked) != 0 && DYNAMIC_DOWNCAST(CKTToolbarMenuButton, button) != nullptr) {
        const int margin = CKTVisualManager::Current()->GetMenuImageMargin();
        area.left += margin;
        // A changed check mark affects the image area. For an item at 0 with a margin of 3 and a
        // 16-pixel image, this is 3 to 22, widened to 1 to 24 with borders of 1 pixel.
        area.right = area.left + GetItemImageSize().cx + margin;
        area.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
    }
    InvalidateRect(area);
}

// Fetches the description of a command. The question goes to the toolbar that opened the popup,
// else to the popup's frame; a bar outside a popup uses the base class.
BOOL CKTPopupMenuBar::ForwardToParentFrame(UINT command, CString& description) const
{
    constexpr int kFirstReserved = -120;
    description.Empty();
    // Command 0 and ids that read as -120 to -1 when signed have no description. For example,
    // 0xFFFFFFFF is -1 and is turned away here.
    if (command == 0 || (int(command) >= kFirstReserved && int(command) < 0)) return FALSE;
    const CKTPopupMenu* popup = GetPopupMenu();
    // The opener's toolbar (a parent menu passes the question on up its chain).
    if (const CKTToolBar* opener = popup != nullptr ? popup->GetParentToolBar() : nullptr;
        opener != nullptr && opener != this)
        return opener->ForwardToParentFrame(command, description);
    if (popup == nullptr) return CKTToolBar::ForwardToParentFrame(command, description);
    CFrameWnd* frame = popup->NotifyFrame();
    if (frame == nullptr) return FALSE;
    frame->GetMessageString(command, description);
    // The frame's call gives no usable result here, so an empty text is what marks a command
    // without a description.
    return !description.IsEmpty();
}
