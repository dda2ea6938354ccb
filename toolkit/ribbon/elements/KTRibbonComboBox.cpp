/*
 * Keeps a list of unique texts with parallel values and one selected index, and drops down either
 * a list of them or a calculator. A click or key reaches DropDownList, which opens one of two
 * popup classes defined here. A choice in the list comes back through OnListChoice to
 * OnSelectItem, which selects, notifies and gives up the focus. SelectItem also carries the index
 * to the other combo boxes in the ribbon bar with the same ID. PositionComboWindows must have set
 * the edit and drop-button rectangles before drawing, clicks and popup placement can use them.
 */
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTClearButton.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_DYNCREATE(CKTRibbonComboBox, CKTRibbonEdit)

namespace {

// The calculator's drop-button strip: 32 bits with alpha, or 4 bits keyed on magenta.
constexpr UINT kCalculatorPng = 17049, kCalculatorBitmap = 17032;
constexpr int kCalculatorImage = 2;  // the index of the calculator in the strip
constexpr int kCalculatorImageWidth = 16, kCalculatorImageHeight = 15;
constexpr int kToolkitAlphaDepth = 16;  // 32-bit strips from 16 bits per pixel up
constexpr BYTE kDisabledAlpha = 127;

// The combo box's list: a chosen entry is the box's selection, and the box
// is no longer dropped down once the list has gone.
class ComboList : public CKTDropDownList {
public:
    ComboList(CKTRibbonComboBox& combo, CWnd* owner) : CKTDropDownList(owner), m_combo(combo) {}
    void OnChooseItem(UINT command) override
    {
        // The base handles the command first; only afterwards is the chosen index read and passed
        // on to the box.
        CKTDropDownList::OnChooseItem(command);
        m_combo.OnListChoice(GetChosenIndex());
    }
    // The application hears the entry the user moves to, as a gallery's items tell it.
    void ForwardNotification(int index) override { m_combo.NotifyParent(index); }
    BOOL DrawItemText(CDC* dc, const CKTToolbarMenuButton& item, const CRect& rect, BOOL highlighted) override
    {
        // The menu item carries a command ID, while the box's drawing hook expects a list index,
        // hence the conversion. TRUE from the hook means the text is done and the list's own
        // drawing is skipped.
        const int index = CommandToIndex(int(item.m_nID));
        if (m_combo.DrawListItem(dc, index, rect)) return TRUE;
        return CKTDropDownList::DrawItemText(dc, item, rect, highlighted);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The comparison matters: if the box already points at another popup, the end of this list
        // must not clear that newer one.
        if (message == WM_DESTROY && m_combo.GetPopupMenu() == this) m_combo.SetDroppedDownMenu(nullptr);
        return CKTDropDownList::WindowProc(message, wParam, lParam);
    }

private:
    CKTRibbonComboBox& m_combo;
};

// The calculator popup of the box: the box forgets it when it goes, and it
// forgets a box that goes first.
class ComboCalculator : public CKTCalculatorPopup {
public:
    ComboCalculator(double value, CKTRibbonComboBox& combo)
        : CKTCalculatorPopup(value, combo.GetID(), &combo), m_combo(&combo)
    {
    }
    // Cuts both links to the box, the popup's own and the calculator's. After it WM_DESTROY no
    // longer calls into the box, so it has to run before the box's memory goes.
    void ForgetCombo()
    {
        m_combo = nullptr;
        GetCalculator().ForgetOwnerCombo();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The box is told before the base class handles the message, while the popup object still
        // exists to be compared with the one the box remembers.
        if (message == WM_DESTROY && m_combo != nullptr) m_combo->OnCalculatorClosed(this);
        return CKTCalculatorPopup::WindowProc(message, wParam, lParam);
    }

private:
    CKTRibbonComboBox* m_combo;
};

}  // namespace

CKTRibbonComboBox::CKTRibbonComboBox() { CommonInit(); }

