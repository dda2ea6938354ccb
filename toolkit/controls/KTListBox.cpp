/*
 * Extends a list box with per-entry records for icons, pins, captions, badges and tooltips. In an
 * owner-drawn list the system's item data holds the address of such a record, and the caller's own
 * value moves into the record's userData. m_records holds the live records, and an address is
 * looked up there before it is used as one. Setters create a record on demand, while getters fall
 * back to a default when there is none. Inserting, deleting and comparing translate between the
 * record and the caller's value. Changing a creation style builds a new window and carries the
 * entries over.
 */
#include "toolkit/controls/KTListBox.h"

#include <algorithm>
#include <memory>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTListBox, CListBox)

namespace {

// RDW_UPDATENOW makes the paint happen before RedrawWindow returns, so state must be set before a
// redraw is asked for.
constexpr UINT kItemRedraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

HICON CopyOfIcon(HICON icon) { return icon != nullptr ? ::CopyIcon(icon) : nullptr; }

}  // namespace

// The icon is duplicated because each object destroys its own in the destructor. disabledIcon is
// not carried over, so two records never share that handle.
CKTListBoxItemData::CKTListBoxItemData(const CKTListBoxItemData& other)
    : checkState(other.checkState),
      userData(other.userData),
      description(other.description),
      pinned(other.pinned),
      enabled(other.enabled),
      imageIndex(other.imageIndex),
      icon(CopyOfIcon(other.icon)),
      tooltipText(other.tooltipText),
      tooltipDescription(other.tooltipDescription),
      markerColor(other.markerColor),
      checkEnabled(other.checkEnabled),
      indent(other.indent),
      radioCheck(other.radioCheck),
      badgeNumber(other.badgeNumber),
      badgeColor(other.badgeColor),
      isCaption(other.isCaption)
{
}

// Both icon handles belong to the record. Code that replaces one must destroy the old handle
// itself, as SetItemIcon does.
CKTListBoxItemData::~CKTListBoxItemData()
{
    if (icon != nullptr) ::DestroyIcon(icon);
    if (disabledIcon != nullptr) ::DestroyIcon(disabledIcon);
}

CKTListBox::CKTListBox() : m_bVisualManagerStyle(globalData.bControlsThemed) {}

CKTListBox::~CKTListBox()
{
    // The window goes while the object is whole: its last messages (and the
    // tooltip's watch on it) still find every part of it.
    AfxDestroyWindowInDestructor(this);
    if (m_pToolTip != nullptr) CKTTooltipManager::DeleteTooltip(m_pToolTip);
    // Clears the records that no delete notification has freed while the window was going down.
    FreeAllRecords();
}

// ---------------------------------------------------------------- records

