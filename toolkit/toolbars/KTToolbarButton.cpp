/*
 * Keeps a toolbar button's command, image, label and style in step while the button is built,
 * archived, copied, dragged and described to tooltips and accessibility clients. SetImageIndex is
 * the centre of it: the constructor, loading, copying and the reset to the default image go
 * through it, and it reads the id, style, user-image and lock members, which therefore have to be
 * set first. Dragging wraps the same archive format in clipboard data together with a class
 * record. Tooltip and shortcut questions climb from the parent bar to its frame.
 */
#include "toolkit/toolbars/KTToolbarButton.h"

#include <cctype>
#include <cstdint>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/res/Resource.h"
#include "platform/user/Clipboard.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTButtonArchive.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

IMPLEMENT_SERIAL(CKTToolbarButton, CObject, 1)

namespace {

// The command's shortcut from the frame's accelerators, else its active frame's.
BOOL FrameShortcut(UINT command, CFrameWnd* frame, CString& text)
{
    if (frame == nullptr) return FALSE;
    if (CKTKeyboardManager::FindShortcutText(command, text, frame)) return TRUE;
    // GetActiveFrame gives the active MDI child, or the frame itself when there is none; the
    // comparison avoids searching the same frame twice.
    CFrameWnd* active = frame->GetActiveFrame();
    return active != nullptr && active != frame && CKTKeyboardManager::FindShortcutText(command, text, active);
}

constexpr UINT kButtonArchiveBuffer = 4096;
constexpr UINT kCommandStringMax = 512;
constexpr UINT kLastPromptCommand = 0xFFFFFF87u;  // commands from 1 to this have a status-bar prompt

// Accessibility roles and states.
constexpr int kRolePushButton = 43;

BOOL g_recordStandardImages = TRUE;

// FALSE without a workspace, so the visible flag is then neither written nor expected. Reading
// must get the same answer as writing did, or whatever follows in the archive is misread.
BOOL ArchiveHasVisibleField(BOOL storing)
{
    int version = 0;
    return KTButtonArchiveVersion(storing, version) && version >= CKTToolbarButton::kVisibleFieldVersion;
}

void WriteInt(CArchive& archive, int value) { archive << static_cast<LONG>(value); }

int ReadInt(CArchive& archive)
{
    LONG value = 0;
    archive >> value;
    return static_cast<int>(value);
}

}  // namespace

// Only while the workspace loads its state is the stored version used; reading at other times,
// such as from drag data, assumes the current version, which is also the one used for storing.
BOOL KTButtonArchiveVersion(BOOL storing, int& version)
{
    const CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr) return FALSE;
    const int minor = CKTWorkspace::kMinorVersion;
    // The first digit of a two-digit minor goes into the high byte and the second into the next
    // four bits: 41 gives 4 * 256 + 1 * 16 = 0x410, which with major 6 makes 0x60410. A single
    // digit counts as the first one, so 5 and 50 both give 0x500.
    const int minorPart = minor >= 10 ? (minor / 10) * 256 + (minor % 10) * 16 : minor * 256;
    const int current = (CKTWorkspace::kMajorVersion << 16) + minorPart;
    version = !storing && workspace->IsLoadingState() ? workspace->StoredStateVersion() : current;
    return TRUE;
}

// Accepts 1 to 32767. A stored 0, -4 or 40000 is reported to the debugger output and the button's
// own extent is returned instead.
int KTArchivedExtent(int stored, int own, const char* what)
{
    constexpr int kMaxExtent = 0x7FFF;
    if (stored > 0 && stored <= kMaxExtent) return stored;
    CString message;
    message.Format("toolbar button: the saved %s %d is damaged; the button keeps %d\n", what, stored, own);
    OutputDebugStringA(message);
    return own;
}

CKTToolbarButton::CKTToolbarButton() = default;