CKTRibbonComboBox::CKTRibbonComboBox(UINT id, BOOL hasEditBox, int width, LPCSTR label, int smallImageIndex,
                                     int sortMode, int simplifiedStyle, BOOL hiddenInNormalMode)
    : CKTRibbonEdit(id, width == -1 ? kDefaultWidth : width, label, smallImageIndex, simplifiedStyle,
                    hiddenInNormalMode)
{
    // Runs before the two assignments below, so the arguments given here win over anything
    // CommonInit sets.
    CommonInit();
    m_bHasEditBox = hasEditBox;
    m_nSortMode = sortMode;
}

CKTRibbonComboBox::~CKTRibbonComboBox()
{
    // A popup still open goes while the box is whole; the calculator's last
    // messages no longer reach the box.
    if (m_pCalcPopup != nullptr) {
        auto* calculator = static_cast<ComboCalculator*>(m_pCalcPopup);
        m_pCalcPopup = nullptr;
        calculator->ForgetCombo();
        // A calculator that is also the current popup menu is left to ClosePopupMenu below, so
        // that it is not closed twice. SendMessage makes the close run here, before destruction
        // goes on.
        if (m_pPopupMenu != calculator && calculator->GetSafeHwnd() != nullptr) calculator->SendMessage(WM_CLOSE);
    }
    if (m_pPopupMenu != nullptr) ClosePopupMenu();
}

void CKTRibbonComboBox::CommonInit()
{
    m_bHasDropDown = TRUE;
    // There is no host window yet at construction, so the default of 150 is scaled without one.
    m_nDropDownHeight = globalUtils.ScaleIntForWindow(kDefaultDropDownHeight, nullptr);
}

// ---- items ------------------------------------------------------------------------------------------------------

int CKTRibbonComboBox::CompareItems(const CString& a, const CString& b) const { return a.CompareNoCase(b); }

int CKTRibbonComboBox::FindItem(LPCSTR text) const
{
    const CString wanted = text != nullptr ? text : "";
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].CompareNoCase(wanted) == 0) return int(i);
    // An empty or null text can still match, if an item with an empty text exists; otherwise the
    // answer is -1.
    return -1;
}

void CKTRibbonComboBox::InsertAt(int index, LPCSTR text, DWORD_PTR data)
{
    // The texts and values are two vectors joined only by position, so each insertion must go into
    // both. The index must lie from 0 to the item count; the callers see to that and also adjust
    // the selection.
    m_items.insert(m_items.begin() + index, CString(text));
    m_itemData.insert(m_itemData.begin() + index, data);
}

int CKTRibbonComboBox::AddItem(LPCSTR text, DWORD_PTR data)
{
    // Texts are unique with case ignored. Adding "arial" when "Arial" is there returns the old
    // index and drops the new data.
    const int existing = FindItem(text);
    if (existing >= 0) return existing;
    const CString value = text != nullptr ? text : "";
    int index = int(m_items.size());
    if (m_nSortMode == kAscending) {
        for (int i = 0; i < int(m_items.size()); ++i) {
            // Ascending order puts the new text before the first item that compares greater, or at
            // the end when there is none. This relies on the items already being in order.
            if (CompareItems(m_items[size_t(i)], value) > 0) {
                index = i;
                break;
            }
        }
    } else if (m_nSortMode == kDescending) {
        index = 0;
        for (int i = int(m_items.size()) - 1; i >= 0; --i) {
            // Descending order scans from the end for the last item that compares greater and
            // inserts after it. With "C", "A" and a new "B", "A" is not greater but "C" at 0 is,
            // so "B" goes to 1; with no greater item it goes to 0.
            if (CompareItems(m_items[size_t(i)], value) > 0) {
                index = i + 1;
                break;
            }
        }
    }
    InsertAt(index, value, data);
    // The selection must stay on the same text: if item 2 is selected and the new one goes in at
    // 1, the selected index becomes 3. An appended item leaves it alone.
    if (m_nSelected >= index) ++m_nSelected;
    return index;
}

int CKTRibbonComboBox::InsertItem(int index, LPCSTR text, DWORD_PTR data)
{
    // An index out of range, the item count included, falls back to AddItem, which appends in an
    // unsorted box and finds the place in a sorted one.
    if (index < 0 || index >= int(m_items.size())) return AddItem(text, data);
    const int existing = FindItem(text);
    if (existing >= 0) return existing;
    InsertAt(index, text, data);
    for (int& separator : m_separators)
        if (separator >= index) ++separator;
    if (m_nSelected >= index) ++m_nSelected;
    return index;
}

