/*
 * Wraps an owner-drawn "ComboBox" child and adds images, overlays and indents to its items. The
 * child holds the strings, item data and selection; a parallel vector holds the looks, so an
 * insertion or deletion has to change both at the same index. Drawing and reading an item both go
 * through ShowItem, which merges the stored look with the parent's answers for callback fields.
 * Asking the parent runs foreign code, so the control's state is fetched anew afterwards.
 */
#include "platform/controls/ComboBoxExControl.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/ComboBox.h"
#include "platform/controls/ComboBoxEx.h"
#include "platform/controls/CommonControlKit.h"
#include "platform/controls/ItemViewCommon.h"

namespace marlevo::controls {
namespace {

constexpr int kChildId = 1001;
// Counts the terminating zero, so an answer written into the buffer holds at most 1023 characters.
constexpr int kCallbackTextBytes = 1024;

// The -1 defaults mean "no image", not "ask the parent": only a bit in `callbacks` causes a
// question, so an item inserted without CBEIF_IMAGE is simply drawn without one.
struct ItemLook {
    int image = -1;
    int selectedImage = -1;
    int overlay = 0;
    int indent = 0;
    UINT callbacks = 0;  // the CBEIF_ fields the parent gives when asked
    std::optional<std::string> keptText;  // a callback text the parent let the control keep
};

// looks[i] belongs to the child's item i. The image list is only borrowed: nothing here destroys
// it, and CBEM_SETIMAGELIST hands the previous one back to the caller.
struct ComboExState {
    HWND combo = nullptr;
    std::vector<ItemLook> looks;  // beside the child's items
    HIMAGELIST images = nullptr;
    DWORD extended = 0;
    HFONT font = nullptr;
};

int Count(const ComboExState& s)
{
    return int(SendMessageA(s.combo, CB_GETCOUNT, 0, 0));
}

// Sets a field given in `mask`: a callback value makes the parent its keeper.
void StoreField(ItemLook& look, UINT mask, UINT field, int value, int& slot)
{
    // A field missing from the mask keeps both its value and its callback bit, so a partial update
    // leaves the rest of the look alone.
    if (!(mask & field))
        return;
    // For example, -1 for CBEIF_IMAGE sets that bit, and a later 3 clears it again and is used
    // directly.
    look.callbacks = value == I_IMAGECALLBACK ? look.callbacks | field : look.callbacks & ~field;
    slot = value;
}

void StoreLook(ItemLook& look, const COMBOBOXEXITEMA& item)
{
    StoreField(look, item.mask, CBEIF_IMAGE, item.iImage, look.image);
    StoreField(look, item.mask, CBEIF_SELECTEDIMAGE, item.iSelectedImage, look.selectedImage);
    StoreField(look, item.mask, CBEIF_OVERLAY, item.iOverlay, look.overlay);
    StoreField(look, item.mask, CBEIF_INDENT, item.iIndent, look.indent);
    // -1 must survive as the callback marker; other negative indents become 0, so -5 is stored as
    // 0.
    if (look.indent != I_INDENTCALLBACK)
        look.indent = std::max(0, look.indent);
    if (item.mask & CBEIF_TEXT) {
        // New text replaces an answer kept earlier; without the reset ShowItem would go on
        // preferring the old one.
        look.keptText.reset();
        if (item.pszText == LPSTR_TEXTCALLBACKA)
            look.callbacks |= CBEIF_TEXT;
        else
            look.callbacks &= ~UINT(CBEIF_TEXT);
    }
}

// Reads the child's string into a buffer one byte longer than its length, then cuts it at the
// terminator: "abc" takes 4 bytes and ends as 3. An error length of -1 counts as 0.
std::string ChildText(const ComboExState& s, int index)
{
    const LRESULT length = SendMessageA(s.combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
    std::string text(size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessageA(s.combo, CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A combo box has no message to replace a string, so the item is deleted and inserted again at the
// same index. That loses its item data and selection, hence both are read first and put back.
// `looks` needs no change, as the index stays the same.
void SetChildText(ComboExState& s, int index, const char* text)
{
    const LRESULT data = SendMessageA(s.combo, CB_GETITEMDATA, WPARAM(index), 0);
    const LRESULT selected = SendMessageA(s.combo, CB_GETCURSEL, 0, 0);
    SendMessageA(s.combo, CB_DELETESTRING, WPARAM(index), 0);
    SendMessageA(s.combo, CB_INSERTSTRING, WPARAM(index), LPARAM(text));
    SendMessageA(s.combo, CB_SETITEMDATA, WPARAM(index), data);
    if (selected == index)
        SendMessageA(s.combo, CB_SETCURSEL, WPARAM(index), 0);
}

// An item as shown: its own fields, and the parent's answers to CBEN_GETDISPINFOA for the
// callback ones (kept when it sets CBEIF_DI_SETITEM). False when the control went away meanwhile.
struct Shown {
    ItemLook look;
    std::string text;
};

bool ShowItem(HWND window, int index, Shown& shown)
{
    ComboExState* s = StateOf<ComboExState>(window);
    // A bad index is not a failure: the result is true and `shown` stays as the caller passed it.
    // False is kept for a control that is gone, after which callers must not touch its state.
    if (!s || index < 0 || size_t(index) >= s->looks.size())
        return s != nullptr;
    shown.look = s->looks[size_t(index)];
    // For a callback text the child holds only an empty string, so a kept answer has to come
    // first.
    shown.text = shown.look.keptText ? *shown.look.keptText : ChildText(*s, index);
    const UINT ask = shown.look.callbacks;
    if (!ask)
        return true;
    std::vector<char> buffer(kCallbackTextBytes, '\0');
    NMCOMBOBOXEXA info{};
    info.ceItem.mask = ask;
    info.ceItem.iItem = index;
    info.ceItem.pszText = buffer.data();
    info.ceItem.cchTextMax = kCallbackTextBytes;
    info.ceItem.iImage = shown.look.image;
    info.ceItem.iSelectedImage = shown.look.selectedImage;
    info.ceItem.iOverlay = shown.look.overlay;
    info.ceItem.iIndent = shown.look.indent;
    // Sent although CBEIF_LPARAM is not in the mask, so that the parent can recognise the item by
    // its own data.
    info.ceItem.lParam = SendMessageA(s->combo, CB_GETITEMDATA, WPARAM(index), 0);
    SendNotify(window, CBEN_GETDISPINFOA, info.hdr);
    // The parent's handler may have destroyed the window, so the old state pointer cannot be used
    // until it has been fetched again.
    if (!IsWindow(window) || !(s = StateOf<ComboExState>(window)))
        return false;
    buffer.back() = '\0';
    // The parent may fill the buffer or point pszText at a string of its own; null or the callback
    // marker counts as empty text.
    const char* given = info.ceItem.pszText && info.ceItem.pszText != LPSTR_TEXTCALLBACKA ? info.ceItem.pszText : "";
    if (ask & CBEIF_TEXT)
        shown.text = std::string(given, strnlen(given, kCallbackTextBytes));
    COMBOBOXEXITEMA answer = info.ceItem;
    // The text was taken above, so StoreLook gets only the numeric fields. It clears the callback
    // bit of each field answered with a real value, which is why `ask` is put back below.
    answer.mask = ask & ~UINT(CBEIF_TEXT);
    ItemLook givenLook = shown.look;
    StoreLook(givenLook, answer);
    // An answer of -1 passes StoreLook as the indent marker and would shift the drawing to the
    // left, so it becomes 0 here.
    givenLook.indent = std::max(0, givenLook.indent);
    givenLook.callbacks = ask;
    shown.look = givenLook;
    // The handler may also have removed items, so the index is checked again against both lists
    // before anything is stored.
    if ((info.ceItem.mask & CBEIF_DI_SETITEM) && size_t(index) < s->looks.size() && index < Count(*s)) {
        ItemLook& kept = s->looks[size_t(index)];
        kept = givenLook;
        // With no callback bits left, later calls return early and use the stored fields and
        // keptText.
        kept.callbacks = 0;
        if (ask & CBEIF_TEXT)
            kept.keptText = shown.text;
    }
    return true;
}

LRESULT InsertItem(ComboExState& s, const COMBOBOXEXITEMA* item)
{
    if (!item)
        return -1;
    const int count = Count(s);
    // With 3 items, -1 and 7 both become 3 and append, while 1 inserts before the second item.
    const int at = item->iItem < 0 || item->iItem > count ? count : int(item->iItem);
    // A callback text is stored in the child as an empty string; StoreLook below records that the
    // parent supplies it.
    const char* text = (item->mask & CBEIF_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACKA ? item->pszText : "";
    const LRESULT index = SendMessageA(s.combo, CB_INSERTSTRING, WPARAM(at), LPARAM(text));
    if (index < 0)
        return -1;
    ItemLook look;
    StoreLook(look, *item);
    // The look goes in only after the child has accepted the string, and at the index it reported,
    // so a refused insertion leaves both lists unchanged. The cap keeps the iterator within the
    // vector.
    s.looks.insert(s.looks.begin() + std::min<LRESULT>(index, LRESULT(s.looks.size())), look);
    if (item->mask & CBEIF_LPARAM)
        SendMessageA(s.combo, CB_SETITEMDATA, WPARAM(index), item->lParam);
    return index;
}

LRESULT GetItem(HWND window, ComboExState& s, COMBOBOXEXITEMA* item)
{
    if (!item)
        return FALSE;
    int index = int(item->iItem);
    // Without a selection CB_GETCURSEL gives -1 again, which the next check turns into FALSE.
    if (index == -1)
        index = int(SendMessageA(s.combo, CB_GETCURSEL, 0, 0));
    if (index < 0 || index >= Count(s) || size_t(index) >= s.looks.size())
        return FALSE;
    Shown shown;
    // Callback fields are resolved here, so the caller receives usable values instead of markers.
    // The parent is asked for every callback field of the item, whichever ones the caller's mask
    // names.
    if (!ShowItem(window, index, shown))
        return FALSE;
    const ItemLook& look = shown.look;
    if (item->mask & CBEIF_TEXT)
        CopyText(shown.text, item->pszText, item->cchTextMax);
    if (item->mask & CBEIF_IMAGE)
        item->iImage = look.image;
    if (item->mask & CBEIF_SELECTEDIMAGE)
        item->iSelectedImage = look.selectedImage;
    if (item->mask & CBEIF_OVERLAY)
        item->iOverlay = look.overlay;
    if (item->mask & CBEIF_INDENT)
        item->iIndent = look.indent;
    if (item->mask & CBEIF_LPARAM) {
        ComboExState* now = StateOf<ComboExState>(window);
        item->lParam = now ? SendMessageA(now->combo, CB_GETITEMDATA, WPARAM(index), 0) : 0;
    }
    return TRUE;
}

LRESULT SetItem(HWND window, ComboExState& s, const COMBOBOXEXITEMA* item)
{
    // Unlike in GetItem, -1 does not stand for the selection here and is refused.
    if (!item || item->iItem < 0 || item->iItem >= Count(s) || size_t(item->iItem) >= s.looks.size())
        return FALSE;
    const int index = int(item->iItem);
    StoreLook(s.looks[size_t(index)], *item);
    if ((item->mask & CBEIF_TEXT) && item->pszText)
        SetChildText(s, index, item->pszText == LPSTR_TEXTCALLBACKA ? "" : item->pszText);
    if (item->mask & CBEIF_LPARAM)
        SendMessageA(s.combo, CB_SETITEMDATA, WPARAM(index), item->lParam);
    // The child knows nothing of looks, so a changed image or indent appears only if a repaint is
    // requested.
    InvalidateRect(s.combo, nullptr, TRUE);
    (void)window;
    return TRUE;
}

// Paints both list rows and the selection field; ODS_COMBOBOXEDIT tells them apart, and the
// extended styles apply to the field only.
void DrawItem(HWND window, const DRAWITEMSTRUCT& draw)
{
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    FillSolid(draw.hDC, draw.rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An id of -1 means there is no item to show, so only the background is painted.
    if (int(draw.itemID) < 0)
        return;
    Shown item;
    ComboExState* state = nullptr;
    if (!ShowItem(window, int(draw.itemID), item) || !(state = StateOf<ComboExState>(window)))
        return;
    ComboExState& s = *state;
    const ItemLook& look = item.look;
    const bool inField = (draw.itemState & ODS_COMBOBOXEDIT) != 0;
    const SIZE image = ImageListSize(s.images);
    // Each indent level is 10 pixels. With left 0 and indent 2, x is 22; an image 16 wide then
    // puts the text at 40.
    int x = draw.rcItem.left + 2 + (inField && (s.extended & CBES_EX_NOEDITIMAGEINDENT) ? 0 : look.indent * 10);
    const int shown = selected && look.selectedImage >= 0 ? look.selectedImage : look.image;
    if (s.images && !(inField && (s.extended & CBES_EX_NOEDITIMAGE))) {
        if (shown >= 0)
            ImageList_Draw(s.images, shown, draw.hDC, x, draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - image.cy) / 2,
                           ILD_TRANSPARENT | INDEXTOOVERLAYMASK(look.overlay));
        // Advances even when the item has no image, so that texts with the same indent line up.
        x += image.cx + 2;
    }
    const std::string& text = item.text;
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT area{x, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom};
    // DT_NOPREFIX shows an "&" in the text as it is instead of underlining the next character.
    DrawTextA(draw.hDC, text.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if ((draw.itemState & ODS_FOCUS) && !(draw.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(draw.hDC, &draw.rcItem);
}

LRESULT Handle(HWND window, ComboExState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const DWORD kind = create->style & 0x3u;  // CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST
        // CBS_OWNERDRAWFIXED brings WM_MEASUREITEM and WM_DRAWITEM to this window. CBS_HASSTRINGS
        // keeps the strings in the child, which ChildText depends on. CBS_SORT is not passed on,
        // so items stay where they are inserted.
        s.combo = CreateWindowExA(0, "ComboBox", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                                      (create->style & CBS_AUTOHSCROLL),
                                  0, 0, create->cx, create->cy, window, reinterpret_cast<HMENU>(intptr_t(kChildId)),
                                  nullptr, nullptr);
        // Returning -1 from WM_CREATE makes the creation of the whole control fail.
        return s.combo ? 0 : -1;
    }
    case WM_SIZE: {
        RECT client{};
        GetClientRect(window, &client);
        RECT own{};
        GetWindowRect(s.combo, &own);
        // The child follows the width but is never made lower than it already is: at 24 high in a
        // client area of 20 it stays 24.
        SetWindowPos(s.combo, nullptr, 0, 0, client.right, std::max(int(own.bottom - own.top), int(client.bottom)),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETFONT:
        // Kept here as well as in the child, because WM_GETFONT and WM_MEASUREITEM use this copy.
        s.font = reinterpret_cast<HFONT>(wParam);
        return SendMessageA(s.combo, message, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SETFOCUS: SetFocus(s.combo); return 0;
    case WM_ENABLE: EnableWindow(s.combo, BOOL(wParam)); return 0;
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == s.combo) {
            HWND parent = NotifyTarget(window);
            return parent ? SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), HIWORD(wParam)), LPARAM(window))
                          : 0;
        }
        return 0;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, ControlFont(window, s.font));
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        // The previous font must be selected back before the device context is released.
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        // Room for the taller of text and image plus 2 pixels: a 13 pixel font with 16 pixel
        // images gives 18.
        measure->itemHeight = UINT(std::max(int(metrics.tmHeight), int(ImageListSize(s.images).cy)) + 2);
        return TRUE;
    }
    case WM_DRAWITEM: DrawItem(window, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case CBEM_INSERTITEMA: return InsertItem(s, reinterpret_cast<const COMBOBOXEXITEMA*>(lParam));
    case CBEM_GETITEMA: return GetItem(window, s, reinterpret_cast<COMBOBOXEXITEMA*>(lParam));
    case CBEM_SETITEMA: return SetItem(window, s, reinterpret_cast<const COMBOBOXEXITEMA*>(lParam));
    case CBEM_DELETEITEM: {
        const LRESULT left = SendMessageA(s.combo, CB_DELETESTRING, wParam, 0);
        // The child returns the number of items left, or a negative error; the look is removed
        // only on success, so the two lists stay in step.
        if (left >= 0 && wParam < s.looks.size())
            s.looks.erase(s.looks.begin() + int(wParam));
        return left;
    }
    case CB_RESETCONTENT:
        s.looks.clear();
        return SendMessageA(s.combo, message, wParam, lParam);
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        // Plain string messages take the same path as CBEM_INSERTITEMA, so that these items get a
        // look too. Passing them straight to the child would shift the looks of the items after
        // them.
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT;
        item.iItem = message == CB_ADDSTRING ? -1 : INT_PTR(int(wParam));
        item.pszText = reinterpret_cast<LPSTR>(lParam);
        return InsertItem(s, &item);
    }
    case CBEM_SETIMAGELIST: {
        HIMAGELIST old = s.images;
        s.images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(s.combo, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.images);
    case CBEM_GETCOMBOCONTROL: return reinterpret_cast<LRESULT>(s.combo);
    case CBEM_GETEDITCONTROL: {
        if ((GetWindowLongPtrA(s.combo, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST)
            return 0;  // a drop-down list has no edit
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        return GetComboBoxInfo(s.combo, &info) ? reinterpret_cast<LRESULT>(info.hwndItem) : 0;
    }
    case CBEM_SETEXSTYLE:
    case CBEM_SETEXTENDEDSTYLE: {
        const DWORD old = s.extended;
        // Only bits in the mask change: with 0x3 set, mask 0x1 and value 0 leave 0x2. A zero mask,
        // or CBEM_SETEXSTYLE, replaces all bits.
        const DWORD mask = message == CBEM_SETEXTENDEDSTYLE && wParam ? DWORD(wParam) : 0xFFFFFFFFu;
        s.extended = (s.extended & ~mask) | (DWORD(lParam) & mask);
        return LRESULT(old);
    }
    case CBEM_GETEXTENDEDSTYLE: return LRESULT(s.extended);
    case CBEM_HASEDITCHANGED: return FALSE;
    default:
        // The remaining CB_ messages go to the child unchanged. One that must also alter `looks`
        // needs its own case above.
        if (message >= CB_GETEDITSEL && message <= CB_GETCOMBOBOXINFO)
            return SendMessageA(s.combo, message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ComboExProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<ComboExState>(window, message, wParam, lParam, &Handle);
}

}  // namespace

// The "ComboBox" class must be registered before a window of this class is created, since
// WM_CREATE makes a child of it.
void RegisterComboBoxExClass()
{
    RegisterCommonControlClass(WC_COMBOBOXEXA, &ComboExProc);
}

}  // namespace marlevo::controls