BOOL CKTListBox::IsOwnerDrawn() const
{
    return GetSafeHwnd() != nullptr && (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Asks the base class directly and so gets what the system list holds. For an entry with a record
// that is the record's address, not the caller's value.
DWORD_PTR CKTListBox::RawItemData(int index) const
{
    auto* self = const_cast<CKTListBox*>(this);
    return DWORD_PTR(self->Base::WindowProc(LB_GETITEMDATA, WPARAM(index), 0));
}

// Gives null for a list that is not owner-drawn, for an index out of range and for an entry
// without a record. It never creates one, so it suits plain queries.
CKTListBoxItemData* CKTListBox::RecordAt(int index) const
{
    if (!IsOwnerDrawn() || index < 0 || index >= GetCount()) return nullptr;
    const DWORD_PTR raw = RawItemData(index);
    if (raw == DWORD_PTR(LB_ERR) || raw == 0) return nullptr;
    auto* record = reinterpret_cast<CKTListBoxItemData*>(raw);
    // Item data may still be a plain value of the caller's. The pointer is only compared with the
    // known records here and is not followed unless it is one of them.
    return m_records.count(record) != 0 ? record : nullptr;
}

// With create set, an entry of an owner-drawn list gets its record at first need. The result can
// still be null, for a bad index or a list that is not owner-drawn, so callers test it.
CKTListBoxItemData* CKTListBox::QueryItemData(int index, BOOL create) const
{
    CKTListBoxItemData* record = RecordAt(index);
    if (record != nullptr || !create || !IsOwnerDrawn() || index < 0 || index >= GetCount()) return record;
    auto* self = const_cast<CKTListBox*>(this);
    record = new CKTListBoxItemData;
    // Without strings the system's item data was the caller's value.
    if (!(GetStyle() & LBS_HASSTRINGS)) record->userData = LONGLONG(RawItemData(index));
    // The record is registered before its address goes into the list, so a lookup that meets the
    // address already recognises it.
    self->m_records.insert(record);
    self->Base::WindowProc(LB_SETITEMDATA, WPARAM(index), LPARAM(record));
    return record;
}

void CKTListBox::FreeRecord(CKTListBoxItemData* record)
{
    // Erasing from the set doubles as the ownership test. A record that was freed earlier is no
    // longer in it, so a second call with the same address does nothing and never reads the dead
    // object.
    if (record == nullptr || m_records.erase(record) == 0) return;
    // The counts stay true: an entry that goes takes its icon and caption with it.
    if (record->icon != nullptr) --m_nIconCount;
    if (record->isCaption) --m_nCaptionCount;
    delete record;
}

// The item data in the list is not reset. RecordAt stops treating the old addresses as records
// because they have left m_records.
void CKTListBox::FreeAllRecords()
{
    for (CKTListBoxItemData* record : m_records) delete record;
    m_records.clear();
    m_nIconCount = 0;
    m_nCaptionCount = 0;
}

// In an owner-drawn list without strings, lParam is the caller's value rather than text. It is
// stored in a new record, and the record's address is inserted in its place. Lists with strings
// get their records later, through QueryItemData.
LRESULT CKTListBox::OnInsert(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_bTooltipsDirty = TRUE;
    if (!IsOwnerDrawn() || (GetStyle() & LBS_HASSTRINGS)) return Base::WindowProc(message, wParam, lParam);
    auto* record = new CKTListBoxItemData;
    record->userData = LONGLONG(lParam);
    // Registration comes before the insert because a sorted list sends WM_COMPAREITEM while
    // inserting, and OnChildNotify must be able to find the record by then.
    m_records.insert(record);
    const LRESULT result = Base::WindowProc(message, wParam, LPARAM(record));
    // A negative result is LB_ERR or LB_ERRSPACE: no entry took the record, so it is freed here.
    if (result < 0) FreeRecord(record);
    return result;
}

LRESULT CKTListBox::OnDeleteString(WPARAM wParam, LPARAM lParam)
{
    // The record has to be fetched first: after the delete, the same index belongs to the next
    // entry or to none.
    CKTListBoxItemData* record = RecordAt(int(wParam));
    const LRESULT result = Base::WindowProc(LB_DELETESTRING, wParam, lParam);
    // The parent may have handed WM_DELETEITEM back to DeleteItem already.
    if (result >= 0) FreeRecord(record);
    m_bTooltipsDirty = TRUE;
    return result;
}

// Puts the caller's value back into the structure before the base class passes it on, so the
// handler sees what it once stored. The record is freed after that call, not before it.
void CKTListBox::DeleteItem(LPDELETEITEMSTRUCT deleteItem)
{
    if (deleteItem == nullptr) return;
    auto* record = reinterpret_cast<CKTListBoxItemData*>(deleteItem->itemData);
    if (record == nullptr || m_records.count(record) == 0) {
        Base::DeleteItem(deleteItem);
        return;
    }
    deleteItem->itemData = ULONG_PTR(record->userData);
    Base::DeleteItem(deleteItem);
    FreeRecord(record);
}

// Handles two messages reflected from the parent. Comparisons get the callers' values in place of
// record addresses, and a selection change repaints the whole list.
BOOL CKTListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMPAREITEM && lParam != 0) {
        auto* compare = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        for (ULONG_PTR* data : {&compare->itemData1, &compare->itemData2}) {
            auto* record = reinterpret_cast<CKTListBoxItemData*>(*data);
            // Each side is translated on its own, since one item may have a record while the other
            // still carries a plain value.
            if (record != nullptr && m_records.count(record) != 0) *data = ULONG_PTR(record->userData);
        }
        if (result != nullptr) *result = CompareItem(compare);
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) RedrawWindow(nullptr, nullptr, kItemRedraw);
    return Base::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- entries

int CKTListBox::AddCaption(LPCSTR text)
{
    // Captions are refused in multi-column lists and before the window exists. The -1 equals
    // LB_ERR, so callers can test for a negative index alone.
    if (IsCaptionRefused() || m_bMultiColumn || GetSafeHwnd() == nullptr) return -1;
    // In a variable-height list the system asks for the height during the insert, before the entry
    // is marked as a caption. These two flags tell MeasureItem what is being added, and the first
    // must be cleared right after.
    m_bAddingCaption = TRUE;
    m_bAddingCaptionText = text != nullptr && *text != '\0';
    const int index = int(SendMessage(LB_ADDSTRING, 0, LPARAM(text != nullptr ? text : "")));
    m_bAddingCaption = FALSE;
    if (index < 0) return index;
    // A caption is counted only once its record exists. FreeRecord takes the count down again when
    // the entry goes.
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->isCaption = TRUE;
        ++m_nCaptionCount;
    }
    return index;
}

