// What the themed combo box draws: its field with the prompt or the
// standard control's own content captured into a memory DC, the drop
// button and border through the look, and its items.
#include <algorithm>

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// an item's text as a plain character.
constexpr UINT kFieldFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// The low two bits hold a number, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST
// 3. Compare the result for equality, since testing the CBS_DROPDOWN bit would also match a
// drop-down list.
DWORD ComboTypeOf(DWORD style) { return style & 3; }

// Without glass, the color argument is ignored and the text takes whatever colour, font and
// background mode the DC holds, so callers set these first and also pass the colour for the glow
// path.
void DrawFieldText(CDC& dc, const CString& text, CRect rect, UINT format, BOOL onGlass, COLORREF color)
{
    if (onGlass) {
        CKTVisualManager::Current()->DrawTextWithGlow(&dc, text, rect, format, 0, color);
        return;
    }
    dc.DrawText(text, &rect, format);
}

}  // namespace

// Fills the row and returns the colour its text should have. Glass wins over the look, and the
// look over the system colours. A disabled combo still gets its normal fill; only the returned
// text colour turns grey.
COLORREF CKTComboBox::FillItemBackground(CDC* dc, int index, CRect rect, BOOL focused, BOOL selected)
{
    const bool disabled = !IsWindowEnabled();
    if (m_bOnGlass) {
        dc->FillSolidRect(rect, globalData.clrWindow);
        return disabled ? globalData.clrGrayText : globalData.clrWindowText;
    }
    if (m_bVisualManagerStyle) {
        const COLORREF text = CKTVisualManager::Current()->DrawComboBoxItem(dc, this, index, rect, selected, focused);
        return disabled ? globalData.clrGrayText : text;
    }
    ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (disabled) return globalData.clrGrayText;
    return ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

// The image collection takes precedence: the image list is used only while the collection is
// empty. FALSE means nothing was drawn, either because the item has no image or because there is
// no source for it.
BOOL CKTComboBox::DrawItemImage(CDC* dc, CRect rect, int index, BOOL disabled)
{
    const int image = GetItemImage(index);
    if (image < 0 || (m_hImageList == nullptr && m_itemImages.GetCount() == 0)) return FALSE;
    if (m_itemImages.GetCount() > 0) {
        return m_itemImages.DrawInRect(dc->GetSafeHdc(), rect, image, CKTToolBarImages::kCentre,
                                       CKTToolBarImages::kCentre, CRect(), disabled ? 127 : 255);
    }
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_hImageList, &cx, &cy);
    // An image taller than the row starts at the row's top instead of above it. With top 10,
    // height 16 and an image of 20, centring gives 8, which is raised to 10.
    const int top = std::max(int(rect.top), int(rect.top + (rect.Height() - cy) / 2));
    return ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), rect.left, top, ILD_TRANSPARENT);
}

void CKTComboBox::DrawItemSeparator(CDC* dc, CRect rect, int index)
{
    if (!IsItemGroupStart(index)) return;
    // In the look's mode the line appears only while a list item is being drawn, so the closed
    // field shows no separator for a selected group start.
    if (m_bVisualManagerStyle && !m_bDrawingListItem) return;
    CPen pen(PS_SOLID, 1, m_bVisualManagerStyle ? globalData.clrBtnShadow : globalData.clrBarShadow);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    dc->SelectObject(old);
}

// The height can only grow here: the larger of the incoming value and GetItemHeight() is kept. The
// width is that of the whole combo window.
void CKTComboBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    if (measureItem == nullptr) return;
    CRect window;
    GetWindowRect(window);
    measureItem->itemWidth = UINT(window.Width());
    measureItem->itemHeight = UINT(std::max(int(measureItem->itemHeight), GetItemHeight()));
}

