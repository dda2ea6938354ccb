// The rows elements make in the ribbon customisation's command tree, and
// their drawing as list entries: the base element (one row, or none for
// what the user cannot place), the button (its sub-items under its row) and
// the buttons group (every item). The rows carry the element as their data.
#include <algorithm>

#include "platform/com/Variant.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomElement.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

constexpr UINT kTreeRowFirstRecentFile = 0xE110, kTreeRowLastRecentFile = 0xE11F;
constexpr UINT kTreeRowFirstWindowCommand = 0xE130, kTreeRowLastWindowCommand = 0xE13F;
constexpr UINT kTreeRowFirstWindowItem = 0xFF00, kTreeRowLastWindowItem = 0xFF09;

const CKTBaseRibbonElement* TreeRowElement(const CKTGridRow* row)
{
    return row != nullptr ? dynamic_cast<const CKTBaseRibbonElement*>(reinterpret_cast<CObject*>(row->GetData()))
                          : nullptr;
}

// A row for the command exists under the parent (at the top level without one).
BOOL IsCommandListedInTree(const CKTGridCtrl& grid, const CKTGridRow* parent, UINT id)
{
    const CList<CKTGridRow*, CKTGridRow*>& rows = parent != nullptr ? parent->SubRows() : grid.GetRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        const CKTGridRow* row = rows.GetNext(p);
        if (parent == nullptr && row->GetParent() != nullptr) continue;
        const CKTBaseRibbonElement* element = TreeRowElement(row);
        if (element != nullptr && element->GetID() == id) return TRUE;
    }
    return FALSE;
}

// The element's row with its entry text: a group row when sub-rows will go
// under it. Null for what takes no row, or a parent that takes no child.
CKTGridRow* AddElementTreeRow(CKTBaseRibbonElement& element, CKTGridCtrl* grid, CKTGridRow* parent, BOOL expandable)
{
    const UINT id = element.GetID();
    if (grid == nullptr || !CKTBaseRibbonElement::IsCommand(id) || element.IsSeparator() ||
        (id >= kTreeRowFirstRecentFile && id <= kTreeRowLastRecentFile) || element.IsHidden() || IsUserToolCommand(id) ||
        IsCommandListedInTree(*grid, parent, id))
        return nullptr;
    element.LoadTextsFromResource();
    const CString text = element.GetListEntryText();
    CKTGridRow* row = expandable ? grid->CreateGroupRow(text) : grid->CreateRow(grid->GetColumnCount());
    row->SetData(reinterpret_cast<DWORD_PTR>(static_cast<CObject*>(&element)));
    if (CKTGridItem* first = row->GetItem(0)) {
        VARIANT value;
        VariantInit(&value);
        VariantSetUtf8(&value, text);
        first->SetValue(value, FALSE);
        VariantClear(&value);
    }
    if (parent != nullptr) {
        if (!parent->AppendSubRow(row, FALSE)) {
            delete row;
            return nullptr;
        }
    } else {
        grid->AppendRow(row, FALSE);
    }
    return row;
}

}  // namespace

// ---- the base element ---------------------------------------------------------------------------------------------

CString CKTBaseRibbonElement::GetListEntryText() const
{
    // A tooltip made only of the shortcut the element shows after it names nothing: the label then.
    CString text = m_strToolTip.IsEmpty() ? CString() : GetToolTipText();
    text.Trim();
    if (text.IsEmpty()) text = GetText();
    globalUtils.RemoveMnemonicAmpersands(text, TRUE);
    return text;
}

CKTGridRow* CKTBaseRibbonElement::AddToTree(CKTGridCtrl* grid, CKTGridRow* parentRow)
{
    return AddElementTreeRow(*this, grid, parentRow, FALSE);
}

void CKTBaseRibbonElement::ApplyCustomElement(const CKTRibbonCustomElement& record)
{
    SetText(record.m_strName);
    m_nCustomImageIndex = record.m_nCustomIcon;
}

