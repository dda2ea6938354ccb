/*
 * Holds a command line with its icons, runs it through the shell, and draws or copies its picture.
 * The icons follow the command: SetCommand frees the old ones and loads a small and a large one,
 * and Serialize goes through it when loading. Each of the two has a shared flag that tells
 * DestroyIcons whether the handle is the tool's to free. Grey versions are made on first use,
 * belong to the tool and go with the icons they were made from.
 */
#include "toolkit/toolbars/KTUserTool.h"

#include <cstring>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/mfc/COleVariant.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/SystemFolders.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_SERIAL(CKTUserTool, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kCannotCopyToolIconString = 16010;  // "Cannot copy bitmap image into the clipboard!"
constexpr UINT kToolbarInternalErrorString = 16008;
// Commands that the shell opens as web, file-transfer or mail addresses.
constexpr const char* kAddressSchemes[] = {"http://", "https://", "ftp://", "mailto:"};

HWND ToolOwnerWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

void ShowToolMessage(UINT messageId)
{
    // A string missing from the resources shows no message at all.
    char text[256] = {};
    if (LoadString(KTGetResourceModule(), messageId, text, int(sizeof text)) > 0) AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// GetIconInfo creates new bitmaps for the caller, so both are deleted here on each call. A null or
// unreadable icon gives 0 x 0.
CSize ToolIconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return CSize(0, 0);
    BITMAP bits{};
    HBITMAP shape = info.hbmColor != nullptr ? info.hbmColor : info.hbmMask;
    GetObject(shape, sizeof bits, &bits);
    // An icon without a colour bitmap stacks two masks in one bitmap, so a 32 x 64 mask means a 32
    // x 32 icon.
    const int height = info.hbmColor != nullptr ? bits.bmHeight : bits.bmHeight / 2;
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return CSize(bits.bmWidth, height);
}

}  // namespace

CKTUserTool::~CKTUserTool()
{
    // In a destructor this runs this class's version, even if a derived tool overrides it.
    DestroyIcons();
}

void CKTUserTool::Serialize(CArchive& archive)
{
    CObject::Serialize(archive);
    if (archive.IsStoring()) {
        // Loading reads the fields back in exactly this order, so a change here breaks stored
        // tools unless the reading side changes with it.
        archive << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory;
        archive << static_cast<DWORD>(m_uiCmdId);
        return;
    }
    // The command is read into a local first. Read straight into m_strCommand, it would look
    // unchanged to SetCommand, and no icons would be loaded.
    CString command;
    DWORD id = 0;
    archive >> m_strLabel >> command >> m_strArguments >> m_strInitialDirectory;
    archive >> id;
    m_uiCmdId = id;
    SetCommand(command);
}