// The lock, the id and the user-image flag are set before SetImageIndex because it reads them. The
// qualified name makes plain that no derived override runs during construction.
CKTToolbarButton::CKTToolbarButton(UINT command, int image, LPCSTR text, BOOL userImage, BOOL locked)
{
    m_bLocked = locked;
    m_nID = command;
    m_bUserButton = userImage;
    CKTToolbarButton::SetImageIndex(image);
    m_strText = text != nullptr ? text : "";
    if (m_nID != 0 && !m_bLocked) SyncWithCommandManager();
}

CKTToolbarButton::~CKTToolbarButton() = default;

void CKTToolbarButton::SyncWithCommandManager()
{
    int& own = m_bUserButton ? m_iUserImage : m_iImage;
    if (own == -1)
        own = CommandImageIndex(m_nID, m_bUserButton);
    else
        TheCommandManager()->SetCmdImage(m_nID, own, m_bUserButton);
}

void CKTToolbarButton::SetRecordStandardImages(BOOL record) { g_recordStandardImages = record; }

BOOL CKTToolbarButton::IsRecordingStandardImages() { return g_recordStandardImages; }

void CKTToolbarButton::SetImageIndex(int image)
{
    // A separator keeps its width in m_iImage, so it must neither be recorded as a command image
    // nor switch the button to text.
    if (IsSeparator()) {
        m_iImage = image;
        return;
    }
    (m_bUserButton ? m_iUserImage : m_iImage) = image;
    if (!m_bLocked && m_nID != 0) {
        if (image == -1) {
            m_iImage = CommandImageIndex(m_nID, FALSE);
            m_iUserImage = CommandImageIndex(m_nID, TRUE);
            if (m_iImage == -1) m_bUserButton = !m_bUserButton;
        } else if (g_recordStandardImages || m_bUserButton) {
            TheCommandManager()->SetCmdImage(m_nID, image, m_bUserButton);
        }
    }
    // Overrides m_bText and m_bImage, so a caller that wants its own values has to set them after
    // this call, as CopyFrom does.
    if (GetImage() < 0) {
        m_bText = TRUE;
        m_bImage = FALSE;
    }
}

void CKTToolbarButton::SerializeButton(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << static_cast<DWORD>(m_nID) << static_cast<DWORD>(m_nStyle);
        WriteInt(archive, GetImage());
        archive << m_strText;
        WriteInt(archive, m_bUserButton);
        WriteInt(archive, m_bDragFromCollection);
        WriteInt(archive, m_bText);
        WriteInt(archive, m_bImage);
        if (ArchiveHasVisibleField(TRUE)) WriteInt(archive, m_bVisible);
        return;
    }
    // The first values go to locals, so an archive that ends before the flags leaves the button
    // unchanged; the flags themselves are read straight into the members.
    DWORD command = 0;
    DWORD style = 0;
    archive >> command >> style;
    const int image = ReadInt(archive);
    CString text;
    archive >> text;
    m_nID = command;
    m_nStyle = style;
    m_strText = text;
    m_bUserButton = ReadInt(archive);
    m_bDragFromCollection = ReadInt(archive);
    m_bText = ReadInt(archive);
    m_bImage = ReadInt(archive);
    if (ArchiveHasVisibleField(FALSE)) m_bVisible = ReadInt(archive);
    // Comes last because it needs the id, the style and the user-image flag just read. Without an
    // index it overrides the archived text and image flags, and for an unlocked button it can
    // record the index in the command manager.
    SetImageIndex(image);
}

void CKTToolbarButton::CopyFrom(const CKTToolbarButton& other)
{
    m_nID = other.m_nID;
    m_bLocked = other.m_bLocked;
    m_bUserButton = other.m_bUserButton;
    m_nStyle = other.m_nStyle;
    // Needs the id, lock, flag and style copied above; the text and image flags follow below so
    // that the source's values replace whatever this call decided.
    SetImageIndex(other.GetImage());
    m_strText = other.m_strText;
    m_bText = other.m_bText;
    m_bImage = other.m_bImage;
    m_bWrap = other.m_bWrap;
    m_strTextCustom = other.m_strTextCustom;
    m_bVisible = other.m_bVisible;
    m_dwdItemData = other.m_dwdItemData;
    m_bIsProtected = other.m_bIsProtected;
    m_strAccName = other.m_strAccName;
    m_bDragFromCollection = FALSE;
}