// Without a window, or with an index that has no rectangle, nothing is painted.
void CKTListBox::RedrawItem(int index)
{
    CRect rect;
    if (GetSafeHwnd() == nullptr || GetItemRect(index, rect) == LB_ERR) return;
    RedrawWindow(rect, nullptr, kItemRedraw);
}

// Creates the record if needed, even when the value equals the default. In a list that is not
// owner-drawn no record can exist, so the call has no effect and nothing is redrawn.
void CKTListBox::EnableItem(int index, BOOL enabled, BOOL redraw)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->enabled = enabled;
        if (redraw) RedrawItem(index);
    }
}

void CKTListBox::EnableItemCheck(int index, BOOL enabled, BOOL redraw)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->checkEnabled = enabled;
        if (redraw) RedrawItem(index);
    }
}

void CKTListBox::SetItemPinned(int index, BOOL pinned, BOOL redraw)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->pinned = pinned;
        if (redraw) RedrawItem(index);
    }
}

void CKTListBox::SetCaptionImage(int index, int image)
{
    CKTListBoxItemData* record = QueryItemData(index, TRUE);
    if (record == nullptr) return;
    record->imageIndex = image;
    // Heights of single entries exist only in variable-height lists. The caption grows to the
    // image height plus a scaled 4 and never shrinks: with 16-pixel images and no scaling, a
    // height of 15 becomes 20 and one of 23 stays.
    if (record->isCaption && (GetStyle() & LBS_OWNERDRAWVARIABLE) && (GetStyle() & LBS_HASSTRINGS)) {
        const int height = m_sizeImage.cy + Scaled(4);
        if (CListBox::GetItemHeight(index) < height) CListBox::SetItemHeight(index, UINT(height));
    }
}

// The record keeps a copy, so the caller still owns the icon passed in. Null removes the icon.
void CKTListBox::SetItemIcon(int index, HICON icon)
{
    CKTListBoxItemData* record = QueryItemData(index, TRUE);
    if (record == nullptr) return;
    if (record->icon != nullptr) {
        ::DestroyIcon(record->icon);
        --m_nIconCount;
    }
    // The disabled picture goes with the icon it belonged to; left in place, it would show the
    // previous one.
    if (record->disabledIcon != nullptr) ::DestroyIcon(record->disabledIcon);
    record->disabledIcon = nullptr;
    record->icon = CopyOfIcon(icon);
    // m_nIconCount went down with the old icon and rises only if a copy was made. GetItemIconSize
    // uses it to decide whether entries without an icon need room for one.
    if (record->icon != nullptr) ++m_nIconCount;
    if (record->icon != nullptr && (GetStyle() & LBS_OWNERDRAWVARIABLE) && (GetStyle() & LBS_HASSTRINGS)) {
        ICONINFO info{};
        int height = 0;
        if (::GetIconInfo(record->icon, &info)) {
            BITMAP bitmap{};
            if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof(bitmap), &bitmap)) height = bitmap.bmHeight;
            // GetIconInfo creates both bitmaps for the caller, so each call leaks GDI objects
            // unless they are deleted.
            if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
        }
        height += Scaled(4);
        if (CListBox::GetItemHeight(index) < height) CListBox::SetItemHeight(index, UINT(height));
    }
}

// Does not redraw. The new indent shows at the next paint, so the caller must repaint if it is
// wanted at once.
void CKTListBox::SetItemIndent(int index, int indent)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) record->indent = indent;
}

void CKTListBox::SetItemDescription(int index, const CString& description)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) record->description = description;
}

void CKTListBox::SetItemMarkerColor(int index, COLORREF color, BOOL redraw)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->markerColor = color;
        if (redraw) RedrawItem(index);
    }
}