int CKTRibbonComboBox::AddSeparator()
{
    if (m_nSortMode != kUnsorted) return -1;
    // The position is that of the next item to be appended. After two items the separator is
    // stored as 2, and it is drawn once a third item takes that index.
    m_separators.push_back(int(m_items.size()));
    return m_separators.back();
}

int CKTRibbonComboBox::InsertSeparator(int index)
{
    if (m_nSortMode != kUnsorted) return -1;
    if (index < 0 || index >= int(m_items.size())) return AddSeparator();
    // Only the position is recorded; the items and their indexes do not move.
    m_separators.push_back(index);
    return index;
}

void CKTRibbonComboBox::RemoveAllItems()
{
    // Has to come before the vectors are emptied, because a derived box may still need the stored
    // values in order to free what they refer to.
    ClearItemData();
    m_items.clear();
    m_itemData.clear();
    m_separators.clear();
    m_strEdit.Empty();
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->SetTextInternally("");
    m_nSelected = -1;
    Redraw();
}

CString CKTRibbonComboBox::GetItem(int index) const
{
    // With nothing selected, -1 is replaced by -1 again and the range check below then yields the
    // empty text.
    if (index == -1) index = m_nSelected;
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)] : CString();
}

DWORD_PTR CKTRibbonComboBox::GetItemData(int index) const
{
    if (index == -1) index = m_nSelected;
    return index >= 0 && index < int(m_itemData.size()) ? m_itemData[size_t(index)] : 0;
}

int CKTRibbonComboBox::FindAutoCompleteItem(const CString& prefix)
{
    CString wanted = prefix;
    wanted.MakeUpper();
    for (size_t i = 0; i < m_items.size(); ++i) {
        CString item = m_items[i];
        item.MakeUpper();
        // The first item in list order that starts with the prefix wins, case ignored. An empty
        // prefix matches item 0 whenever there are items.
        if (item.Left(wanted.GetLength()) == wanted) return int(i);
    }
    return -1;
}

// ---- selection --------------------------------------------------------------------------------------------------

BOOL CKTRibbonComboBox::SelectItem(int index)
{
    // An index past the end changes nothing and returns FALSE. Negative values are all brought to
    // -1, which clears both the selection and the text.
    if (index >= int(m_items.size())) return FALSE;
    m_nSelected = std::max(index, -1);
    m_strEdit = m_nSelected >= 0 ? m_items[size_t(m_nSelected)] : CString();
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->SetTextInternally(m_strEdit);
    if (!m_bSynchronizing) {
        if (CKTRibbonBar* bar = GetOwnerRibbonBar()) {
            CKTRibbonElementArray same;
            bar->GetElementsByID(m_nID, same);
            for (CKTBaseRibbonElement* element : same) {
                auto* other = dynamic_cast<CKTRibbonComboBox*>(element);
                if (other == nullptr || other == this) continue;
                // The flag is set on the other box, so its own SelectItem skips this loop and does
                // not call back here without end. A box with fewer items refuses the index and
                // keeps its selection.
                other->m_bSynchronizing = TRUE;
                other->SelectItem(m_nSelected);
                other->m_bSynchronizing = FALSE;
                other->m_nLastReason = m_nLastReason;
            }
        }
    }
    Redraw();
    return TRUE;
}

void CKTRibbonComboBox::OnSelectItem(int index)
{
    SelectItem(index);
    // The selection is already stored when the command goes out, so a handler that asks the box
    // for its current item gets the new one.
    NotifyCommand(kReasonList);
    CFrameWnd* frame = m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr ? m_pWndEdit->GetParentFrame()
                                                                                    : nullptr;
    if (CKTRibbonPanelMenuBar* menuBar = GetParentMenuBar()) {
        CKTRibbonFloaty* floaty = OwningFloaty();
        if (floaty != nullptr && !floaty->IsContextMenuMode()) {
            // The choice was notified: leaving the box is no second notification.
            m_bNotifyOnFocusLoss = FALSE;
            if (frame != nullptr) frame->SetFocus();
        } else if (!m_bSuppressNotify) {
            // Posted rather than sent: the popup closes only after this method has finished its
            // remaining work on the box.
            if (CWnd* popup = menuBar->GetParent()) popup->PostMessage(WM_CLOSE);
        } else {
            // With notification suppressed the popup stays open, and OnAfterSelect is not called.
            return;
        }
    } else {
        m_bNotifyOnFocusLoss = FALSE;
        if (frame != nullptr) frame->SetFocus();
    }
    OnAfterSelect(index);
    Redraw();
}

