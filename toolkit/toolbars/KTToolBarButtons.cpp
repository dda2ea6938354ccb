// The toolbar's button list and its loading from toolbar resources.
#include <cstring>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/res/Resource.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr DWORD kResourceHeaderBytes = 8;  // version, width, height, count

// Copies the two bytes instead of casting the pointer, so an odd offset causes no misaligned read.
// The caller must have checked that offset + 2 lies inside the data.
WORD WordAt(const BYTE* data, DWORD offset)
{
    WORD value = 0;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

}  // namespace

// Builds the copy from the runtime class of the source, so a derived button stays derived, then
// lets CopyFrom fill it in. Returns null when the class cannot be created dynamically or is not a
// toolbar button. The caller owns the result.
CKTToolbarButton* KTCopyButton(const CKTToolbarButton& button)
{
    CObject* made = button.GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CKTToolbarButton*>(made);
    if (copy == nullptr) {
        delete made;
        return nullptr;
    }
    copy->CopyFrom(button);
    return copy;
}

// Reads 16-bit words: width at byte 2, height at byte 4, the id count at byte 6, then the ids from
// byte 8. Both size checks run before the first assignment, so the resource argument is untouched
// when this returns FALSE.
BOOL ParseToolbarResource(const BYTE* data, DWORD size, KTToolbarResource& resource)
{
    if (data == nullptr || size < kResourceHeaderBytes) return FALSE;
    const WORD count = WordAt(data, 6);
    // A count of 3 needs 8 + 3 * 2 = 14 bytes. Widening to DWORD keeps the largest count, 65535,
    // from overflowing: it needs 131078 bytes.
    if (size < kResourceHeaderBytes + DWORD(count) * 2) return FALSE;
    resource.imageSize = CSize(WordAt(data, 2), WordAt(data, 4));
    resource.ids.clear();
    for (WORD i = 0; i < count; ++i) resource.ids.push_back(WordAt(data, kResourceHeaderBytes + DWORD(i) * 2));
    return TRUE;
}

void CKTToolBar::DeleteButtonList(CObList& list)
{
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// Returns null for an index outside the list, so the -1 of a failed ButtonToIndex or
// CommandToIndex can be passed on directly. The lookup walks the list, and the button stays owned
// by the bar.
CKTToolbarButton* CKTToolBar::GetButton(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return static_cast<CKTToolbarButton*>(m_buttons.GetAt(m_buttons.FindIndex(index)));
}

int CKTToolBar::ButtonToIndex(const CKTToolbarButton* button) const
{
    int index = 0;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr; ++index)
        if (m_buttons.GetNext(at) == button) return index;
    return -1;
}

// Searches from the given index, a negative one counting as 0. ReplaceButton passes the last hit
// plus one to find the next button with the same command.
int CKTToolBar::CommandToIndex(UINT command, int from) const
{
    for (int index = std::max(0, from); index < GetCount(); ++index)
        if (GetButton(index)->m_nID == command) return index;
    return -1;
}

UINT CKTToolBar::GetItemID(int index) const
{
    const CKTToolbarButton* button = GetButton(index);
    return button != nullptr ? button->m_nID : 0;
}

UINT CKTToolBar::GetButtonStyle(int index) const
{
    const CKTToolbarButton* button = GetButton(index);
    return button != nullptr ? button->GetStyle() : 0;
}

void CKTToolBar::SetButtonStyle(int index, UINT style)
{
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr || button->GetStyle() == style) return;
    // A disabled button cannot stay pressed, so kPressed is dropped before the style is stored.
    if ((style & CKTToolbarButton::kDisabled) != 0) style &= ~CKTToolbarButton::kPressed;
    const UINT old = button->GetStyle();
    button->SetStyle(style);
    // A button that is pressed both before and after the change is not invalidated; other style
    // changes repaint its rectangle if the bar has a window.
    const bool bothPressed = (old & style & CKTToolbarButton::kPressed) != 0;
    if (!bothPressed && GetSafeHwnd() != nullptr) InvalidateRect(button->Rect());
}

CString CKTToolBar::GetButtonText(int index) const
{
    const CKTToolbarButton* button = GetButton(index);
    return button != nullptr ? button->m_strText : CString();
}

