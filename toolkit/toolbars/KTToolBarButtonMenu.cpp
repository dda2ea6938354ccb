// The customise menu of a toolbar button (right click while the bars are
// customised), its commands, and the confirmed reset of a bar.
#include "platform/afxwin/CMenu.h"
#include "platform/base/Sound.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserImages.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

using namespace KTButtonMenu;

// Finds the item by command id, so its position in the menu can change freely.
void GreyMenuItem(CMenu* menu, UINT item) { menu->EnableMenuItem(item, MF_BYCOMMAND | MF_GRAYED); }

// Returns null both when there is no tools manager and when the command belongs to no user tool.
CKTUserTool* UserToolOf(UINT command)
{
    return g_pUserToolsManager != nullptr ? g_pUserToolsManager->FindToolByCommand(command) : nullptr;
}

}  // namespace

// Fits the loaded menu to one button: greys what it cannot do and ticks its present look. Each
// path returns TRUE, even with a null argument.
BOOL CKTToolBar::PrepareButtonContextMenu(CKTToolbarButton* button, CMenu* menu)
{
    if (button == nullptr || menu == nullptr) return TRUE;
    // A button that returns TRUE here has prepared the menu itself, and the standard steps are
    // skipped.
    if (button->OnCustomizeMenu(menu)) return TRUE;
    if (!button->m_bImage || button->GetImage() < 0) GreyMenuItem(menu, kCopyButtonImage);
    if (button->m_nID == 0 || button->m_nID == UINT(-1)) GreyMenuItem(menu, kResetToDefault);
    // Text below the image counts as shown only on a horizontal bar, even when m_bText is off.
    const BOOL labelled = button->m_bTextBelow && IsHorizontal();
    UINT checked = kText;
    // No text in either form ticks kImage. Text plus image ticks kImageAndText, so a labelled
    // button with m_bText off and m_bImage on gets that tick too. Text alone keeps kText.
    if (!button->m_bText && !labelled) checked = kImage;
    else if (button->m_bImage) checked = kImageAndText;
    menu->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
    if (labelled) GreyMenuItem(menu, kImage);
    // These buttons have no choice of look. Besides greying the three items, this branch writes to
    // the button itself by turning its text on.
    if (IsMenuModeForButton(*button) || button->m_nID == UINT(-1)) {
        for (UINT look : {kImage, kText, kImageAndText}) GreyMenuItem(menu, look);
        button->m_bText = TRUE;
    }
    const int index = ButtonToIndex(button);
    // The first button has nothing before it to be parted from. This test also keeps
    // GetButton(index - 1) from being asked for a negative index.
    if (index <= 0) GreyMenuItem(menu, kStartGroup);
    else if (GetButton(index - 1)->IsSeparator()) menu->CheckMenuItem(kStartGroup, MF_BYCOMMAND | MF_CHECKED);
    return TRUE;
}