void CKTRibbonComboBox::ClosePopupAndExecute(BOOL execute)
{
    if (execute)
        OnSelectItem(0);
    else
        CKTRibbonButton::ClosePopupAndExecute(FALSE);
}

CKTRibbonFloaty* CKTRibbonComboBox::OwningFloaty() const
{
    CKTRibbonPanelMenuBar* menuBar = GetParentMenuBar();
    if (menuBar == nullptr || !menuBar->IsFloaty() || menuBar->GetSafeHwnd() == nullptr) return nullptr;
    return dynamic_cast<CKTRibbonFloaty*>(menuBar->GetParent());
}

void CKTRibbonComboBox::OnDroppedDownMenuClosed()
{
    // The list of a box on the mini toolbar went: the toolbar is the open popup again.
    CKTRibbonFloaty* floaty = OwningFloaty();
    // When another popup has become active in the meantime, it keeps its place.
    if (floaty == nullptr || CKTPopupMenu::ActivePopup() != nullptr) return;
    CKTPopupMenu::ActivatePopupMenu(floaty->NotifyFrame(), floaty);
}

BOOL CKTRibbonComboBox::OnEditChange()
{
    // The typed text decides the selection: a full match with case ignored selects that item, and
    // any other text gives -1. An open list follows along; the cast leaves out an open calculator.
    m_nSelected = FindItem(m_strEdit);
    if (auto* list = dynamic_cast<CKTDropDownList*>(m_pPopupMenu); list != nullptr && IsDroppedDown())
        list->SelectItem(m_nSelected);
    return FALSE;
}

// ---- settings ---------------------------------------------------------------------------------------------------

void CKTRibbonComboBox::EnableAutoComplete(BOOL enable)
{
    // Without an edit box there is no typing to complete, so the call has no effect, even for
    // switching off.
    if (m_bHasEditBox) m_bAutoCompleteFromItems = enable;
}

void CKTRibbonComboBox::EnableCalculatorMode(BOOL enable, const CStringList* texts, const std::vector<UINT>* commands,
                                             LPCSTR displayFormat)
{
    if (!m_bHasEditBox) return;
    m_bCalculatorMode = enable;
    // Extra keys from an earlier call are dropped each time, while a null format keeps the earlier
    // format. The strip is loaded only on the first enabling.
    m_calcTexts.RemoveAll();
    m_calcCommands.clear();
    if (enable && texts != nullptr) m_calcTexts.AddTail(texts);
    if (commands != nullptr) m_calcCommands = *commands;
    if (displayFormat != nullptr) m_strCalcFormat = displayFormat;
    if (enable && m_calcImage.GetCount() == 0) LoadCalculatorImage();
}

BOOL CKTRibbonComboBox::LoadToolkitStrip(CKTToolBarImages& images, UINT png, UINT bitmap, CSize size,
                                          COLORREF transparent)
{
    const bool alpha = globalData.bUseAlphaIcons && globalData.nBitsPerPixel >= kToolkitAlphaDepth;
    images.Clear();
    images.SetImageSize(size);
    // The colour key is only for the bitmap; the other strip brings its own transparency in the
    // alpha channel.
    if (!alpha) images.SetTransparentColor(transparent);
    // The 32-bit strip is a PNG or a 32-bit bitmap: the loader tries both.
    if (!images.LoadById(alpha ? png : bitmap, KTGetResourceModule())) return FALSE;
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    // Only the alpha strip is scaled, and only upwards; the keyed bitmap stays at its natural
    // size.
    if (alpha && scale > 1.0) images.ScaleBy(scale);
    return TRUE;
}