BOOL CKTUserTool::Invoke()
{
    if (m_strCommand.IsEmpty()) return FALSE;
    const HINSTANCE result = ::ShellExecuteA(ToolOwnerWindow(), nullptr, m_strCommand, m_strArguments,
                                             m_strInitialDirectory, SW_SHOWNORMAL);
    // ShellExecute returns a number above 32 on success; 32 and below are error codes, not
    // handles.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void CKTUserTool::SetCommand(LPCSTR command)
{
    if (command == nullptr) AfxThrowOleException(E_FAIL);
    if (m_strCommand == command) return;
    m_strCommand = command;
    // The shared flags still describe the old icons here; loading overwrites them, so the old
    // icons have to be freed first.
    DestroyIcons();
    m_hIcon = LoadSmallIcon();
    m_hIconLarge = LoadLargeIcon();
}

HICON CKTUserTool::LoadSmallIcon()
{
    return LoadIconOfSize(FALSE);
}

HICON CKTUserTool::LoadLargeIcon()
{
    return LoadIconOfSize(TRUE);
}

HICON CKTUserTool::LoadIconOfSize(BOOL large)
{
    // GetDefaultIcon takes no size and reads it from this member, so it must be set before either
    // fallback below.
    m_bLargeAskedLast = large;
    BOOL& shared = large ? m_bLargeIconShared : m_bSmallIconShared;
    CString path = m_strCommand;
    // A bare name such as "notepad.exe" is looked up on the search path; anything with a slash,
    // backslash or colon, web addresses included, goes to the shell as it stands.
    if (path.FindOneOf("\\/:") < 0) {
        char found[MAX_PATH] = {};
        const DWORD length = ::SearchPathA(nullptr, path, nullptr, MAX_PATH, found, nullptr);
        // Zero means not found; a length of MAX_PATH or more means the path did not fit and the
        // buffer holds no usable result.
        if (length == 0 || length >= MAX_PATH) {
            shared = TRUE;
            return GetDefaultIcon();
        }
        path = found;
    }
    SHFILEINFOA info{};
    const UINT flags = SHGFI_ICON | SHGFI_SHELLICONSIZE | (large ? 0u : SHGFI_SMALLICON);
    if (::SHGetFileInfoA(path, 0, &info, sizeof info, flags) != 0 && info.hIcon != nullptr) {
        // The shell hands this icon over to the caller, so DestroyIcons has to free it.
        shared = FALSE;
        return info.hIcon;
    }
    shared = TRUE;
    return GetDefaultIcon();
}

HICON CKTUserTool::GetDefaultIcon()
{
    CString command = m_strCommand;
    command.MakeLower();
    for (const char* scheme : kAddressSchemes) {
        // Only the beginning is compared, in lower case: "MailTo:x" becomes "mailto:x" and matches
        // on its first 7 characters.
        if (std::strncmp(command, scheme, std::strlen(scheme)) == 0)
            return KTGetGlobalData().GetToolkitIconForWindow(ToolOwnerWindow(), m_bLargeAskedLast);
    }
    return KTGetGlobalData().GetSecondStockIconForWindow(ToolOwnerWindow(), m_bLargeAskedLast);
}

void CKTUserTool::CopyFrom(const CKTUserTool& other)
{
    m_uiCmdId = other.m_uiCmdId;
    m_strLabel = other.m_strLabel;
    m_strCommand = other.m_strCommand;
    m_strArguments = other.m_strArguments;
    m_strInitialDirectory = other.m_strInitialDirectory;
    // This must come before the flags are copied: it frees the old icons by the old flags.
    DestroyIcons();
    m_bSmallIconShared = other.m_bSmallIconShared;
    m_bLargeIconShared = other.m_bLargeIconShared;
    // A shared handle is passed on as it is, while an owned one is duplicated, so that two tools
    // never destroy the same icon.
    m_hIcon = other.m_bSmallIconShared || other.m_hIcon == nullptr ? other.m_hIcon : ::CopyIcon(other.m_hIcon);
    m_hIconLarge = other.m_bLargeIconShared || other.m_hIconLarge == nullptr ? other.m_hIconLarge
                                                                              : ::CopyIcon(other.m_hIconLarge);
}

void CKTUserTool::DestroyIcons()
{
    if (m_hIcon != nullptr && !m_bSmallIconShared) ::DestroyIcon(m_hIcon);
    if (m_hIconLarge != nullptr && !m_bLargeIconShared) ::DestroyIcon(m_hIconLarge);
    for (HICON grey : {m_hIconGrey, m_hIconLargeGrey})
        if (grey != nullptr) ::DestroyIcon(grey);
    // With the handles cleared, a second call finds nothing to free, and GreyIcon makes new grey
    // icons from the next ones.
    m_hIcon = m_hIconLarge = m_hIconGrey = m_hIconLargeGrey = nullptr;
}

HICON CKTUserTool::GreyIcon(BOOL large)
{
    HICON& grey = large ? m_hIconLargeGrey : m_hIconGrey;
    // A failed conversion leaves null behind, so the next call tries again.
    if (grey == nullptr) grey = CKTGlobalUtils::CreateGrayscaleIcon(large ? m_hIconLarge : m_hIcon);
    return grey;
}

void CKTUserTool::DrawIcon(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    const CSize largeSize = ToolIconSize(m_hIconLarge);
    // A missing large icon measures 0 x 0 and would fit everywhere, hence the null test. With 32
    // and 16 pixel icons, a 20 x 20 rectangle gets the small one.
    const BOOL large = m_hIconLarge != nullptr && rect.Width() >= largeSize.cx && rect.Height() >= largeSize.cy;
    HICON icon = large ? m_hIconLarge : m_hIcon;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look != nullptr && look->m_bFadeInactiveImages) {
        HICON grey = GreyIcon(large);
        icon = grey != nullptr ? grey : m_hIcon;
    }
    if (icon == nullptr) return;
    const CSize size = ToolIconSize(icon);
    // An icon too big for the rectangle is squeezed to its exact width and height, even if that
    // changes its proportions.
    if (rect.Width() < size.cx || rect.Height() < size.cy) {
        ::DrawIconEx(dc->GetSafeHdc(), rect.left, rect.top, icon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    // A 32 x 32 icon in a 40 x 36 rectangle starts 4 pixels in and 2 pixels down.
    const CPoint at(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    ::DrawIconEx(dc->GetSafeHdc(), at.x, at.y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

BOOL CKTUserTool::CopyIconToClipboard()
{
    CKTLocalResource scope;
    try {
        const CSize size(KTGetGlobalData().cxIcon, KTGetGlobalData().cyIcon);
        CWindowDC screen(nullptr);
        CDC memory;
        CBitmap bitmap;
        if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy)) {
            ShowToolMessage(kCannotCopyToolIconString);
            return FALSE;
        }
        CBitmap* previous = memory.SelectObject(&bitmap);
        const CRect all(CPoint(0, 0), size);
        // A new compatible bitmap has no defined contents, and the icon's transparent parts leave
        // the background showing.
        memory.FillRect(all, &KTGetGlobalData().brBtnFace);
        DrawIcon(&memory, all);
        // The bitmap has to be out of the device context before the clipboard takes it.
        memory.SelectObject(previous);
        if (!::OpenClipboard(ToolOwnerWindow())) {
            ShowToolMessage(kCannotCopyToolIconString);
            return FALSE;
        }
        // Until SetClipboardData succeeds the bitmap is still ours, and on failure its destructor
        // deletes it.
        const bool copied = ::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, bitmap.GetSafeHandle()) != nullptr;
        ::CloseClipboard();
        if (!copied) {
            ShowToolMessage(kCannotCopyToolIconString);
            return FALSE;
        }
        bitmap.Detach();  // the clipboard owns it now
        return TRUE;
    } catch (CException* error) {
        error->Delete();
        ShowToolMessage(kToolbarInternalErrorString);
        return FALSE;
    }
}
