/*
 * Fills an owner-drawn list with ribbon elements and draws them. The Fill methods filter their
 * input and end in AddElement, which settles whether an element gets a row, where it goes and
 * whether its sub-items follow. Each row keeps a plain pointer to its element, so the elements
 * must outlive their rows; GetCommand reads it back for searching, describing and drawing. The
 * current selection is the insertion point, so the fills add to an empty, unselected list and
 * select a row only afterwards.
 */
#include "toolkit/ribbon/customize/KTRibbonCommandsListBox.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonMainPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"

IMPLEMENT_DYNAMIC(CKTRibbonCommandsListBox, CKTListBox)

namespace {

constexpr UINT kFirstRecentFile = 0xE110, kLastRecentFile = 0xE11F;

// The element's tooltip, else its label. A tooltip made only of the
// shortcut the element shows after it names nothing: the label then.
CString CommandEntryText(const CKTBaseRibbonElement& element)
{
    CString text = element.m_strToolTip.IsEmpty() ? CString() : element.GetToolTipText();
    text.Trim();
    if (text.IsEmpty()) text = element.GetText();
    return text;
}

BOOL IsPanelButton(const CKTBaseRibbonElement* element)
{
    return dynamic_cast<const CKTRibbonDefaultPanelButton*>(element) != nullptr;
}

// The element's size flags, set for a drawing and put back after it.
class ScopedListDrawing {
public:
    // The old values are read in the initialiser list, before the body overwrites them. Size mode
    // 2 draws compact, 1 intermediate and any other value neither; clearing the disabled flag
    // keeps a command's current state out of the list.
    ScopedListDrawing(CKTBaseRibbonElement& element, int listMode, int sizeMode)
        : m_element(element), m_listMode(element.m_nListDrawMode), m_compact(element.m_bCompactMode),
          m_intermediate(element.m_bIntermediateMode), m_disabled(element.m_bIsDisabled),
          m_forMenu(element.m_bDrawingImageForMenu)
    {
        element.m_nListDrawMode = listMode;
        element.m_bCompactMode = sizeMode == 2;
        element.m_bIntermediateMode = sizeMode == 1;
        element.m_bIsDisabled = FALSE;
        element.m_bDrawingImageForMenu = TRUE;
    }
    // Runs on every way out of the drawing scope, so the ribbon element does not keep the list's
    // flags.
    ~ScopedListDrawing()
    {
        m_element.m_nListDrawMode = m_listMode;
        m_element.m_bCompactMode = m_compact;
        m_element.m_bIntermediateMode = m_intermediate;
        m_element.m_bIsDisabled = m_disabled;
        m_element.m_bDrawingImageForMenu = m_forMenu;
    }
    ScopedListDrawing(const ScopedListDrawing&) = delete;
    ScopedListDrawing& operator=(const ScopedListDrawing&) = delete;

private:
    CKTBaseRibbonElement& m_element;
    int m_listMode;
    BOOL m_compact, m_intermediate, m_disabled, m_forMenu;
};

}  // namespace

CKTRibbonCommandsListBox::CKTRibbonCommandsListBox(CKTRibbonBar* bar, BOOL withSeparator, int sizeMode,
                                                   BOOL oneEntryPerId)
    : m_pRibbonBar(bar), m_nSizeMode(sizeMode), m_bOneEntryPerId(oneEntryPerId)
{
    // The filters and AddElement recognise this separator by its address, which is how it passes
    // the id checks that stop other elements.
    if (withSeparator) m_pSeparator = new CKTRibbonSeparator(TRUE);
}

CKTRibbonCommandsListBox::~CKTRibbonCommandsListBox() { delete m_pSeparator; }

// ---- filling ----------------------------------------------------------------------------------------------------

void CKTRibbonCommandsListBox::FillFromCategory(CKTRibbonCategory* category, BOOL skipPanelButtons)
{
    ResetContent();
    if (category == nullptr) return;
    std::vector<CKTBaseRibbonElement*> elements;
    category->GetAllElements(elements);
    FillFromElements(elements, TRUE, TRUE, skipPanelButtons);
    if (m_pSeparator == nullptr) return;
    // The separator goes last, whatever the selection.
    const int selected = GetCurSel();
    // The fill has just selected row 0, after which AddElement would insert at row 1; without a
    // selection it appends.
    SetCurSel(-1);
    AddElement(m_pSeparator);
    SetCurSel(selected);
}