BOOL CKTRibbonComboBox::LoadCalculatorImage()
{
    return LoadToolkitStrip(m_calcImage, kCalculatorPng, kCalculatorBitmap,
                            CSize(kCalculatorImageWidth, kCalculatorImageHeight), RGB(255, 0, 255));
}

double CKTRibbonComboBox::ParseCalculatorValue(const CString& text)
{
    CString number = text;
    // "3,5" becomes "3.5" before scanning. The scan stops at the first character that does not
    // fit, so "12 mm" gives 12, while "abc" gives 0.
    number.Replace(',', '.');
    double value = 0.0;
    if (number.IsEmpty() || std::sscanf(number.GetString(), "%lf", &value) != 1) return 0.0;
    return value;
}

// ---- dropping down ----------------------------------------------------------------------------------------------

void CKTRibbonComboBox::DropDownList()
{
    if (IsDisabled()) return;
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && !m_pWndEdit->IsWindowVisible()) return;
    CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
    // A box can itself sit on an open popup. That popup must stay, since closing it would take the
    // box's own surroundings away.
    const BOOL onActive = active != nullptr && GetParentMenuBar() != nullptr && GetParentMenuBar()->GetParent() == active;
    if (active != nullptr && active->GetSafeHwnd() != nullptr && !onActive) {
        // Any other open popup, the box's own list included, is closed and the call ends there, so
        // a further call is needed to drop down.
        active->SendMessage(WM_CLOSE);
        return;
    }
    CKTBaseRibbonElement::ShowPopupMenu();
    if (m_bCalculatorMode) DropDownCalculator();
    else DropDownItems();
}

void CKTRibbonComboBox::DropDownCalculator()
{
    if (m_pCalcPopup != nullptr) {
        if (m_pCalcPopup->GetSafeHwnd() != nullptr) m_pCalcPopup->SendMessage(WM_CLOSE);
        // When the close has destroyed the window, WM_DESTROY has already cleared the pointer.
        // This call also covers a popup whose window was gone beforehand, which would otherwise
        // stay remembered and block the next opening.
        OnCalculatorClosed(m_pCalcPopup);
        return;
    }
    CWnd* host = GetHostWindow();
    // Checked before the popup is allocated, so this way out leaves nothing to free.
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
    auto* popup = new ComboCalculator(ParseCalculatorValue(m_strEdit), *this);
    CKTCalculator& calculator = popup->GetCalculator();
    if (!m_calcTexts.IsEmpty()) calculator.SetExtraCommandTexts(m_calcTexts);
    if (!m_calcCommands.empty()) {
        CList<UINT, UINT> commands;
        for (UINT command : m_calcCommands) commands.AddTail(command);
        calculator.SetExtraCommands(commands);
    }
    if (!m_strCalcFormat.IsEmpty()) calculator.SetDisplayFormat(m_strCalcFormat);
    CRect below = m_rectEdit;
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        m_pWndEdit->GetWindowRect(&below);
        host->ScreenToClient(&below);
    }
    // The edit window is inset from m_rectEdit by the margin on its left, see
    // PositionComboWindows. Subtracting the margin lines the popup up with the frame and not with
    // the text.
    CPoint at(below.left - m_szMargin.cx, below.bottom + m_szMargin.cy);
    host->ClientToScreen(&at);
    if (!popup->CreatePopup(host, at.x, at.y, nullptr, FALSE, TRUE)) {
        // Without a window no destroy message can arrive, so the object is deleted here. If a
        // window does exist, the popup is left alone.
        if (popup->GetSafeHwnd() == nullptr) delete popup;
        return;
    }
    // Remembered only after the window was created, so a failed creation leaves the box with no
    // pointer to a deleted popup.
    m_pCalcPopup = popup;
    SetDroppedDownMenu(popup);
    popup->GetMenuBar()->SetFocus();
}

