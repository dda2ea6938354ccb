/*
 * Runs a button whose popup lists actions as text rows, where pointing at a row marks it and the
 * rows before it. The palette base supplies the popup and its icons; each icon's index picks a
 * text from the action list. Opening the popup measures the texts if needed and clears the chosen
 * count. Notifications from the open popup then set the count, which drives both the label's
 * wording and the highlighted rows. The count is written to the original element as well, so a
 * copy and its original agree.
 */
#include "toolkit/ribbon/elements/KTRibbonUndoButton.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonUndoLabel.h"

IMPLEMENT_DYNCREATE(CKTRibbonUndoButton, CKTRibbonPaletteButton)

namespace {

constexpr UINT kCancelTextId = 17101, kActionsFormatId = 17102, kOneActionTextId = 17103;
// Added to the widest text for a row.
constexpr int kRowTextExtra = 10, kRowTextIndent = 5;

}  // namespace

CKTRibbonUndoButton::CKTRibbonUndoButton() { CommonInit(nullptr, nullptr, nullptr); }

CKTRibbonUndoButton::CKTRibbonUndoButton(UINT id, LPCSTR text, int smallImageIndex, int largeImageIndex,
                                         LPCSTR cancelText, LPCSTR oneActionText, LPCSTR actionsFormat,
                                         int simplifiedStyle, BOOL hiddenInNormalMode)
    : CKTRibbonPaletteButton(id, text, smallImageIndex, largeImageIndex, CSize(0, 0), 0, FALSE)
{
    CommonInit(cancelText, oneActionText, actionsFormat);
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

// A null text is replaced by the toolkit's own string. The label is added last because it takes
// the cancel text loaded just above. A chosen count of -1 means that no row has been pointed at.
void CKTRibbonUndoButton::CommonInit(LPCSTR cancelText, LPCSTR oneActionText, LPCSTR actionsFormat)
{
    m_nChosenCount = -1;
    m_bButtonMode = TRUE;
    m_nPopupColumns = 1;
    m_bDefaultCommand = TRUE;
    m_sizeText = CSize(0, 0);
    m_strCancel = cancelText != nullptr ? CString(cancelText) : KTLoadToolkitString(kCancelTextId);
    m_strOneAction = oneActionText != nullptr ? CString(oneActionText) : KTLoadToolkitString(kOneActionTextId);
    m_strActionsFormat = actionsFormat != nullptr ? CString(actionsFormat) : KTLoadToolkitString(kActionsFormatId);
    AddSubItem(new CKTRibbonUndoLabel(m_strCancel), -1, FALSE);
}

// The item count must stay equal to the list's size. A zero text size marks the measurement as
// stale, so the next opening measures again, and the icons are dropped because they were made for
// the old list. A null text becomes an empty row.
void CKTRibbonUndoButton::AddUndoAction(LPCSTR text)
{
    m_actions.push_back(text != nullptr ? text : "");
    m_nItemCount = int(m_actions.size());
    m_sizeText = CSize(0, 0);
    RemoveAllIcons();
}

void CKTRibbonUndoButton::CleanUpUndoList()
{
    m_actions.clear();
    m_nItemCount = 0;
    m_sizeText = CSize(0, 0);
    RemoveAllIcons();
}

// The cast gives null when there is no original of this type, and then just this element's count
// changes.
void CKTRibbonUndoButton::SetChosenCount(int count)
{
    if (auto* original = dynamic_cast<CKTRibbonUndoButton*>(GetOriginal())) original->m_nChosenCount = count;
    m_nChosenCount = count;
}

// The format must take exactly one integer. With a count of 3 and a format such as "Undo %d
// actions" the result is "Undo 3 actions"; both -1 and 0 give the cancel text.
CString CKTRibbonUndoButton::GetLabelText() const
{
    if (m_nChosenCount <= 0) return m_strCancel;
    if (m_nChosenCount == 1) return m_strOneAction;
    CString text;
    text.Format(m_strActionsFormat, m_nChosenCount);
    return text;
}

// The first argument is ignored and FALSE passed on, whatever the caller asks for.
void CKTRibbonUndoButton::SetMenuListMode(BOOL, BOOL highlightImageOnly)
{
    CKTRibbonPaletteButton::SetMenuListMode(FALSE, highlightImageOnly);
}

// Without an owner window the size stays zero, so the next opening tries again. The label texts
// count towards the width too, but the row height comes from the actions alone.
void CKTRibbonUndoButton::MeasureTexts()
{
    CWnd* owner = GetOwnerWindow();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    CKTClientDC dc(owner);
    CFont* font = owner->GetFont();
    if (font == nullptr) font = &globalUtils.GetRegularFont(owner->GetSafeHwnd());
    CFont* old = dc.SelectObject(font);
    int width = 0, height = 0;
    for (const CString& action : m_actions) {
        const CSize size = dc.GetTextExtent(action);
        width = std::max(width, int(size.cx));
        height = std::max(height, int(size.cy));
    }
    for (const CString* text : {&m_strCancel, &m_strOneAction, &m_strActionsFormat})
        width = std::max(width, int(dc.GetTextExtent(*text).cx));
    // The old font goes back before the device context is destroyed, as GDI requires.
    dc.SelectObject(old);
    // The extra 10 covers the indent of 5 that DrawItem takes from both sides: a widest text of
    // 120 gives a row of 130, leaving 120 for the text.
    m_sizeText = CSize(width + kRowTextExtra, height);
}

LRESULT CKTRibbonUndoButton::ShowPopupMenu()
{
    CKTBaseRibbonElement::ShowPopupMenu();
    m_bSmallIcons = FALSE;
    if (m_sizeText == CSize(0, 0)) MeasureTexts();
    // Reset before the popup opens, so no rows from an earlier opening start out highlighted.
    SetChosenCount(-1);
    return CKTRibbonPaletteButton::ShowPopupMenu();
}

LRESULT CKTRibbonUndoButton::NotifyParent(int index)
{
    if (IsDisabled()) return 0;
    if (CKTPopupMenu* open = GetPopupMenu(); open != nullptr && open->GetSafeHwnd() != nullptr) {
        // The index counts from zero, so pointing at index 2 chooses three actions. This must
        // precede the label and icon updates below, which both read the count.
        SetChosenCount(index + 1);
        if (auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(open)) {
            CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
            if (CKTRibbonPanel* panel = bar.GetPanel()) {
                for (int i = 0; i < panel->GetElementCount(); ++i) {
                    auto* label = dynamic_cast<CKTRibbonUndoLabel*>(panel->GetElement(i));
                    if (label == nullptr) continue;
                    label->SetText(GetLabelText());
                    label->Redraw();
                }
            }
            if (bar.GetSafeHwnd() != nullptr) bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
        RedrawIcons();
    }
    return CKTRibbonPaletteButton::NotifyParent(index);
}

void CKTRibbonUndoButton::OnClick(CPoint point)
{
    // A click on the button itself must not carry over a count left from the list.
    SetChosenCount(-1);
    CKTRibbonPaletteButton::OnClick(point);
}

// Clicking the label closes the popup without sending a command from here; FALSE leaves other
// elements to the caller.
BOOL CKTRibbonUndoButton::OnClickSubItem(CKTBaseRibbonElement* element)
{
    if (dynamic_cast<CKTRibbonUndoLabel*>(element) == nullptr) return FALSE;
    ClosePopupMenu();
    return TRUE;
}

// The icon's flags are borrowed for the drawing and put back at the end, because the row's look
// depends on the chosen count and not on the icon's own state.
void CKTRibbonUndoButton::DrawItem(CDC* dc, CRect rect, int, CKTRibbonPaletteIcon* icon, COLORREF textColor)
{
    if (dc == nullptr || icon == nullptr) return;
    const BOOL pressed = icon->m_bIsPressed, checked = icon->m_bIsChecked, highlighted = icon->m_bIsHighlighted;
    const int index = icon->GetIndex();
    icon->m_bIsPressed = icon->m_bIsChecked = FALSE;
    // A count of 3 highlights indexes 0, 1 and 2; a count of -1 highlights none.
    icon->m_bIsHighlighted = index < m_nChosenCount;
    const COLORREF filled = icon->FillBackground(dc);
    COLORREF color = textColor;
    // The colour returned by the fill is used just when the caller gave none and the row is
    // highlighted; otherwise the device context's current colour stays.
    if (textColor == COLORREF(-1) && icon->m_bIsHighlighted) color = filled;
    rect.DeflateRect(kRowTextIndent, 0);
    const COLORREF old = color != COLORREF(-1) ? dc->SetTextColor(color) : COLORREF(-1);
    if (index >= 0 && index < int(m_actions.size()))
        dc->DrawText(m_actions[size_t(index)], rect, DT_SINGLELINE | DT_VCENTER);
    if (color != COLORREF(-1)) dc->SetTextColor(old);
    icon->DrawBorder(dc);
    icon->m_bIsPressed = pressed;
    icon->m_bIsChecked = checked;
    icon->m_bIsHighlighted = highlighted;
}

CString CKTRibbonUndoButton::GetItemName(const CKTRibbonPaletteIcon* icon) const
{
    if (icon == nullptr || icon->GetIndex() < 0 || icon->GetIndex() >= int(m_actions.size())) return CString();
    return m_actions[size_t(icon->GetIndex())];
}

void CKTRibbonUndoButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonPaletteButton::CopyFrom(other);
    const auto* source = dynamic_cast<const CKTRibbonUndoButton*>(&other);
    // A source of another type leaves the fields below as they were.
    if (source == nullptr) return;
    m_nChosenCount = source->m_nChosenCount;
    m_actions = source->m_actions;
    m_nItemCount = source->m_nItemCount;
    m_sizeText = source->m_sizeText;
    m_strCancel = source->m_strCancel;
    m_strOneAction = source->m_strOneAction;
    m_strActionsFormat = source->m_strActionsFormat;
}