// Draws one item, either as a list row or as the closed field, which PrintOwnerDrawnField requests
// through a structure it fills itself. The DC state is saved on entry and restored at the end, so
// clipping, colours and modes set here do not reach the caller.
void CKTComboBox::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem == nullptr || drawItem->hDC == nullptr) return;
    CKTWindowDpiState dpiScope(GetSafeHwnd());
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const int saved = dc->SaveDC();
    // Without a wrapped list the two cases are not told apart, and everything is treated as a list
    // row.
    const bool inList = m_bDrawingListItem || m_wndList.GetSafeHwnd() == nullptr;
    const DWORD style = GetStyle();
    const bool rightToLeft = (GetExStyle() & WS_EX_RIGHT) != 0;
    // The edit is a separate window lying over the field, so its area is cut out of the clip
    // region before the background is filled.
    if (!inList && ComboTypeOf(style) == CBS_DROPDOWN && HasEditWindow()) {
        CRect edit;
        m_wndEdit.GetWindowRect(edit);
        ScreenToClient(edit);
        dc->ExcludeClipRect(edit);
    }
    BOOL selected = (drawItem->itemState & ODS_SELECTED) != 0;
    // While the field is being captured, the highlight follows the open list and replaces the
    // focus-based state set by PrintOwnerDrawnField.
    if (m_bPrintingClient) selected = GetDroppedState();
    const BOOL savedGlass = m_bOnGlass;
    // Glass applies to the field alone. The member is switched off for list rows because
    // FillItemBackground and DrawFieldText read it, and it must be put back before returning.
    if (!(drawItem->itemState & ODS_COMBOBOXEDIT)) m_bOnGlass = FALSE;
    const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;

    CRect rect = drawItem->rcItem;
    COLORREF text = globalData.clrWindowText;
    if (selected && !inList) rect.right -= 1;
    // In these two cases no background is filled, so what is already in the DC stays visible
    // behind grey text: a disabled combo on a toolbar, and a field with an edit that the look does
    // not theme.
    if (!inList && ((disabled && IsOnToolBar()) ||
                    (HasEditWindow() && !CKTVisualManager::Current()->IsThemedComboBoxEdit(this)))) {
        text = globalData.clrGrayText;
    } else {
        const COLORREF filled = FillItemBackground(dc, int(drawItem->itemID), rect, FALSE, selected);
        // A returned COLORREF(-1) means no preference and keeps the window text colour.
        if (filled != COLORREF(-1)) text = filled;
    }
    dc->SetBkMode(TRANSPARENT);
    // With nothing selected the item number is -1 stored as unsigned. The cast makes it negative
    // again, and only the background is drawn.
    const int index = int(drawItem->itemID);
    if (index >= 0) {
        // The indent shows an item's place within the list, so the captured field leaves it out
        // and starts at the edge.
        if (!m_bPrintingClient) {
            const int indent = std::max(GetItemIndent(index), 0);
            if (rightToLeft) rect.right -= indent;
            else rect.left += indent;
        }
        // A zero image size reserves no space. Otherwise the space is taken even if this item has
        // no image, which keeps the texts aligned. With left 0, a margin of 3, a 16 wide image and
        // Scaled(2) giving 2, the image spans 3 to 19, left becomes 18, and the margin applied
        // again puts the text at 21.
        const CSize image = GetImageSize();
        if (image.cx != 0 && image.cy != 0) {
            CRect imageRect = rect;
            imageRect.top = rect.top + (rect.Height() - image.cy) / 2;
            imageRect.bottom = imageRect.top + image.cy;
            if (rightToLeft) {
                imageRect.right = rect.right - m_nTextMargin;
                imageRect.left = imageRect.right - image.cx;
                rect.right -= image.cx + Scaled(2);
            } else {
                imageRect.left = rect.left + m_nTextMargin;
                imageRect.right = imageRect.left + image.cx;
                rect.left += image.cx + Scaled(2);
            }
            DrawItemImage(dc, imageRect, index, disabled);
        }
        CString itemText;
        // An index at or past the count leaves the text empty instead of asking the control for a
        // missing item.
        if (index < GetCount()) GetLBText(index, itemText);
        CRect textRect = rect;
        textRect.DeflateRect(m_nTextMargin, 0);
        dc->SetTextColor(text);
        DrawFieldText(*dc, itemText, textRect, kFieldFormat | (rightToLeft ? DT_RIGHT : 0), m_bOnGlass, text);
        // Uses the untouched item rectangle, so the line spans the full width despite indent and
        // image.
        DrawItemSeparator(dc, CRect(drawItem->rcItem), index);
    }
    m_bOnGlass = savedGlass;
    if (!inList) dc->SelectClipRgn(nullptr);
    dc->RestoreDC(saved);
}