CLIPFORMAT CKTToolbarButton::GetClipboardFormat()
{
    static const CLIPFORMAT format = [] {
        CString name;
        // With the module handle in the name, a module loaded at another address registers a
        // different format and does not see this data.
        name.Format("RUDToolbarButton%lx",
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(AfxGetInstanceHandle())));
        return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name));
    }();
    return format;
}

// A button that cannot be stored adds nothing to the source and still gives TRUE. m_bDragging is
// set around the archiving and put back on both ways out.
BOOL CKTToolbarButton::ExportToOleData(COleDataSource& source)
{
    if (!CanBeStored()) return TRUE;
    const BOOL wasDragging = m_bDragging;
    m_bDragging = TRUE;
    try {
        CSharedFile file(GMEM_MOVEABLE, kButtonArchiveBuffer);
        {
            // The inner block ends the archive before Detach takes the memory from the file; Close
            // writes out what is still buffered.
            CArchive archive(&file, CArchive::store, kButtonArchiveBuffer);
            archive.WriteClass(GetRuntimeClass());
            SerializeButton(archive);
            archive.Close();
        }
        source.CacheGlobalData(GetClipboardFormat(), file.Detach());
    } catch (CException* error) {
        error->Delete();
        m_bDragging = wasDragging;
        return FALSE;
    }
    m_bDragging = wasDragging;
    return TRUE;
}

CKTToolbarButton* CKTToolbarButton::CreateFromOleData(COleDataObject& data)
{
    CFile* file = data.GetFileData(GetClipboardFormat());
    if (file == nullptr) return nullptr;
    CObject* object = nullptr;
    CKTToolbarButton* button = nullptr;
    try {
        CArchive archive(file, CArchive::load, kButtonArchiveBuffer);
        const CRuntimeClass* kind = archive.ReadClass();
        object = kind != nullptr ? kind->CreateObject() : nullptr;
        if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTToolbarButton))) {
            button = static_cast<CKTToolbarButton*>(object);
            button->m_bDragging = TRUE;
            button->SerializeButton(archive);
            button->m_bDragging = FALSE;
            archive.Close();
        } else if (object != nullptr) {
            CString line;
            line.Format("toolbar button: dropped data holds a \"%s\", not a button; it is ignored\n",
                        kind->m_lpszClassName);
            OutputDebugStringA(line);
        }
    } catch (CException* error) {
        error->Delete();
        button = nullptr;
    }
    // Covers a foreign class as well as a button whose reading threw, since the handler sets
    // button back to null.
    if (button == nullptr) delete object;
    delete file;
    return button;
}

void CKTToolbarButton::ResetImageToDefault()
{
    // The signed test leaves out 0 and ids from 0x80000000 up: kSubMenuCommand, 0xFFFFFFFF,
    // becomes -1.
    if (IsUserImage() || static_cast<int>(m_nID) <= 0) return;
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->FindToolByCommand(m_nID) != nullptr) return;
    const int image = CKTToolBar::GetDefaultImage(m_nID);
    if (image >= 0) {
        SetImageIndex(image);
        return;
    }
    // Without an image left the button shows its text rather than nothing.
    if (!m_bImage) return;
    m_bText = TRUE;
    m_bImage = FALSE;
    if (m_strText.IsEmpty()) m_strText = CommandTip(m_nID);
}