// Negative numbers and captions are turned away before a record is created.
void CKTListBox::SetItemMarker(int index, int number, COLORREF color, BOOL redraw)
{
    if (number < 0 || IsCaptionItem(index)) return;
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->badgeNumber = number;
        record->badgeColor = color;
        if (redraw) RedrawItem(index);
    }
}

// These are the tooltip's text and description. The description set by SetItemDescription is a
// separate field.
void CKTListBox::SetItemTexts(int index, const CString& tooltip, const CString& description)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) {
        record->tooltipText = tooltip;
        record->tooltipDescription = description;
        UpdateTooltips();
    }
}

// Uses RecordAt so that no records are created just to clear a pin. It does not repaint.
void CKTListBox::ResetPins()
{
    for (int i = 0; i < GetCount(); ++i) {
        if (CKTListBoxItemData* record = RecordAt(i)) record->pinned = FALSE;
    }
}

// Starts by dropping the old images, so a null or unusable list leaves the control without any and
// returns FALSE.
BOOL CKTListBox::SetImageList(HIMAGELIST images, int padding)
{
    m_images.Clear();
    m_disabledImages.Clear();
    m_hImageList = nullptr;
    m_sizeImage = CSize(0, 0);
    int cx = 0, cy = 0;
    if (images == nullptr || !ImageList_GetIconSize(images, &cx, &cy)) return FALSE;
    // The handle is borrowed, not copied. The caller must keep the image list alive while this
    // control uses it.
    m_hImageList = images;
    m_sizeImage = CSize(cx, cy);
    CImageList list;
    list.Attach(images);
    m_disabledImages.SetImageSize(m_sizeImage);
    m_disabledImages.LoadFromImageList(list);
    // CImageList destroys the list it holds when it goes out of scope. Detaching leaves the
    // caller's list intact.
    list.Detach();
    m_disabledImages.MakeGrayscale();
    if (GetSafeHwnd() != nullptr && (GetStyle() & LBS_OWNERDRAWFIXED) && (GetStyle() & LBS_HASSTRINGS)) {
        // In a fixed-height list index 0 stands for all rows. Images 16 high with a padding of 3
        // ask for 22, which applies only if the rows are lower than that.
        const int height = std::max(CListBox::GetItemHeight(0), cy + 2 * padding);
        CListBox::SetItemHeight(0, UINT(height));
    }
    return TRUE;
}

void CKTListBox::EnablePins(BOOL enable)
{
    m_bPinsEnabled = enable;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kItemRedraw);
}

// Multi-column lists never get the themed look; OnAttached turns it off as well when the style is
// found later.
void CKTListBox::EnableThemedLook(BOOL enable) { m_bThemedLook = m_bMultiColumn ? FALSE : enable; }

void CKTListBox::EnableTruncatedTextTooltips(BOOL enable)
{
    m_bTruncatedTooltips = enable;
    if (enable && m_pToolTip == nullptr) UpdateTooltips();
}

void CKTListBox::SetNavigationMode(BOOL navigation)
{
    m_bNavigationMode = navigation;
    if (navigation && m_pToolTip == nullptr) UpdateTooltips();
}

void CKTListBox::EnableMarkers(BOOL enable, int width)
{
    m_bMarkersEnabled = enable;
    m_nMarkerWidth = width;
}

void CKTListBox::EnableTwoLine(int descriptionLines)
{
    // A negative count is treated as 0, which turns two-line mode off. Row heights depend on the
    // count, so they are applied again.
    m_nDescriptionLines = std::max(descriptionLines, 0);
    m_bTwoLine = m_nDescriptionLines > 0;
    ApplyFixedItemHeight();
}

// ---------------------------------------------------------------- queries

BOOL CKTListBox::IsCaptionItem(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr && record->isCaption;
}

BOOL CKTListBox::IsSeparatorItem(int index) const
{
    // A separator is a caption without text. In a list without strings there is no text to ask
    // for, so each caption there counts as one.
    return IsCaptionItem(index) && GetSafeHwnd() != nullptr && (!(GetStyle() & LBS_HASSTRINGS) || GetTextLen(index) <= 0);
}

BOOL CKTListBox::IsItemEnabled(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    // An entry without a record is enabled, unlike the other flags, which default to off.
    return record == nullptr || record->enabled;
}

BOOL CKTListBox::IsItemPinned(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr && record->pinned;
}