// ---------------------------------------------------------------- the field

void CKTComboBox::DrawPrompt(CDC& dc, CRect client, DWORD exStyle)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF color = m_clrPrompt;
    // COLORREF(-1) is the default of SetPromptText and stands for the light text colour of the
    // current mode.
    if (color == COLORREF(-1)) color = m_bVisualManagerStyle ? look->GetLightTextColor() : globalData.clrLightText;
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(GetFont());
    const int margin = Scaled(4);
    if (exStyle & (WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR)) client.right -= margin;
    else client.left += margin;
    if (CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) > 1) client.DeflateRect(1, 1);
    DrawFieldText(dc, m_strPrompt, client, kFieldFormat | ((exStyle & WS_EX_RIGHT) ? DT_RIGHT : 0), m_bOnGlass, color);
    dc.SelectObject(old);
}

// Returns true when the content is finished, either by the look alone or by the look's item
// background with the window text over it. False tells DoPaint to capture the standard control's
// content instead.
bool CKTComboBox::DrawThemedText(CDC& dc, CRect client, bool rightSide, int margin)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look->DrawComboBoxContent(&dc, this)) return true;
    if (!m_bVisualManagerStyle) return false;
    const BOOL focused = ::GetFocus() == GetSafeHwnd();
    // Focus serves as both the selected and the focused state, so the closed field is highlighted
    // while it has the keyboard.
    COLORREF text = look->DrawComboBoxItem(&dc, this, GetCurSel(), client, focused, focused);
    if (!IsWindowEnabled()) text = look->GetDisabledTextColor();
    const int scrollWidth = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL);
    CRect rect = client;
    // The button sits on the left here, so the scroll bar width is kept free there and the margin
    // goes to the opposite end.
    if (rightSide) {
        rect.left += scrollWidth;
        rect.right -= margin;
    } else {
        rect.right -= scrollWidth;
        rect.left += margin;
    }
    CString windowText;
    GetWindowText(windowText);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(GetFont());
    DrawFieldText(dc, windowText, rect, kFieldFormat | ((GetExStyle() & WS_EX_RIGHT) ? DT_RIGHT : 0), m_bOnGlass, text);
    dc.SelectObject(old);
    return true;
}

// Runs after the content so that the button and border lie on top of it. It also records the
// button's rectangle in m_rectDropButton, which is therefore only as current as the last paint.
void CKTComboBox::DrawButtonAndBorder(CDC& dc, CRect client, bool rightSide, bool rounded, bool drewContent,
                                      int margin)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const DWORD type = ComboTypeOf(GetStyle());
    // A simple combo has no drop button, and its border is drawn down to the bottom of its list.
    if (type == CBS_SIMPLE) {
        CRect border = client;
        if (m_wndList.GetSafeHwnd() != nullptr) {
            CRect list;
            m_wndList.GetWindowRect(list);
            ScreenToClient(list);
            border.bottom = list.bottom;
        }
        if (!drewContent) dc.Draw3dRect(border, globalData.clrBtnShadow, globalData.clrBtnShadow);
        else look->DrawControlBorder(&dc, border, this, m_bOnGlass);
        return;
    }
    const int width = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL) + margin;
    CRect button = client;
    CRect edit;
    if (HasEditWindow()) {
        m_wndEdit.GetWindowRect(edit);
        ScreenToClient(edit);
    }
    if (rightSide) {
        button.right = button.left + width;
        if (HasEditWindow()) button.right = std::min(button.right, edit.left + 1);
    } else {
        button.left = button.right - width;
        // The button may not reach over the edit. With a client right of 200, a width of 21 and an
        // edit ending at 183, left moves from 179 to 182, and the deflation below leaves a button
        // from 184 to 198.
        if (HasEditWindow()) button.left = std::max(button.left, edit.right - 1);
    }
    button.DeflateRect(2, 2);
    m_rectDropButton = button;
    {
        CKTDrawOnGlass glass(m_bOnGlass);
        // The flag belongs to the look object, which other controls also use, so its former value
        // is restored right after the button is drawn.
        const BOOL savedPainting = look->m_bEmbeddedButtonPaint;
        look->m_bEmbeddedButtonPaint = TRUE;
        look->DrawComboDropButton(&dc, m_rectDropButton, !IsWindowEnabled(), m_bDroppedDown, m_bDropButtonHot, this);
        look->m_bEmbeddedButtonPaint = savedPainting;
    }
    // The plain frame is kept for a square-cornered drop-down list whose content was captured. The
    // other cases take the look's border.
    if (!drewContent && !rounded && type == CBS_DROPDOWNLIST) dc.Draw3dRect(client, globalData.clrBtnShadow, globalData.clrBtnShadow);
    else look->DrawControlBorder(&dc, client, this, m_bOnGlass);
}