// "Open a file\nOpen" gives "Open". An id without a string gives an empty tip, as does a string
// whose newline lies beyond the 512-character buffer.
CString CKTToolbarButton::CommandTip(UINT command)
{
    char buffer[kCommandStringMax] = {};
    if (command == 0 || AfxLoadString(command, buffer, kCommandStringMax) <= 0) return CString();
    const CString full(buffer);
    const int newline = full.Find('\n');
    return newline < 0 ? CString() : full.Mid(newline + 1);
}

void CKTToolbarButton::OnAttachToParent(CWnd* parent)
{
    // Cleared first, so a button moved from a toolbar to another kind of parent does not keep the
    // old padding.
    m_bExtraSize = FALSE;
    m_pWndParent = parent;
    auto* bar = DYNAMIC_DOWNCAST(CKTToolBar, parent);
    if (bar == nullptr) return;
    SetControlAero(bar->IsOnGlass());
    m_bExtraSize = bar->AddsThemePadding();
}

BOOL CKTToolbarButton::ExportToMenuButton(CKTToolbarMenuButton& menuButton) const
{
    if (m_strText.IsEmpty() && m_nID != 0) {
        const CString tip = CommandTip(m_nID);
        if (!tip.IsEmpty()) menuButton.m_strText = tip;
    }
    return TRUE;
}

// "&Save\tCtrl+S" becomes "Save".
void CKTToolbarButton::GetPlainText(CString& text) const
{
    text = m_strText;
    if (text.IsEmpty() && m_nID != 0) text = CommandTip(m_nID);
    KTGetGlobalUtils().RemoveMnemonicAmpersands(text, TRUE);
    const int tab = text.Find('\t');
    if (tab >= 0) text = text.Left(tab);
}

char CKTToolbarButton::GetMnemonicChar(const CString& text)
{
    if (text.IsEmpty()) return 0;
    CString single(text);
    // A doubled ampersand stands for a literal one, so the pairs go first: "R&&D &Test" is
    // searched as "RD &Test" and gives 'T'.
    single.Replace("&&", "");
    const int amp = single.Find('&');
    if (amp < 0 || amp == single.GetLength() - 1) return 0;
    // toupper is undefined for most negative values, which a plain char above 127 can turn into,
    // hence the cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(single[amp + 1])));
}

void CKTToolbarButton::SetRect(const CRect& rect)
{
    if (m_rect == rect) return;
    // Stored before OnMove so that an override sees the new rectangle; an unchanged one does not
    // call it at all.
    m_rect = rect;
    OnMove();
}

CList<UINT, UINT>& CKTToolbarButton::ProtectedCommands()
{
    static CList<UINT, UINT> commands;
    return commands;
}

BOOL CKTToolbarButton::IsEditable() const
{
    if (IsStandardFrameCommand(m_nID) || m_bIsProtected) return FALSE;
    return ProtectedCommands().Find(m_nID) == nullptr;
}

BOOL CKTToolbarButton::GetAccName(CString& name) const
{
    if (!globalData.bAccessibility || m_strAccName.IsEmpty()) return FALSE;
    name = m_strAccName;
    return TRUE;
}

BOOL CKTToolbarButton::HasBadge() const { return TheCommandManager()->HasBadgeEntry(m_nID); }

CKTFrameWnd* CKTToolbarButton::GetOwningFrame() const
{
    CWnd* bar = m_pWndParent;
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return nullptr;
    return CKTFrameWnd::FromWindow(bar->GetTopLevelFrame());
}

BOOL CKTToolbarButton::GetFrameMenuItemTooltip(CString& text) const
{
    CWnd* bar = m_pWndParent;
    CFrameWnd* frame = bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->GetTopLevelFrame() : nullptr;
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame)) return mdi->GetMenuItemTooltip(*this, text);
    CKTFrameWnd* sdi = CKTFrameWnd::FromWindow(frame);
    return sdi != nullptr && sdi->GetMenuItemTooltip(*this, text);
}

BOOL CKTToolbarButton::OnToolHitTest(CWnd* window, TOOLINFO* info) const
{
    CKTFrameWnd* frame = GetOwningFrame();
    return frame != nullptr && frame->OnToolHitTestHook(*this, window, info);
}