HICON CKTListBox::GetItemIcon(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr ? record->icon : nullptr;
}

// The entry's own icon comes first, then the image list's size. If some other entry has an icon, a
// scaled 16 by 16 is reserved so that texts line up; otherwise the size is zero.
CSize CKTListBox::GetItemIconSize(int index) const
{
    if (HICON icon = GetItemIcon(index)) {
        ICONINFO info{};
        CSize size;
        if (::GetIconInfo(icon, &info)) {
            BITMAP bitmap{};
            if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof(bitmap), &bitmap)) {
                size = CSize(bitmap.bmWidth, bitmap.bmHeight);
            }
            if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
        }
        return size;
    }
    if (m_sizeImage.cx > 0 && m_sizeImage.cy > 0) return m_sizeImage;
    if (m_nIconCount > 0) return globalUtils.ScaleSizeForWindow(CSize(16, 16), GetSafeHwnd());
    return CSize(0, 0);
}

int CKTListBox::GetItemImage(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr ? record->imageIndex : -1;
}

int CKTListBox::GetItemIndent(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr ? record->indent : 0;
}

int CKTListBox::GetBadgeNumber(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr ? record->badgeNumber : 0;
}

COLORREF CKTListBox::GetBadgeColor(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr ? record->badgeColor : COLORREF(0xFF000000);
}

// The pointer leads into the record's string. It must not be kept past a change of the text or the
// removal of the entry. Null means there is no text.
LPCSTR CKTListBox::GetTooltipText(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr && !record->tooltipText.IsEmpty() ? record->tooltipText.GetString() : nullptr;
}

LPCSTR CKTListBox::GetTooltipDescription(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr && !record->tooltipDescription.IsEmpty() ? record->tooltipDescription.GetString()
                                                                      : nullptr;
}

int CKTListBox::Scaled(int value) const { return globalUtils.ScaleIntForWindow(value, GetSafeHwnd()); }

int CKTListBox::GetItemSpacing() const { return Scaled(4); }

// A cached height of -1 means it is not measured yet. This getter then asks for the general text
// height without filling the cache.
int CKTListBox::GetTextHeight() const
{
    return m_nTextHeight != -1 ? m_nTextHeight : globalUtils.GetTextHeight(GetSafeHwnd(), TRUE);
}

int CKTListBox::GetMarkerWidth() const { return m_nMarkerWidth > 0 ? m_nMarkerWidth : Scaled(6); }

// ---------------------------------------------------------------- heights

int CKTListBox::MeasureFontHeight(HFONT font) const
{
    if (font == nullptr || GetSafeHwnd() == nullptr) return -1;
    CKTClientDC dc(const_cast<CKTListBox*>(this));
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc.GetSafeHdc(), &metrics);
    ::SelectObject(dc.GetSafeHdc(), old);
    return metrics.tmHeight;
}

CSize CKTListBox::PinSize() const
{
    CSize size;
    CKTVisualManager::Current()->GetListBoxItemPadding(size);
    return size;
}

int CKTListBox::PinAreaWidth() const { return PinSize().cx + Scaled(10); }

// Works out the height of an ordinary row as the tallest of text, image and check box, then adds
// the padding twice and the visual manager's extra. It fills the text height cache on the way,
// although it is const.
int CKTListBox::GetItemHeight() const
{
    CKTWindowDpiState dpiScope(GetSafeHwnd());
    auto* self = const_cast<CKTListBox*>(this);
    if (m_nTextHeight == -1) {
        self->m_nTextHeight =
            MeasureFontHeight(static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle()));
        if (m_nTextHeight == -1) self->m_nTextHeight = globalUtils.GetTextHeight(GetSafeHwnd(), TRUE);
    }
    const int pad = Scaled(m_nDescriptionLines > 0 ? 4 : 1);
    int checkPart = 0;
    if (m_bCheckBoxes) {
        CSize check;
        CKTVisualManager::Current()->GetCheckBoxSize(check);
        checkPart = check.cy + Scaled(4);
    }
    int imagePart = m_sizeImage.cy != 0 ? m_sizeImage.cy + Scaled(4) : 0;
    if (m_bPinsEnabled) imagePart = std::max(imagePart, int(PinSize().cy));
    int textPart = 0;
    const DWORD style = GetSafeHwnd() != nullptr ? GetStyle() : 0;
    if (!((style & LBS_OWNERDRAWFIXED) && (style & LBS_HASSTRINGS))) {
        textPart = m_nTextHeight + Scaled(2) + pad;
    } else if (m_bNavigationMode) {
        // Navigation rows are 1.8 times the text height in whole numbers: 15 gives 27, and 16
        // gives 28.
        textPart = m_nTextHeight * 9 / 5;
    } else {
        textPart = pad + m_nTextHeight;
        // Each description line adds one more text line with its padding. Unscaled, text of 15
        // with one description line gives (4 + 15) * 2 = 38. A caption being added has no
        // description and stays at one line.
        if (m_nDescriptionLines > 0 && !m_bAddingCaption) textPart *= m_nDescriptionLines + 1;
    }
    int height = std::max({textPart, imagePart, checkPart}) + 2 * m_nItemPadding;
    if (m_bVisualManagerStyle) {
        m_nVisualManagerExtraHeight = CKTVisualManager::Current()->GetListBoxItemExtraHeight(self);
        height += m_nVisualManagerExtraHeight;
    }
    return height;
}