void CKTRibbonComboBox::DropDownItems()
{
    CWnd* host = GetHostWindow();
    // Also refuses while the box belongs to a popup dialog.
    if (host == nullptr || host->GetSafeHwnd() == nullptr || m_pPopupDialogWnd != nullptr) return;
    auto* list = new ComboList(*this, host);
    // Every item and separator is listed; only the selection is looked up
    // again from a typed text.
    const BOOL searchText = m_bHasEditBox && !m_strEdit.IsEmpty();
    for (int i = 0; i < int(m_items.size()); ++i) {
        // A separator goes in just before the item with its index. The same position stored twice
        // still gives one line.
        if (std::find(m_separators.begin(), m_separators.end(), i) != m_separators.end()) list->AddSeparator();
        list->AddString(m_items[size_t(i)]);
        // The comparison here is exact, case included, unlike FindItem. When no item equals the
        // text, the earlier selection stays.
        if (searchText && m_items[size_t(i)] == m_strEdit) m_nSelected = i;
    }
    list->SelectItem(m_nSelected);
    // No taller than the box's drop-down height, and as wide as the box with room for a scroll bar.
    list->m_iMaxHeight = m_nDropDownHeight;
    list->GetMenuBar()->m_iMinWidth =
        m_rect.Width() + globalUtils.GetSystemMetricsForWindow(host->GetSafeHwnd(), SM_CXVSCROLL);
    // Before the layout has set the edit rectangle, the whole element serves as the anchor.
    CRect anchor = m_rectEdit.IsRectEmpty() ? m_rect : m_rectEdit;
    host->ClientToScreen(&anchor);
    const BOOL rightToLeft = (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Registered before the list is shown, so that a close during showing finds it as the current
    // popup. The failure path below takes it back.
    SetDroppedDownMenu(list);
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        m_pWndEdit->SetFocus();
        // Selects the whole text, so that typing replaces it while the list is open.
        m_pWndEdit->SetSel(0, -1);
    }
    CWnd* owner = host->GetOwner() != nullptr ? host->GetOwner() : host->GetParent();
    // In a right-to-left layout the list hangs from the right corner of the anchor.
    if (!list->ShowForOwner(CPoint(rightToLeft ? anchor.right : anchor.left, anchor.bottom), owner)) {
        if (m_pPopupMenu == list) SetDroppedDownMenu(nullptr);
        if (list->GetSafeHwnd() == nullptr) delete list;
        return;
    }
    // A gripper makes the list taller or shorter, never below two lines of text.
    if (m_bResizeDropDownList && list->GetMenuBar()->GetSafeHwnd() != nullptr) {
        list->SetVerticalResizable(2 * globalUtils.GetTextHeight(host->GetSafeHwnd(), TRUE));
        list->RecalcLayout();
    }
}

void CKTRibbonComboBox::OnCalculatorClosed(CKTCalculatorPopup* popup)
{
    // A popup that is no longer the remembered one is ignored, so a late message cannot clear its
    // successor or move the focus.
    if (popup != m_pCalcPopup) return;
    m_pCalcPopup = nullptr;
    if (m_pPopupMenu == popup) SetDroppedDownMenu(nullptr);
    if (CWnd* host = GetHostWindow(); host != nullptr && host->GetSafeHwnd() != nullptr) host->SetFocus();
}

// ---- size, layout and drawing -----------------------------------------------------------------------------------

int CKTRibbonComboBox::GetIndentWidth() const
{
    if (m_bCalculatorMode && m_calcImage.GetCount() > 0) return m_calcImage.GetImageSize().cx;
    return GetDropDownArrowWidth();
}

CSize CKTRibbonComboBox::GetIntermediateSize(CDC* dc)
{
    CSize size = CKTRibbonEdit::GetIntermediateSize(dc);
    // Reserves the drop button: with a 16-pixel image and a margin of 3 at normal scale this adds
    // 16 + 6 + 1 = 23. PositionComboWindows later takes its button width from the same two values.
    size.cx += GetIndentWidth() + 2 * DropMargin() + 1;
    return size;
}

void CKTRibbonComboBox::UpdateAfterLayout(CDC* dc)
{
    CKTRibbonButton::UpdateAfterLayout(dc);
    // The edit window is placed here with room for the drop button, so this must follow the base
    // call.
    PositionComboWindows();
}