BOOL CKTToolBar::SetButtonText(int index, LPCSTR text)
{
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr) return FALSE;
    button->m_strText = text != nullptr ? text : "";
    RebuildMnemonicMap();
    return TRUE;
}

void CKTToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (rect == nullptr) return;
    const CKTToolbarButton* button = GetButton(index);
    *rect = button != nullptr ? RECT(button->Rect()) : RECT{0, 0, 0, 0};
}

CKTToolbarButton* CKTToolBar::FindMnemonic(char upper) const
{
    const auto found = m_mnemonics.find(upper);
    return found != m_mnemonics.end() ? found->second : nullptr;
}

// The map holds plain pointers to buttons owned by m_buttons, so it must be rebuilt whenever a
// button is deleted, changes its label or starts or stops showing text. Separators and buttons
// without visible text get no entry.
void CKTToolBar::RebuildMnemonicMap()
{
    m_mnemonics.clear();
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
        if (button->IsSeparator() || !button->m_bText) continue;
        // A zero character means the label has no mnemonic. When two labels share one, the later
        // button in the list replaces the earlier.
        if (const char mnemonic = CKTToolbarButton::GetMnemonicChar(button->m_strText)) m_mnemonics[mnemonic] = button;
    }
}

// Takes ownership on success alone: on -1 the button was not attached and the caller must still
// delete it, as InsertButtonCopy and InsertSeparatorAt do. An index of -1 means the end of the
// bar, and the return value is the position really used.
int CKTToolBar::InsertButtonObject(CKTToolbarButton* button, int index)
{
    if (button == nullptr || !IsCommandPermitted(button->m_nID)) return -1;
    const int count = GetCount();
    if (index < -1 || index > count) return -1;
    if (index == -1 || index == count) {
        // The customise button has to remain last, so appending puts the new button just before
        // it. With 4 entries including the customise button, index -1 becomes 3 and the customise
        // button moves to 4.
        if (m_pCustomizeButton != nullptr && count > 0) {
            index = count - 1;
            m_buttons.InsertBefore(m_buttons.FindIndex(index), button);
        } else {
            index = count;
            m_buttons.AddTail(button);
        }
    } else {
        m_buttons.InsertBefore(m_buttons.FindIndex(index), button);
    }
    button->OnAttachToParent(this);
    RebuildMnemonicMap();
    return index;
}

int CKTToolBar::InsertButtonCopy(const CKTToolbarButton& button, int index)
{
    CKTToolbarButton* copy = KTCopyButton(button);
    if (copy == nullptr) return -1;
    const int at = InsertButtonObject(copy, index);
    if (at < 0) delete copy;
    return at;
}

// Refuses an empty bar and position 0, so a separator is not placed there on request. The caller
// sees -1 and nothing is allocated.
int CKTToolBar::InsertSeparatorAt(int index)
{
    if (GetCount() == 0 || index == 0) return -1;
    auto* separator = new CKTToolbarButton;
    separator->SetStyle(CKTToolbarButton::kSeparator);
    const int at = InsertButtonObject(separator, index);
    if (at < 0) delete separator;
    return at;
}

// Keeps the selected, captured and highlighted indexes on the same buttons after one entry has
// gone. Removing index 2 turns 2 into -1 and 5 into 4, and leaves 1 alone.
void CKTToolBar::ShiftIndexesAfterRemoval(int index)
{
    for (int* tracked : {&m_iSelected, &m_iButtonCapture, &m_iHighlighted}) {
        if (*tracked == index)
            *tracked = -1;
        else if (*tracked > index)
            --*tracked;
    }
}

// Deletes separators from the end backwards, starting before the customise button if there is one.
// For button, separator, separator, customise button, it starts at index 2, deletes 2 and 1, and
// stops at 0, which is not examined.
void CKTToolBar::RemoveTrailingSeparators()
{
    int last = GetCount() - 1;
    if (m_pCustomizeButton != nullptr) --last;
    while (last > 0 && GetButton(last)->IsSeparator()) {
        POSITION at = m_buttons.FindIndex(last);
        delete m_buttons.GetAt(at);
        m_buttons.RemoveAt(at);
        --last;
    }
}