// Composes the whole field in a memory DC in a fixed order: background, content, button and
// border, then the inner ring. Each step paints over the one before. OnPaint and OnPrintClient
// both come here.
void CKTComboBox::DoPaint(CDC* target, BOOL drawPrompt)
{
    if (target == nullptr) return;
    CKTWindowDpiState dpiScope(GetSafeHwnd());
    CKTVisualManager* look = CKTVisualManager::Current();
    const int margin = Scaled(4);
    const DWORD type = ComboTypeOf(GetStyle());
    const DWORD exStyle = GetExStyle();
    const bool rightSide = (exStyle & (WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR)) != 0;
    const CSize corner = look->GetRoundedCornerSize(this);
    const bool rounded = (corner.cx != 0 || corner.cy != 0) && type != CBS_SIMPLE;
    CRect client;
    GetClientRect(client);

    CKTMemDC memory(*target, client, m_bOnGlass ? 255 : 0, 1.0);
    CDC& dc = memory.GetDC();
    COLORREF background = m_bVisualManagerStyle ? globalData.clrBtnHilite : globalData.clrWindow;
    if (type == CBS_SIMPLE) {
        CRect fill = client;
        // The list can end above the client's bottom edge, so the parent's background goes in
        // first and the control's own fill stops at the list.
        if (m_wndList.GetSafeHwnd() != nullptr) {
            globalData.DrawParentBackground(GetSafeHwnd(), &dc);
            CRect list;
            m_wndList.GetWindowRect(list);
            ScreenToClient(list);
            fill.bottom = list.bottom;
        }
        ::FillRect(dc.GetSafeHdc(), &fill, look->GetControlBackgroundBrush(this));
    } else if (rounded) {
        // The area outside rounded corners has to show the parent, so no solid fill is made.
        globalData.DrawParentBackground(GetSafeHwnd(), &dc);
    } else {
        dc.FillSolidRect(client, background);
    }

    bool drewContent = false;
    if (drawPrompt) DrawPrompt(dc, client, exStyle);
    else if (!IsOwnerDrawn()) drewContent = DrawThemedText(dc, client, rightSide, margin);
    // The flag marks this request as nested. Without it OnPrintClient could call DoPaint again and
    // recurse. SendMessage returns after the content is drawn, so the flag can be cleared at once.
    if (!drewContent && type != CBS_SIMPLE && !drawPrompt) {
        m_bPrintingClient = TRUE;
        SendMessage(WM_PRINTCLIENT, WPARAM(dc.GetSafeHdc()), PRF_CLIENT);
        m_bPrintingClient = FALSE;
        if (IsOwnerDrawn()) dc.SelectClipRgn(nullptr);
    }
    DrawButtonAndBorder(dc, client, rightSide, rounded, drewContent || drawPrompt, margin);
    // Covers the one pixel ring just inside the border with the background colour. The button
    // starts two pixels in and is not touched.
    if (!rounded) {
        CRect inner = client;
        inner.DeflateRect(1, 1);
        dc.Draw3dRect(inner, background, background);
    }
}