void CKTRibbonComboBox::PositionComboWindows()
{
    if (m_rect.IsRectEmpty()) {
        // An empty rectangle means the element has no place in the layout, and its child windows
        // must not stay on screen.
        HideEditWindows();
        return;
    }
    m_bIntermediateMode = TRUE;
    const CSize image = GetEditImageSize();
    m_rectDropButton = m_rect;
    if (image.cx > 0) m_rectDropButton.right--;
    // For an element from 0 to 150 with an image, the right edge becomes 149. With a margin of 3
    // and a 16-pixel indent, the button then runs from 127 to 149.
    m_rectDropButton.left = m_rectDropButton.right - 2 * DropMargin() - GetIndentWidth();
    const CRect oldEdit = m_rectEdit;
    m_rectEdit = m_rect;
    m_rectEdit.left += m_nLabelWidth;
    m_rectEdit.right = m_rectDropButton.left;
    const int width = ScaledWidth(GetEditWidth());
    // The edit part never grows past its set width and stays against the button. With the button
    // at 127, a label of 10 and a width of 108, 109 is less than 117, so the left edge moves from
    // 10 to 18.
    if (width + 1 < m_rectEdit.Width()) m_rectEdit.left = m_rectEdit.right - width - 1;
    // Shrunk only after the edit's right edge was taken from it. A 16-pixel image removes 4 on
    // each side, turning 127 to 149 into 131 to 145; without an image it is 1.
    m_rectDropButton.DeflateRect(std::max(1, int(image.cx) / 4), std::max(1, int(image.cy) / 4));
    // Boxes without an edit box still need both rectangles, for drawing and for clicks.
    if (!m_bHasEditBox) return;
    CWnd* host = GetHostWindow();
    if (m_pWndEdit == nullptr) {
        if (MakeEditWindow(host) == nullptr) return;
    } else if (oldEdit == m_rectEdit && m_pWndEdit->IsWindowVisible()) {
        return;
    }
    CRect r = m_rectEdit;
    r.DeflateRect(m_szMargin.cx, m_szMargin.cy, 0, m_szMargin.cy);
    r.DeflateRect(0, m_szPadding.cy / 2);
    // Keeps a square as high as the box free on the right for the clear button or the search
    // image.
    if (m_bSearchMode) r.right -= m_rect.Height() + image.cx / 2;
    m_pWndEdit->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    m_nEditLeft = r.left;
    if (m_bSearchMode && m_pClearButton != nullptr && m_pClearButton->GetSafeHwnd() != nullptr) {
        const int side = m_rect.Height() - 2;
        m_pClearButton->SetWindowPos(nullptr, m_rectDropButton.left - m_rect.Height() + 2, m_rect.top + 1, side, side,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The clear button shows only with text in the box; while it is empty, OnDraw paints the
        // search image in that place.
        m_pClearButton->ShowWindow(m_strEdit.IsEmpty() ? SW_HIDE : SW_SHOWNOACTIVATE);
    }
}

void CKTRibbonComboBox::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    DrawLabel(dc);
    const BOOL wasHighlighted = m_bIsHighlighted;
    const CRect savedRect = m_rect;
    // The visual manager reads the element itself, so the highlight and m_rect are changed for the
    // calls below and put back at the end. An early return added in between would leave the
    // element with a wrong rectangle.
    m_bIsHighlighted = (m_bIsHighlighted || m_bIsFocused) && !IsDisabled();
    // Leaves the label out of the frame and the background.
    if (!m_rectEdit.IsRectEmpty()) m_rect.left = m_rectEdit.left;
    look->FillRibbonButton(dc, this);
    // An existing edit window paints its own text, so the element draws it only when there is
    // none. The prompt stands in for an empty text until the popup opens.
    if (m_pWndEdit == nullptr) {
        CRect area = m_rectEdit;
        area.DeflateRect(m_szMargin.cx, m_szMargin.cy);
        UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
        if (!m_bMenuItemMode && m_nAlign == kAlignCenter) format |= DT_CENTER;
        if (!m_bMenuItemMode && m_nAlign == kAlignRight) format |= DT_RIGHT;
        const BOOL prompt = m_strEdit.IsEmpty() && !m_strPrompt.IsEmpty() && !IsDroppedDown();
        const COLORREF color = prompt ? look->GetRibbonEditGrayTextColor(nullptr, TRUE)
                                      : look->GetRibbonComboTextColor(nullptr, IsDisabled(), wasHighlighted);
        DrawElementText(dc, prompt ? m_strPrompt : m_strEdit, area, format, color);
    }
    if (m_bSearchMode && m_strEdit.IsEmpty()) {
        const int half = GetEditImageSize().cx / 2 + 1;
        const int side = savedRect.Height();
        DrawSearchImage(dc, CRect(m_rectDropButton.left - half - side, m_rect.top, m_rectDropButton.left - half,
                                  m_rect.bottom));
    }
    look->DrawRibbonButtonBorder(dc, this);
    // The strip must reach the calculator's index, that is hold at least three images; otherwise
    // the ordinary arrow button is drawn.
    if (m_bCalculatorMode && m_calcImage.GetCount() > kCalculatorImage) {
        m_calcImage.DrawInRect(dc->GetSafeHdc(), m_rectDropButton, kCalculatorImage, CKTToolBarImages::kCentre,
                               CKTToolBarImages::kCentre, CRect(), IsDisabled() ? kDisabledAlpha : 255);
    } else {
        // With an edit box, hovering over the text does not light the button. Without one a click
        // anywhere opens the list, so hovering anywhere does.
        const BOOL hot = (IsCommandPartHighlighted() || m_bIsFocused || IsEditing() ||
                          (wasHighlighted && !m_bHasEditBox)) &&
                         !IsDisabled();
        look->DrawRibbonComboDropButton(dc, this, m_rectDropButton, IsDisabled(), hot, IsDroppedDown());
    }
    m_rect = savedRect;
    m_bIsHighlighted = wasHighlighted;
}