void CKTRibbonCommandsListBox::FillFromIDList(const std::vector<UINT>& ids, BOOL menusAllowed, BOOL skipPanelButtons)
{
    std::vector<CKTBaseRibbonElement*> elements;
    for (UINT id : ids) {
        if (id == 0) {
            // Id 0 may occur several times: AddElement makes no duplicate check for this
            // separator, so 5, 0, 7, 0 can give four rows.
            if (m_pSeparator != nullptr) elements.push_back(m_pSeparator);
            continue;
        }
        CKTBaseRibbonElement* element = m_pRibbonBar != nullptr ? m_pRibbonBar->FindElementByID(id, FALSE, TRUE) : nullptr;
        if (element == nullptr || (skipPanelButtons && IsPanelButton(element))) continue;
        if (m_bCapableOnly && !element->CanBeAddedToQAT()) continue;
        elements.push_back(element);
    }
    FillFromElements(elements, menusAllowed, FALSE, skipPanelButtons);
}

void CKTRibbonCommandsListBox::FillFromElements(const std::vector<CKTBaseRibbonElement*>& elements,
                                                BOOL menusAllowed, BOOL skipSeparators, BOOL skipPanelButtons)
{
    ResetContent();
    for (CKTBaseRibbonElement* element : elements) {
        if (element == nullptr) continue;
        if (skipSeparators && element->IsSeparator()) continue;
        if (skipPanelButtons && IsPanelButton(element)) continue;
        // In this mode a group passes even without a command of its own, because AddElement goes
        // through its items and tests each one.
        if (m_bQATMode && !element->HasCustomizableCommand() &&
            dynamic_cast<CKTRibbonButtonsGroup*>(element) == nullptr && element != m_pSeparator)
            continue;
        if (m_bCapableOnly && element != m_pSeparator && !element->CanBeAddedToQAT() &&
            !(menusAllowed && element->HasSubItems()))
            continue;
        AddElement(element);
    }
    if (GetCount() > 0) SetCurSel(0);
    UpdateItemTexts();
}

BOOL CKTRibbonCommandsListBox::AddCommand(CKTBaseRibbonElement* element, BOOL select)
{
    if (element == nullptr) return FALSE;
    const UINT id = element->GetID();
    // Stricter than AddElement: a listed id is refused even when its row has sub-items. Id 0 skips
    // this search and is left to AddElement, which takes it just for the list's own separator.
    if (id != 0 && FindCommandIndex(id) >= 0) return FALSE;
    const int index = AddElement(element);
    if (index < 0) return FALSE;
    UpdateItemTexts();
    if (select) SetCurSel(index);
    return TRUE;
}

int CKTRibbonCommandsListBox::AddElement(CKTBaseRibbonElement* element)
{
    if (element == nullptr || element->IsHidden()) return -1;
    if (dynamic_cast<CKTRibbonMainPanelButton*>(element) != nullptr) return -1;
    if (auto* group = dynamic_cast<CKTRibbonButtonsGroup*>(element)) {
        // A group lists its items (only customisable ones in the toolbar's mode).
        int last = -1;
        for (int i = 0; i < group->GetCount(); ++i) {
            CKTBaseRibbonElement* item = group->GetButton(i);
            if (m_bQATMode && !item->HasCustomizableCommand()) continue;
            last = AddElement(item);
        }
        return last;
    }
    const UINT id = element->GetID();
    const BOOL separator = element == m_pSeparator;
    if (!separator) {
        if (id == 0 || id == UINT(-1) || (id >= kFirstRecentFile && id <= kLastRecentFile)) return -1;
        const int listed = FindCommandIndex(id);
        // A listed menu button with id 100 lets another element with id 100 in, such as one of its
        // own sub-items; a listed plain command does not, and with m_bOneEntryPerId neither does.
        if (listed >= 0 && (m_bOneEntryPerId || !GetCommand(listed)->HasSubItems())) return -1;
    }
    element->LoadTextsFromResource();
    const CString text = element->GetListEntryText();
    const int selected = GetCurSel();
    // With row 3 selected the new row is 4; with none, GetCurSel gives -1 and the text goes to
    // AddString.
    const int index = selected >= 0 ? InsertString(selected + 1, text) : AddString(text);
    if (index < 0) return -1;
    SetItemDataPtr(index, element);
    // The button already has its row and item data here, so the search by id sees it while its
    // sub-items are added. The recursion handles nested menus; a menu from a resource is not
    // opened up, and items with id 0 are passed over.
    if (auto* button = dynamic_cast<CKTRibbonButton*>(element); button != nullptr && !button->IsMenuFromResource()) {
        for (CKTBaseRibbonElement* item : button->GetSubItems())
            if (item != nullptr && item->GetID() != 0) AddElement(item);
    }
    return index;
}

// ---- queries ----------------------------------------------------------------------------------------------------

int CKTRibbonCommandsListBox::FindCommandIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CKTBaseRibbonElement* element = GetCommand(i);
        if (element != nullptr && element->GetID() == id) return i;
    }
    return -1;
}

CKTBaseRibbonElement* CKTRibbonCommandsListBox::GetCommand(int index) const
{
    // Also turns the -1 of an empty selection or a failed search into null.
    if (index < 0 || index >= GetCount()) return nullptr;
    return static_cast<CKTBaseRibbonElement*>(GetItemDataPtr(index));
}