// Starts with the ordinary row height and replaces it for captions, which can differ only in
// variable-height lists with strings.
void CKTListBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    if (measureItem == nullptr) return;
    measureItem->itemHeight = UINT(GetItemHeight());
    const DWORD style = GetSafeHwnd() != nullptr ? GetStyle() : 0;
    if (!(style & LBS_OWNERDRAWVARIABLE) || !(style & LBS_HASSTRINGS)) return;
    const int index = int(measureItem->itemID);
    if (!m_bAddingCaption && !IsCaptionItem(index)) return;
    int height = Scaled(8);
    // While AddCaption runs, the flag answers instead of the entry. Unscaled, a caption of text
    // height 15 gets 8 + 15 = 23, and one without text gets 8.
    const bool hasText = m_bAddingCaption ? m_bAddingCaptionText != FALSE : GetTextLen(index) > 0;
    if (hasText) height += m_bLargeCaptionFont ? globalUtils.GetLargeTextHeight(GetSafeHwnd()) : GetTextHeight();
    measureItem->itemHeight = UINT(height);
}

void CKTListBox::ApplyFixedItemHeight()
{
    if (GetSafeHwnd() == nullptr) return;
    if ((GetStyle() & LBS_OWNERDRAWFIXED) && (GetStyle() & LBS_HASSTRINGS)) {
        Base::WindowProc(LB_SETITEMHEIGHT, 0, MAKELPARAM(GetItemHeight(), 0));
    }
}

// Measures the font again at the new scale. A fixed-height list is finished by SetListFont; a
// variable one has to ask the parent about each entry, as the system does not measure entries
// again by itself.
void CKTListBox::RemeasureForDpi()
{
    if (GetSafeHwnd() == nullptr) return;
    SetListFont(m_hListFont);
    m_bTooltipsDirty = TRUE;
    const DWORD style = GetStyle();
    CWnd* parent = GetParent();
    if (!(style & LBS_OWNERDRAWVARIABLE) || !(style & LBS_HASSTRINGS) || parent == nullptr) return;
    const CWeakWnd self(this);
    const UINT id = UINT(GetDlgCtrlID());
    for (int index = 0; index < GetCount(); ++index) {
        // The parent sees the caller's value, as with every other owner-draw message.
        const CKTListBoxItemData* record = RecordAt(index);
        const ULONG_PTR data = record != nullptr ? ULONG_PTR(record->userData) : ULONG_PTR(RawItemData(index));
        MEASUREITEMSTRUCT measure{ODT_LISTBOX, id, UINT(index), 0, UINT(CListBox::GetItemHeight(index)), data};
        parent->SendMessage(WM_MEASUREITEM, WPARAM(id), LPARAM(&measure));
        // The parent may destroy the list in its handler. The weak reference turns false then, and
        // no member may be touched after that.
        if (!self) return;  // the parent may act on the list
        Base::WindowProc(LB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(measure.itemHeight, 0));
    }
}

HFONT CKTListBox::ListFont() const { return m_hListFont; }