void CKTRibbonComboBox::OnDPIChanged(int oldDpi, int newDpi)
{
    CKTRibbonEdit::OnDPIChanged(oldDpi, newDpi);
    // Loaded afresh from the resources, not scaled from the present images, because
    // LoadToolkitStrip already applies the host's scale.
    if (m_calcImage.GetCount() > 0) LoadCalculatorImage();
}

void CKTRibbonComboBox::OnLButtonDown(CPoint point)
{
    CKTBaseRibbonElement::OnLButtonDown(point);
    if ((m_rectDropButton.PtInRect(point) || !m_bHasEditBox) && !IsDroppedDown()) DropDownList();
}

// ---- copies and accessibility -----------------------------------------------------------------------------------

void CKTRibbonComboBox::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonEdit::CopyFrom(other);
    const auto* combo = dynamic_cast<const CKTRibbonComboBox*>(&other);
    if (combo == nullptr) return;
    m_bHasEditBox = combo->m_bHasEditBox;
    m_items = combo->m_items;
    // The values are copied as plain numbers, so if they are pointers, both boxes refer to the
    // same objects.
    m_itemData = combo->m_itemData;
    m_separators = combo->m_separators;
    m_nSelected = combo->m_nSelected;
    m_nDropDownHeight = combo->m_nDropDownHeight;
    m_bResizeDropDownList = combo->m_bResizeDropDownList;
    m_bCalculatorMode = combo->m_bCalculatorMode;
    // AddTail appends, so the old texts have to go first. An open calculator popup is not taken
    // over from the other box.
    m_calcTexts.RemoveAll();
    m_calcTexts.AddTail(&combo->m_calcTexts);
    m_calcCommands = combo->m_calcCommands;
    m_strCalcFormat = combo->m_strCalcFormat;
    m_calcImage.Clear();
    if (combo->m_calcImage.GetCount() > 0) combo->m_calcImage.CopyTo(m_calcImage);
    m_nSortMode = combo->m_nSortMode;
}

void CKTRibbonComboBox::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonEdit::FillAccessibilityData(host, data);
    data.m_nAccRole = ROLE_SYSTEM_COMBOBOX;
    // Assigned and not merged, so state bits from the base are replaced; the two lines below add
    // to this value.
    data.m_bAccState = m_bHasEditBox ? 0 : STATE_SYSTEM_READONLY;
    if (IsDisabled()) data.m_bAccState |= STATE_SYSTEM_UNAVAILABLE;
    if (m_rect.IsRectEmpty()) data.m_bAccState |= STATE_SYSTEM_INVISIBLE;
}