// Refuses the customise button, which ShowCustomizeButton removes instead. The button leaves the
// list before OnCancelMode and its deletion, so the list holds no pointer to it by then.
BOOL CKTToolBar::RemoveButtonAt(int index)
{
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr || (m_pCustomizeButton != nullptr && index == GetCount() - 1)) return FALSE;
    m_buttons.RemoveAt(m_buttons.FindIndex(index));
    button->OnCancelMode();
    delete button;
    ShiftIndexesAfterRemoval(index);
    RemoveTrailingSeparators();
    // Removing a button between two separators would leave them side by side. In A, separator, B,
    // separator, C, removing index 2 brings separators to indexes 1 and 2, and the second is
    // deleted.
    if (index > 0 && index < GetCount()) {
        CKTToolbarButton* before = GetButton(index - 1);
        CKTToolbarButton* now = GetButton(index);
        if (before->IsSeparator() && now->IsSeparator() && now != m_pCustomizeButton) {
            m_buttons.RemoveAt(m_buttons.FindIndex(index));
            delete now;
        }
    }
    RebuildMnemonicMap();
    return TRUE;
}

// The customise button is in the list too, so the loop deletes it and its pointer only needs
// clearing. The mnemonic map is emptied because its pointers are now dead.
void CKTToolBar::RemoveAllButtons()
{
    m_iButtonCapture = m_iHighlighted = m_iSelected = -1;
    while (!m_buttons.IsEmpty()) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.RemoveHead());
        button->OnCancelMode();
        delete button;
    }
    m_pCustomizeButton = nullptr;
    m_mnemonics.clear();
}

// An existing customise button is updated in place, keeping its object and position. A new one
// goes to the tail, where InsertButtonObject, RemoveButtonAt and RemoveTrailingSeparators expect
// it.
void CKTToolBar::ShowCustomizeButton(BOOL show, UINT commandId, LPCSTR text, BOOL inReset)
{
    m_bCustomizeInReset = inReset;
    if (!show) {
        if (m_pCustomizeButton != nullptr) {
            POSITION at = m_buttons.Find(m_pCustomizeButton);
            if (at != nullptr) m_buttons.RemoveAt(at);
            delete m_pCustomizeButton;
            m_pCustomizeButton = nullptr;
        }
    } else if (auto* chevron = dynamic_cast<CCustomizeButton*>(m_pCustomizeButton)) {
        chevron->SetCustomizeCommand(commandId);
        chevron->m_strText = text != nullptr ? text : "";
    } else {
        auto* added = new CCustomizeButton(commandId, text);
        added->m_pWndParent = this;
        m_buttons.AddTail(added);
        m_pCustomizeButton = added;
    }
    FitAfterChevronChange();
}

// Takes ownership of the replacement in both outcomes: it is deleted when the bar has no customise
// button to replace. Otherwise it copies the old button's state and takes over its list position
// before the old one is deleted.
BOOL CKTToolBar::ReplaceCustomizeButton(CCustomizeButton* replacement)
{
    POSITION at = m_pCustomizeButton != nullptr ? m_buttons.Find(m_pCustomizeButton) : nullptr;
    if (replacement == nullptr || at == nullptr) {
        delete replacement;
        return FALSE;
    }
    replacement->CopyFrom(*m_pCustomizeButton);
    replacement->m_pWndParent = this;
    m_buttons.SetAt(at, replacement);
    delete m_pCustomizeButton;
    m_pCustomizeButton = replacement;
    return TRUE;
}