void CKTToolBar::OnCustomizeContextMenu(CPoint point)
{
    if (IsLocked()) {
        ::MessageBeep(MB_OK);
        return;
    }
    if (m_bStretching) return;
    // From the keyboard the menu is for the selected button, which dropping
    // the hot button would deselect.
    const int selected = m_iSelected;
    // Has to come after the selection is saved above and before the new button is selected below.
    SetHotButton(-1);
    SetFocus();
    CPoint client = point;
    // Windows sends (-1, -1) as the position when the context menu is opened from the keyboard.
    const BOOL fromKeyboard = point.x == -1 && point.y == -1;
    if (!fromKeyboard) ScreenToClient(&client);
    const int hit = fromKeyboard ? selected : HitTestButton(client);
    // The menu commands act on m_iSelected, so the button is selected before the menu opens.
    SelectButtonAt(hit);
    CKTToolbarButton* button = GetButton(hit);
    if (button == nullptr || !button->IsEditable()) {
        SelectButtonAt(-1);
        return;
    }
    if (fromKeyboard) {
        // With no mouse position to use, the menu opens near the bar's top left corner, converted
        // because TrackPopupMenu expects screen coordinates.
        point = CPoint(5, 5);
        ClientToScreen(&point);
    }
    CMenu menu;
    {
        // Lives only for the load, so it is gone before the menu is shown and commands run.
        CKTLocalResource scope;
        if (!menu.LoadMenu(kMenuResource)) return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    if (button->IsLocked()) GreyMenuItem(popup, kResetToDefault);
    PrepareButtonContextMenu(button, popup);
    // Starting a group works on the button just before this one, so the item is greyed when that
    // neighbour is hidden.
    if (hit > 0 && !GetButton(hit - 1)->m_bVisible) GreyMenuItem(popup, kStartGroup);
    // Without TPM_RETURNCMD the choice arrives later as a WM_COMMAND message to this bar, not as a
    // result here.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CKTToolBar::AfterButtonChange()
{
    RecalcLayout();
    ResizeToContent();
    Invalidate();
}

// Returns FALSE only when no button is selected; a cancelled edit and a refused text look still
// give TRUE.
BOOL CKTToolBar::SetSelectedLook(BOOL showText, BOOL showImage)
{
    CKTToolbarButton* button = GetButton(m_iSelected);
    if (button == nullptr) return FALSE;
    // Kept because the flags are changed before the appearance dialog runs, and cancelling it must
    // restore both.
    const BOOL oldText = button->m_bText, oldImage = button->m_bImage;
    button->m_bText = showText;
    button->m_bImage = showImage;
    // An image look needs an image, so a button without one is sent to the dialog first. The
    // dialog is not opened when an image already exists.
    if (showImage && button->GetImage() < 0 && !EditButtonAppearance(*button)) {
        button->m_bText = oldText;
        button->m_bImage = oldImage;
        return TRUE;
    }
    if (showText) {
        if (button->m_strText.IsEmpty()) LoadButtonTextFromResource(*button);
        // Still empty after the resource was tried, so a text look would show nothing; the button
        // falls back to its image with a beep.
        if (button->m_strText.IsEmpty()) {
            ::MessageBeep(MB_OK);
            button->m_bText = FALSE;
            button->m_bImage = TRUE;
        }
    }
    AfterButtonChange();
    return TRUE;
}

void CKTToolBar::ResetSelectedToDefault(CKTToolbarButton& button)
{
    // Buttons of user tools are left as they are.
    if (UserToolOf(button.m_nID) != nullptr) return;
    const int image = GetDefaultImage(button.m_nID);
    button.SetUserImageFlag(FALSE);
    button.SetImageIndex(image);
    // With no default image, such as index -1, the image goes off and the text comes on, so the
    // button keeps something to show. With index 4 the image is on, and text stays only in menu
    // mode.
    button.m_bImage = image >= 0;
    button.m_bText = IsMenuModeForButton(button) || image < 0;
    // Emptied first, so that customised text does not survive if the resource supplies none.
    button.m_strText.Empty();
    LoadButtonTextFromResource(button);
    RecalcLayout();
    TheCommandManager()->ClearUserCmdImage(button.m_nID);
    Invalidate();
}

void CKTToolBar::CopySelectedImage(CKTToolbarButton& button)
{
    if (!button.IsUserImage()) {
        // A user tool supplies its own icon, but an image the user has assigned to the button
        // takes precedence.
        if (CKTUserTool* tool = UserToolOf(button.m_nID)) {
            tool->CopyIconToClipboard();
            return;
        }
    }
    // The button's image index is valid only within the set it belongs to: user images or the
    // shared ones.
    CKTToolBarImages* images = button.IsUserImage() ? KTUserImagesToDraw() : &SharedImages(kNormal);
    if (images == nullptr) return;
    BeginWaitCursor();
    if (images->GetScale() == 1.0) {
        images->CopyImageToClipboard(button.GetImage());
    } else {
        // The clipboard takes the image at its original size.
        CKTToolBarImages original;
        if (images->CopyTo(original)) {
            // Reloads the copy and not the set in use, so the images the bar draws with stay
            // scaled.
            original.ReloadFromSource();
            original.CopyImageToClipboard(button.GetImage());
        }
    }
    EndWaitCursor();
}

// Adds a separator before the selected button, or removes the visible one already there. A hidden
// separator is left alone.
void CKTToolBar::ToggleStartGroup()
{
    const CKTToolbarButton* selected = GetButton(m_iSelected);
    if (selected == nullptr || m_iSelected == 0) return;
    const CKTToolbarButton* before = GetButton(m_iSelected - 1);
    if (!before->IsSeparator()) InsertSeparatorAt(m_iSelected);
    else if (before->m_bVisible) RemoveButtonAt(m_iSelected - 1);
    // The change shifts the button, so its index is looked up again: from 3 it moves to 4 after an
    // insertion or to 2 after a removal.
    m_iSelected = ButtonToIndex(selected);
    RecalcLayout();
}

// The new button belongs to this method until the insertion succeeds, so both a cancelled dialog
// and a failed insertion delete it.
void CKTToolBar::InsertNewMenuButton()
{
    auto* button = new CKTToolbarMenuButton;
    button->m_bText = TRUE;
    if (!EditButtonAppearance(*button)) {
        delete button;
        return;
    }
    const int index = InsertButtonObject(button, m_iSelected);
    if (index < 0) {
        delete button;
        return;
    }
    // Takes the index the insertion reports, which need not be the one asked for.
    m_iSelected = index;
    RecalcLayout();
    Invalidate();
    // Paints the new button at once, before the click below acts on it.
    UpdateWindow();
    button->OnClick(this, FALSE);
}

// Returns FALSE only for commands outside this menu, leaving them to the caller. One of its own
// commands with no button selected is swallowed with TRUE.
BOOL CKTToolBar::OnButtonMenuCommand(UINT command)
{
    // Handled before the selection is looked at, because a new button can be added with none
    // selected.
    if (command == kNewMenuButton) {
        InsertNewMenuButton();
        return TRUE;
    }
    CKTToolbarButton* button = GetButton(m_iSelected);
    // Relies on the command ids from kResetToDefault to kStartGroup forming one run, with
    // kNewMenuButton tested separately above.
    if (command < kResetToDefault || command > kStartGroup) return FALSE;
    if (button == nullptr) return TRUE;
    switch (command) {
    case kResetToDefault: ResetSelectedToDefault(*button); break;
    case kCopyButtonImage: CopySelectedImage(*button); break;
    case kDelete:
        RemoveButtonAt(m_iSelected);
        // The old index would now name another button or none, so the selection is dropped.
        m_iSelected = -1;
        RecalcLayout();
        // The frame is laid out again as well, since the bar may need a different amount of room.
        if (CFrameWnd* frame = GetTopLevelFrame()) frame->RecalcLayout();
        break;
    case kButtonAppearance:
        if (button->m_strText.IsEmpty()) LoadButtonTextFromResource(*button);
        if (EditButtonAppearance(*button)) AfterButtonChange();
        break;
    case kImage: SetSelectedLook(FALSE, TRUE); break;
    case kText: SetSelectedLook(TRUE, FALSE); break;
    case kImageAndText: SetSelectedLook(TRUE, TRUE); break;
    case kStartGroup: ToggleStartGroup(); break;
    default: break;
    }
    return TRUE;
}

BOOL CKTToolBar::ResetPrompt()
{
    CString caption;
    GetWindowText(caption);
    caption.Trim();
    if (caption.IsEmpty()) caption = KTLoadToolkitString(kUntitledText);
    CString question;
    // The loaded question serves as the format string and receives the caption as its single
    // argument.
    question.Format(KTLoadToolkitString(kResetQuestion), caption.GetString());
    constexpr UINT kStyle = MB_YESNO | MB_ICONWARNING;
    const int answer = KTGetGlobalData().bDialogsThemed ? ShowThemedMessageBox(this, question, nullptr, kStyle)
                                                         : AfxMessageBox(question, kStyle);
    // The restore runs only after Yes. FALSE therefore means either that the user declined or that
    // the restore failed.
    return answer == IDYES && RestoreOriginalState();
}