void CKTListBox::SetListFont(HFONT font)
{
    // Anything that is not a live font handle counts as no font. The text height then becomes -1,
    // and GetItemHeight measures the regular font instead.
    m_hListFont = font != nullptr && ::GetObjectType(font) == OBJ_FONT ? font : nullptr;
    // The bold and caption fonts, the caption height and default tab stops all depend on the list
    // font, so they are dropped before the new row height is applied.
    m_fontBold.DeleteObject();
    m_fontCaption.DeleteObject();
    m_nCaptionTextHeight = -1;
    if (m_bDefaultTabStops) m_tabStops.clear();
    m_nTextHeight = MeasureFontHeight(m_hListFont);
    ApplyFixedItemHeight();
}

// ---------------------------------------------------------------- creation

BOOL CKTListBox::IsThemedScrollBarsEnabled() const
{
    return (globalData.nThemedScrollBarMask & 0x08) != 0 && m_bVisualManagerStyle;
}

// Takes the column mode from the window's style. It runs on each attach, so a list recreated with
// other styles picks up the new ones.
void CKTListBox::OnAttached()
{
    m_bMultiColumn = (GetStyle() & LBS_MULTICOLUMN) != 0;
    if (m_bMultiColumn) m_bThemedLook = FALSE;
    ApplyFixedItemHeight();
}