// Does nothing before the window exists. Afterwards the layout comes first, because the frame or
// dock row is then fitted around the new button positions.
void CKTToolBar::FitAfterChevronChange()
{
    if (GetSafeHwnd() == nullptr) return;
    LayoutButtons();
    if (m_bFloating) {
        if (CFrameWnd* miniFrame = GetParentFrame()) miniFrame->RecalcLayout();
    } else if (GetDockBarRow() != nullptr) {
        AdjustSizeImmediate(TRUE);  // the row and the frame follow the bar's new length
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

BOOL CKTToolBar::SetButtonsFromIds(const UINT* ids, int count, BOOL remapImages)
{
    // RemoveAllButtons deletes the customise button with the rest, so a copy is kept aside and put
    // back after the new buttons.
    CKTToolbarButton* chevron = m_pCustomizeButton != nullptr ? KTCopyButton(*m_pCustomizeButton) : nullptr;
    RemoveAllButtons();
    DeleteButtonList(m_originalButtons);
    if (ids == nullptr) {
        for (int i = 0; i < count; ++i) InsertSeparatorAt(-1);
        delete chevron;
        return TRUE;
    }
    // Images are numbered in id order and separators take none. With an offset of 10, the ids 101,
    // 0, 102 give image 10 to 101 and image 11 to 102.
    int image = m_iImagesOffset;
    for (int i = 0; i < count; ++i) {
        const UINT id = ids[i];
        m_originalButtons.AddTail(new CKTToolbarButton(id, -1, nullptr, FALSE, FALSE));
        if (id == 0) {
            InsertSeparatorAt(-1);
            continue;
        }
        // The button on the stack is just a template; the bar owns the copy made from it. Without
        // remapping, an id that has no default image gets no button.
        if (remapImages) {
            CKTToolbarButton button(id, image, nullptr, FALSE, m_bLocked);
            if (InsertButtonCopy(button, -1) >= 0 && !m_bLocked) SetDefaultImage(id, image);
            // Advances even when the insertion was refused, since the picture still occupies its
            // place in the image set.
            ++image;
        } else if (const int known = GetDefaultImage(id); known >= 0) {
            CKTToolbarButton button(id, known, nullptr, FALSE, m_bLocked);
            InsertButtonCopy(button, -1);
        }
    }
    // m_pCustomizeButton stayed null during the loop, so the insertions above simply appended.
    // Adding the copy now makes it last.
    if (chevron != nullptr) {
        chevron->m_pWndParent = this;
        m_buttons.AddTail(chevron);
        m_pCustomizeButton = chevron;
    }
    if (GetSafeHwnd() != nullptr) {
        // OnReset and the owner's message run before the snapshot below, so buttons they add or
        // replace are part of m_resetButtons.
        OnReset();
        CWnd* owner = CommandOwner();
        if (owner != nullptr) owner->SendMessage(MessageResetToolbar(), m_uiOriginalResID, LPARAM(this));
        DeleteButtonList(m_resetButtons);
        for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;)
            if (CKTToolbarButton* copy = KTCopyButton(*static_cast<CKTToolbarButton*>(m_buttons.GetNext(at))))
                m_resetButtons.AddTail(copy);
    }
    RebuildMnemonicMap();
    return TRUE;
}

BOOL CKTToolBar::LoadImageSet(ImageSet kind, UINT id, HINSTANCE module)
{
    return ImagesOf(kind).LoadById(id, module, TRUE);
}

BOOL CKTToolBar::LoadImagesWithParams(const CKTToolBarParams& params, BOOL locked)
{
    m_bLocked = locked;
    HINSTANCE module = params.instance != nullptr ? params.instance : AfxGetResourceHandle();
    CKTToolBarImages& normal = ImagesOf(kNormal);
    const int before = normal.GetCount();
    if (!LoadImageSet(kNormal, params.normalId, module)) return FALSE;
    if (!locked) {
        // The index of the resource's first image: appended now, or earlier.
        const int loaded = normal.GetCount() - before;
        // If the set held 40 images and the load added 12, the offset is 40. If nothing was added,
        // the resource's images were already there and their first index is looked up.
        m_iImagesOffset = loaded > 0 ? before : normal.FirstImageOfResource(params.normalId);
    }
    const struct {
        ImageSet kind;
        UINT id;
    } others[] = {{kCold, params.coldId},       {kMenu, params.menuId},
                  {kDisabled, params.disabledId}, {kDisabledMenu, params.disabledMenuId},
                  {kLargeNormal, params.largeNormalId}, {kLargeCold, params.largeColdId},
                  {kLargeDisabled, params.largeDisabledId}};
    // An id of 0 means that the caller supplies no such set. The normal id has no such test, so
    // LoadFromResourceWithParams fills it in beforehand.
    for (const auto& other : others)
        if (other.id != 0 && !LoadImageSet(other.kind, other.id, module)) return FALSE;
    return TRUE;
}

BOOL CKTToolBar::LoadFromResource(UINT resourceId, UINT coldId, UINT menuId, BOOL locked, UINT disabledId,
                                  UINT disabledMenuId, UINT normalId)
{
    CKTToolBarParams params;
    params.coldId = coldId;
    params.menuId = menuId;
    params.disabledId = disabledId;
    params.disabledMenuId = disabledMenuId;
    params.normalId = normalId;
    return LoadFromResourceWithParams(resourceId, params, locked);
}

BOOL CKTToolBar::LoadFromResourceWithParams(UINT resourceId, const CKTToolBarParams& params, BOOL locked)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(resourceId), RT_TOOLBAR);
    HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    KTToolbarResource resource;
    if (data == nullptr || !ParseToolbarResource(data, SizeofResource(module, found), resource)) return FALSE;

    // Allows 6 pixels beyond the image in each direction: a 16 x 15 image gives a 22 x 21 button
    // before any scaling.
    CSize buttonSize(resource.imageSize.cx + 6, resource.imageSize.cy + 6);
    const bool scalingOff = locked && m_bLockedNoDpiScaling;
    if (!scalingOff && !KTGetGlobalData().IsPerMonitorDpiAware())
        buttonSize = KTGetGlobalUtils().ScaleSizeForWindow(buttonSize, GetSafeHwnd());
    if (!locked) {
        if (SharedImages(kNormal).GetScale() == 1.0) SetSizes(buttonSize, resource.imageSize);
    } else {
        SetLockedSizes(buttonSize, resource.imageSize, m_bLockedNoDpiScaling);
    }
    CKTToolBarParams images = params;
    if (images.normalId == 0) images.normalId = resourceId;
    // A bar loaded before keeps its images; images that cannot be loaded
    // leave the buttons as they were.
    if (m_uiOriginalResID == 0 && !LoadImagesWithParams(images, locked)) return FALSE;
    if (!locked) {
        // Registers an image for each command in the resource, including those that
        // InsertButtonObject may refuse. The numbering matches that of SetButtonsFromIds.
        int image = m_iImagesOffset;
        for (UINT id : resource.ids)
            if (id != 0) SetDefaultImage(id, image++);
    }
    // Must be set before the buttons are built, because SetButtonsFromIds sends this id to the
    // owner in the reset message.
    m_uiOriginalResID = resourceId;
    if (!SetButtonsFromIds(resource.ids.data(), int(resource.ids.size()), TRUE)) m_uiOriginalResID = 0;
    if (GetSafeHwnd() != nullptr && locked) SendMessage(WM_DPICHANGED_AFTERPARENT);
    return TRUE;
}