CKTBaseRibbonElement* CKTRibbonCommandsListBox::GetSelectedCommand() const { return GetCommand(GetCurSel()); }

CString CKTRibbonCommandsListBox::DescribeElement(const CKTRibbonBar* bar, const CKTBaseRibbonElement& element)
{
    const CString text = CommandEntryText(element);
    // An element without a text gets no description at all, rather than a bare path ending in a
    // bar.
    if (text.IsEmpty()) return CString();
    CString description;
    if (const CKTRibbonCategory* category = element.GetParentCategory()) {
        CString caption;
        // A main category has context id 0 and gets no caption. The result reads like "Table Tools
        // | Layout | Rows | Delete"; without a category or panel its part is dropped, and without
        // a bar the caption is.
        if (category->m_nContextId != 0 && bar != nullptr && bar->GetContextCaptionText(category->m_nContextId, caption))
            description += caption + " | ";
        description += category->GetName() + " | ";
    }
    if (const CKTRibbonPanel* panel = element.GetParentPanel()) description += panel->GetName() + " | ";
    description += text;
    globalUtils.RemoveMnemonicAmpersands(description, FALSE);
    description.Trim();
    return description;
}

void CKTRibbonCommandsListBox::UpdateItemTexts()
{
    for (int i = 0; i < GetCount(); ++i) {
        const CKTBaseRibbonElement* element = GetCommand(i);
        if (element == nullptr) continue;
        const CString description = DescribeElement(m_pRibbonBar, *element);
        SetItemTexts(i, description, description);
    }
}

// ---- drawing ----------------------------------------------------------------------------------------------------

int CKTRibbonCommandsListBox::RowHeight()
{
    const HWND window = GetSafeHwnd();
    const int image = globalUtils.ScaleIntForWindow(16, window);
    // WM_GETFONT answers null while the control uses the system font, and without a window there
    // is nothing to ask; both cases measure the regular font instead.
    HFONT font = window != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    if (font == nullptr) font = static_cast<HFONT>(globalUtils.GetRegularFont(window).GetSafeHandle());
    // At 100 percent scaling a 13 pixel font gives max(16, 13) + 4 = 20, and a 20 pixel font gives
    // 24.
    return std::max(image, MeasureFontHeight(font)) + globalUtils.ScaleIntForWindow(4, window);
}

void CKTRibbonCommandsListBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    if (measureItem != nullptr) measureItem->itemHeight = UINT(RowHeight());
}

void CKTRibbonCommandsListBox::DrawItem(CDC* dc, CRect rect, int index)
{
    CKTBaseRibbonElement* element = GetCommand(index);
    CString text;
    GetText(index, text);
    dc->SetBkMode(TRANSPARENT);
    if (m_bTextOnly || element == nullptr) {
        rect.DeflateRect(3, 0);
        dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return;
    }
    const int column = rect.Height();
    // Lives to the end of the method, because GetTextFormatFlags below is also asked under the
    // lent flags.
    ScopedListDrawing drawing(*element, m_bQATMode ? 2 : 1, m_nSizeMode);
    if (element->IsSeparator()) {
        const int y = rect.CenterPoint().y;
        CPen pen(PS_SOLID, 1, dc->GetTextColor());
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(rect.left + column, y);
        dc->LineTo(rect.right - globalUtils.ScaleIntForWindow(3, GetSafeHwnd()), y);
        // The old pen goes back before the local one is destroyed, since GDI must not delete a
        // selected pen.
        dc->SelectObject(old);
    } else if (element->HasSmallImage()) {
        // In an unscaled row of 20 the side is min(18, 16) = 16 with an offset of 2, and the text
        // starts at 20 + 3 = 23; a lower row shrinks the image to leave a pixel on each side.
        const int side = std::min(column - 2, globalUtils.ScaleIntForWindow(16, GetSafeHwnd()));
        const CRect square(CPoint(rect.left + (column - side) / 2, rect.top + (rect.Height() - side) / 2),
                           CSize(side, side));
        element->DrawImage(dc, TRUE, square);
    }
    CRect textRect(rect.left + column, rect.top, rect.right, rect.bottom);
    textRect.DeflateRect(globalUtils.ScaleIntForWindow(3, GetSafeHwnd()), 0);
    if (!element->IsSeparator()) dc->DrawText(text, textRect, element->GetTextFormatFlags() | DT_SINGLELINE | DT_VCENTER);
}

LRESULT CKTRibbonCommandsListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL) {
        // The base scrolls first; the whole list is then erased and painted at once at the new
        // offset, not just the strip that came into view.
        const LRESULT result = CKTListBox::WindowProc(message, wParam, lParam);
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return result;
    }
    return CKTListBox::WindowProc(message, wParam, lParam);
}