void CKTListBox::PreSubclassWindow()
{
    Base::PreSubclassWindow();
    OnAttached();
    // The window may have had its font before this object took it over, so the font is asked for
    // here rather than awaited in a message.
    SetListFont(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CKTListBox::OnClickPin(int index)
{
    CWnd* target = GetOwner();
    if (target == nullptr) target = GetParent();
    // The message is sent, not posted, so the receiver has handled the pin click before this
    // returns. It carries the control's id and the entry's index.
    if (target != nullptr) target->SendMessage(VIVI_ON_CLICK_LISTBOX_PIN, WPARAM(GetDlgCtrlID()), LPARAM(index));
}

// ---------------------------------------------------------------- recreation

BOOL CKTListBox::RecreateWithStyle(DWORD removeStyle, DWORD addStyle, UINT flags)
{
    // Replaces the window by one with other styles while this object stays the same. The order is
    // save, create, destroy, attach, refill. FALSE means nothing was replaced: no window, no style
    // to change, or a failed creation.
    if (GetSafeHwnd() == nullptr) return FALSE;
    const DWORD oldStyle = GetStyle();
    if ((oldStyle & addStyle) == addStyle && (oldStyle & removeStyle) == 0) return FALSE;
    const DWORD style = ((oldStyle & ~removeStyle) | addStyle) | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT;
    CWnd* parent = GetParent();
    const bool parentVisible = parent != nullptr && parent->IsWindowVisible();
    if (parentVisible) parent->SetRedraw(FALSE);
    CRect rect;
    GetWindowRect(rect);
    // A child window is created in its parent's client coordinates, while GetWindowRect answers in
    // screen coordinates.
    if (parent != nullptr) parent->ScreenToClient(rect);

    // The old entries, their records copied whole, before the window goes.
    struct Entry {
        CString text;
        DWORD_PTR data = 0;
        std::unique_ptr<CKTListBoxItemData> record;
        int height = 0;
        BOOL selected = FALSE;
    };
    std::vector<Entry> entries;
    // A list that is not owner-drawn holds strings even if LBS_HASSTRINGS is not set.
    const bool hadStrings = (oldStyle & LBS_HASSTRINGS) != 0 || !(oldStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
    const bool multi = (oldStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // Without kRecreateItems the vector stays empty, and the refill and selection loops below have
    // nothing to do.
    if (flags & kRecreateItems) {
        for (int i = 0; i < GetCount(); ++i) {
            Entry entry;
            if (hadStrings) GetText(i, entry.text);
            entry.data = DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(i)));
            // The old records are deleted with the old window, so each entry takes a full copy
            // with an icon of its own.
            if (const CKTListBoxItemData* record = RecordAt(i)) entry.record = std::make_unique<CKTListBoxItemData>(*record);
            entry.height = CListBox::GetItemHeight(i);
            entry.selected = multi ? GetSel(i) > 0 : GetCurSel() == i;
            entries.push_back(std::move(entry));
        }
    }
    const int topIndex = GetTopIndex();
    const int anchor = GetAnchorIndex();
    const int caret = GetCaretIndex();
    const int extent = GetHorizontalExtent();
    const LCID locale = GetLocale();
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The new window is later placed behind this sibling. That keeps its place in the z-order,
    // which also decides the tab order in a dialog.
    const HWND before = ::GetWindow(GetSafeHwnd(), GW_HWNDPREV);
    const bool hadFocus = ::GetFocus() == GetSafeHwnd();

    HWND fresh = ::CreateWindowExA(GetExStyle(), "LISTBOX", "", style, rect.left, rect.top, rect.Width(),
                                   rect.Height(), parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                                   HMENU(INT_PTR(GetDlgCtrlID())), nullptr, nullptr);
    // The old window still stands at this point, so a failure leaves the list and its records as
    // they were. Only the parent's redrawing has to be switched back on.
    if (fresh == nullptr) {
        if (parentVisible) parent->SetRedraw(TRUE);
        return FALSE;
    }
    DestroyWindow();
    // This also sets the icon and caption counts to 0, so the refill can count up from there.
    FreeAllRecords();
    SubclassWindow(fresh);
    SendMessage(WM_SETFONT, WPARAM(font), FALSE);
    const bool owner = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    const bool strings = (style & LBS_HASSTRINGS) != 0 || !owner;
    for (Entry& entry : entries) {
        // Entries without strings are added through their data value, so OnInsert makes the record
        // for them in an owner-drawn list. An entry that cannot be added is skipped.
        const int index = strings ? AddString(entry.text) : int(SendMessage(LB_ADDSTRING, 0, LPARAM(entry.data)));
        if (index < 0) continue;
        if (owner && entry.record != nullptr && (flags & kRecreateItemData)) {
            CKTListBoxItemData* record = QueryItemData(index, TRUE);
            const auto copy = std::make_unique<CKTListBoxItemData>(*entry.record);
            record->checkState = copy->checkState;
            record->userData = copy->userData;
            record->description = copy->description;
            record->pinned = copy->pinned;
            record->enabled = copy->enabled;
            record->imageIndex = copy->imageIndex;
            // The swap moves the copied icon into the record. The temporary copy then destroys
            // whatever the record held before, not the icon now in use.
            std::swap(record->icon, copy->icon);
            if (record->icon != nullptr) ++m_nIconCount;
            record->tooltipText = copy->tooltipText;
            record->tooltipDescription = copy->tooltipDescription;
            record->markerColor = copy->markerColor;
            record->checkEnabled = copy->checkEnabled;
            record->indent = copy->indent;
            record->radioCheck = copy->radioCheck;
            record->badgeNumber = copy->badgeNumber;
            record->badgeColor = copy->badgeColor;
            record->isCaption = copy->isCaption;
            if (record->isCaption) ++m_nCaptionCount;
        } else if (flags & kRecreateItemData) {
            // Here only the caller's value can be kept. If the old entry had a record, its
            // userData is that value, as the record itself does not outlive the old list.
            SendMessage(LB_SETITEMDATA, WPARAM(index),
                        LPARAM(entry.record != nullptr ? DWORD_PTR(entry.record->userData) : entry.data));
        }
        // In a variable-height list the saved height replaces the one measured during the insert,
        // so rows raised for an icon or image keep their size.
        if (style & LBS_OWNERDRAWVARIABLE) CListBox::SetItemHeight(index, UINT(entry.height));
    }
    if ((flags & kRecreateSelection) && !(style & LBS_NOSEL)) {
        for (int i = 0; i < int(entries.size()); ++i) {
            if (!entries[size_t(i)].selected) continue;
            // SetSel works in multiple-selection lists and LB_SETCURSEL in single-selection ones,
            // so the new style decides which is used.
            if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) SetSel(i, TRUE);
            else Base::WindowProc(LB_SETCURSEL, WPARAM(i), 0);
        }
    }
    SetLocale(locale);
    // Scroll position, anchor and caret refer to entries, so they are restored after the list has
    // been filled.
    SetTopIndex(topIndex);
    SetHorizontalExtent(extent);
    if (anchor >= 0) SetAnchorIndex(anchor);
    if (caret >= 0) SetCaretIndex(caret, FALSE);
    ::SetWindowPos(fresh, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    SendMessage(VIVI_CHANGEVISUALMANAGER);
    if (hadFocus && (flags & kRecreateFocus)) ::SetFocus(fresh);
    // Runs when entries, selection and focus are back in place, but before the parent draws again.
    OnAfterRecreate();
    if (parentVisible) {
        // Painting was held off since the start, so the parent and its children are now repainted
        // once, without showing the steps in between.
        parent->SetRedraw(TRUE);
        parent->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    }
    return TRUE;
}