// Puts a fresh copy of the replacement at the index of each match, or of the first match alone
// when all is false, and returns how many were replaced.
int CKTToolBar::ReplaceButton(UINT command, const CKTToolbarButton& replacement, BOOL all)
{
    int replaced = 0;
    // Resuming after the replaced index keeps the loop finite when the replacement carries the
    // same command as the button it replaces.
    for (int index = CommandToIndex(command); index >= 0; index = CommandToIndex(command, index + 1)) {
        POSITION at = m_buttons.FindIndex(index);
        delete m_buttons.GetAt(at);
        m_buttons.RemoveAt(at);
        if (InsertButtonCopy(replacement, index) < 0) return 0;
        ++replaced;
        if (!all) break;
    }
    RebuildMnemonicMap();
    return replaced;
}

// With text shown, a null text loads the label from resources. With text hidden, the stored label
// stays as it is, but the button loses its mnemonic.
void CKTToolBar::SetButtonDisplayMode(int index, LPCSTR text, BOOL showText, BOOL showImage)
{
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr) return;
    if (showText) {
        if (text != nullptr)
            button->m_strText = text;
        else
            LoadButtonTextFromResource(*button);
    }
    button->m_bImage = showImage;
    button->m_bText = showText;
    RebuildMnemonicMap();
}