LRESULT CKTComboBox::OnPaint()
{
    if (globalData.bPlainPainting) return CComboBox::WindowProc(WM_PAINT, 0, 0);
    bool drawPrompt = false;
    if (!m_strPrompt.IsEmpty()) {
        const bool empty = GetWindowTextLength() == 0;
        // A combo with an edit leaves the prompt to that edit, and an empty string removes it once
        // there is text. The combo then draws no prompt itself.
        if (HasEditWindow()) m_wndEdit.SetPromptText(empty ? m_strPrompt : CString(), m_clrPrompt, FALSE);
        else drawPrompt = empty;
    }
    // This is decided before the paint DC exists, because the standard procedure calls BeginPaint
    // itself and would find the update region already validated.
    if (!m_bVisualManagerStyle && !m_bOnGlass && !drawPrompt) return CComboBox::WindowProc(WM_PAINT, 0, 0);
    CKTPaintDC dc(this);
    DoPaint(&dc, drawPrompt);
    return 0;
}

LRESULT CKTComboBox::OnNcPaint()
{
    if (globalData.bPlainPainting || (!m_bVisualManagerStyle && !m_bOnGlass)) {
        return CComboBox::WindowProc(WM_NCPAINT, 0, 0);
    }
    // A negative border size from the look means that no frame is drawn at all.
    if (CKTVisualManager::GetWindowBorderSize(this) < 0) return 0;
    CKTWindowDC dc(this);
    CRect window;
    GetWindowRect(window);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is moved
    // to 0, 0.
    window.OffsetRect(-window.TopLeft());
    CKTVisualManager::Current()->DrawControlBorder(&dc, window, this, m_bOnGlass);
    return 0;
}

// Stands in for the system's own draw request: it fills a DRAWITEMSTRUCT for the current selection
// and calls DrawItem directly. The rectangle leaves out a two pixel border and, except for a
// simple combo, the button's side.
void CKTComboBox::PrintOwnerDrawnField(CDC* dc)
{
    CRect rect;
    GetClientRect(rect);
    rect.DeflateRect(2, 2);
    if (ComboTypeOf(GetStyle()) != CBS_SIMPLE) {
        const int width = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL);
        if (GetExStyle() & (WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR)) rect.left += width;
        else rect.right -= width;
    }
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = UINT(GetDlgCtrlID());
    draw.itemID = UINT(GetCurSel());
    draw.itemAction = ODA_DRAWENTIRE;
    // Marks the field as opposed to a list row, which lets DrawItem keep the glass setting.
    draw.itemState = ODS_COMBOBOXEDIT;
    if (::GetFocus() == GetSafeHwnd()) draw.itemState |= ODS_SELECTED;
    if (!IsWindowEnabled()) draw.itemState |= ODS_DISABLED;
    draw.hwndItem = GetSafeHwnd();
    draw.hDC = dc->GetSafeHdc();
    draw.rcItem = rect;
    // With no selection there is no item to ask for data, and the field stays zero.
    if (int(draw.itemID) >= 0) draw.itemData = GetItemData(int(draw.itemID));
    // DrawItem selects no font of its own, so the control's font is put into the DC around the
    // call.
    CFont* old = dc->SelectObject(GetFont());
    DrawItem(&draw);
    dc->SelectObject(old);
}

// A nested request from DoPaint gets just the content: DrawItem for an owner-drawn combo, the
// standard control otherwise. A request from elsewhere gets the complete field through DoPaint
// when the look or a prompt requires it. Requests without PRF_CLIENT draw nothing.
LRESULT CKTComboBox::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if (!(lParam & PRF_CLIENT)) return 0;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (m_bPrintingClient && IsOwnerDrawn()) {
        PrintOwnerDrawnField(dc);
        return 0;
    }
    if (!m_bPrintingClient && ComboTypeOf(GetStyle()) != CBS_SIMPLE) {
        const bool prompt = !m_strPrompt.IsEmpty() && !HasEditWindow() && GetWindowTextLength() == 0;
        if (m_bVisualManagerStyle || prompt) {
            DoPaint(dc, prompt);
            return 0;
        }
    }
    return CComboBox::WindowProc(WM_PRINTCLIENT, wParam, lParam);
}