BOOL CKTBaseRibbonElement::DrawCustomImage(CDC* dc, const CRect& rect)
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (dc == nullptr || bar == nullptr || m_nCustomImageIndex < 0 || !CanShowCustomImage()) return FALSE;
    CKTToolBarImages& images = bar->GetCustomizationImages();
    if (m_nCustomImageIndex >= images.GetCount()) return FALSE;
    ImageDrawContext context;
    if (!images.BeginDraw(context, rect.Size())) return FALSE;
    const BOOL drawn = images.DrawAt(dc->GetSafeHdc(), rect.left, rect.top, m_nCustomImageIndex, FALSE, m_nListDisabled != 0);
    images.EndDraw(context);
    return drawn;
}

void CKTBaseRibbonElement::DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect)
{
    if (dc == nullptr) return;
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    if (m_bDrawListMark)
        CKTVisualManager::Current()->DrawIndicatorDot(
            dc, CRect(rect.left, rect.top, rect.left + imageWidth, rect.bottom), FALSE);
    CRect textRect = rect;
    textRect.left += imageWidth;
    textRect.DeflateRect(Scale(3), 0);
    DrawElementText(dc, text, textRect, GetTextFormatFlags());
    m_bIsDisabled = disabled;
}

// ---- the button ---------------------------------------------------------------------------------------------------

CKTGridRow* CKTRibbonButton::AddToTree(CKTGridCtrl* grid, CKTGridRow* parentRow)
{
    if (m_bDynamicItem || m_bHasWorkspaceCommand) return nullptr;
    if (m_nID >= kTreeRowFirstWindowItem && m_nID <= kTreeRowLastWindowItem) return nullptr;
    if (const CKTWinApp* app = CKTWinApp::FromApp(); app != nullptr && app->GetSpecialCommandId() != 0 &&
                                                     m_nID == app->GetSpecialCommandId())
        return nullptr;
    const BOOL expandable = !m_bMenuFromResource && HasSubItems();
    CKTGridRow* row = AddElementTreeRow(*this, grid, parentRow, expandable);
    if (row == nullptr || !expandable) return row;
    for (CKTBaseRibbonElement* item : m_subItems) {
        if (item == nullptr) continue;
        const UINT id = item->GetID();
        if (id >= kTreeRowFirstWindowCommand && id <= kTreeRowLastWindowCommand) continue;
        item->AddToTree(grid, row);
    }
    if (!row->SubRows().IsEmpty()) row->SetExpanded(FALSE);
    return row;
}

// ---- the buttons group --------------------------------------------------------------------------------------------

CKTGridRow* CKTRibbonButtonsGroup::AddToTree(CKTGridCtrl* grid, CKTGridRow* parentRow)
{
    CKTGridRow* last = nullptr;
    for (CKTBaseRibbonElement* item : m_items)
        if (item != nullptr) last = item->AddToTree(grid, parentRow);
    return last;
}

// ---- the end of a customisation drag ----------------------------------------------------------------------------

void CKTBaseRibbonElement::OnEndDrag(BOOL cancelled)
{
    CKTRibbonPanel* source = m_pDragSourcePanel;
    if (cancelled && source != nullptr && m_nDragSourceIndex >= 0 && CKTRibbonPanel::IsLive(source) &&
        source->IndexOf(this) < 0) {
        // Out of wherever the drag left it (if anywhere), back into its place.
        if (CKTRibbonPanel* current = GetParentPanel(); current != nullptr) {
            const int index = current->IndexOf(this);
            if (index >= 0) current->RemoveElement(index, FALSE);
        }
        source->Insert(this, std::min(m_nDragSourceIndex, source->GetElementCount()));
    }
    if (cancelled && m_pDragSourceCategory != nullptr) SetParentCategory(m_pDragSourceCategory);
    m_pDragSourcePanel = nullptr;
    m_nDragSourceIndex = -1;
    m_pDragSourceCategory = nullptr;
}