BOOL CKTToolbarButton::GetShortcutText(CString& text) const
{
    // An item of a popup asks the frame its popup reports to first; then the
    // bar's top-level frame; a button without a bar window the main window.
    if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr)
        return FrameShortcut(m_nID, dynamic_cast<CFrameWnd*>(AfxGetMainWnd()), text);
    if (auto* popupBar = dynamic_cast<CKTPopupMenuBar*>(m_pWndParent)) {
        CKTPopupMenu* popup = popupBar->GetPopupMenu();
        if (popup != nullptr && FrameShortcut(m_nID, popup->NotifyFrame(), text)) return TRUE;
    }
    return FrameShortcut(m_nID, m_pWndParent->GetTopLevelFrame(), text);
}

BOOL CKTToolbarButton::IsAccessible() const { return m_bVisible && !m_rect.IsRectEmpty() && !IsSeparator(); }

BOOL CKTToolbarButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    data.Clear();
    if (!GetAccName(data.m_strAccName)) {
        data.m_strAccName = m_strText;
        if (data.m_strAccName.IsEmpty() && m_nID != 0 && m_nID != kSubMenuCommand)
            data.m_strAccName = CommandTip(m_nID);
        data.m_strAccName.Remove('&');
    }
    data.m_strAccDefAction = "Press";
    CFrameWnd* frame = window != nullptr ? window->GetParentFrame() : nullptr;
    // The range keeps out 0, kSubMenuCommand and kMenuTitleCommand, which lie outside 1 to
    // 0xFFFFFF87.
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr && m_nID >= 1 && m_nID <= kLastPromptCommand)
        frame->GetMessageString(m_nID, data.m_strDescription);
    GetShortcutText(data.m_strAccKeys);
    data.m_nAccRole = kRolePushButton;

    int state = STATE_SYSTEM_FOCUSABLE;
    if (m_nStyle & kChecked) state |= STATE_SYSTEM_CHECKED;
    if (m_nStyle & kDisabled) state |= STATE_SYSTEM_UNAVAILABLE;
    state |= (m_nStyle & kPressed) ? STATE_SYSTEM_FOCUSED : STATE_SYSTEM_HOTTRACKED;
    const auto* bar = dynamic_cast<const CKTBaseControlBar*>(window);
    // Assigns rather than adds: a button that cannot be seen reports the invisible state alone,
    // without checked or focusable.
    if (m_bHiddenByLayout || !m_bVisible || (bar != nullptr && !bar->IsVisible())) state = STATE_SYSTEM_INVISIBLE;
    data.m_bAccState = state;

    data.m_rectAccLocation = m_rect;
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->ClientToScreen(&data.m_rectAccLocation);
    return TRUE;
}

void CKTToolbarButton::EnableWindow(BOOL enable)
{
    if (HWND control = GetHwnd()) ::EnableWindow(control, enable);
}

BOOL CKTToolbarButton::IsWindowVisible() const
{
    HWND control = GetHwnd();
    // Tests the control's own style bit, so unlike the API function of this name it ignores hidden
    // parents.
    return control != nullptr && (::GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CKTToolbarButton::IsOwnerOf(HWND window) const
{
    HWND control = GetHwnd();
    // IsChild accepts any descendant, so the edit field inside a hosted combo box counts as the
    // button's. A null window gives FALSE, which covers HasFocus when no window of the thread has
    // the focus.
    return control != nullptr && window != nullptr && (window == control || ::IsChild(control, window));
}

BOOL CKTToolbarButton::HasFocus() const { return IsOwnerOf(::GetFocus()); }

void CKTToolbarButton::SetControlAero(int value)
{
    m_nAeroValue = value;
    if (HWND control = GetHwnd()) ::SendMessageA(control, VIVI_ONSETCONTROLAERO, static_cast<WPARAM>(value), 0);
}
