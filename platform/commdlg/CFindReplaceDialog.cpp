/*
 * Keeps a FINDREPLACEA and its two text buffers inside the dialog object and lists the record's
 * address in a process-wide map from construction to destruction. Create opens the modeless window
 * on that record and subclasses it. When the owner gets the find message, GetNotifier turns the
 * record address in lParam back into the object, whose query methods read the flags and texts held
 * there.
 */
#include "platform/commdlg/CFindReplaceDialog.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/afxwin/CWinApp.h"

IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

namespace {

std::mutex g_lock;  // guards the map
std::map<const FINDREPLACEA*, CFindReplaceDialog*> g_dialogs;  // live dialogs by their records

// Cuts the text to size - 1 bytes plus a terminator, so a 128-byte buffer holds at most 127. The
// size must not be 0, and a null text gives an empty one.
void CopyBounded(char* target, size_t size, LPCSTR text)
{
    target[0] = '\0';
    if (text == nullptr) return;
    const size_t length = strnlen(text, size - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

}  // namespace

CFindReplaceDialog::CFindReplaceDialog() : m_fr{}, m_szFindWhat{}, m_szReplaceWith{}
{
    m_fr.lStructSize = sizeof m_fr;
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = kTextSize;
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = kTextSize;
    std::lock_guard<std::mutex> guard(g_lock);
    // The key is the address of a member, so the object has to stay where it was built for as long
    // as it is listed.
    g_dialogs[&m_fr] = this;
}

CFindReplaceDialog::~CFindReplaceDialog()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_dialogs.erase(&m_fr);
}

BOOL CFindReplaceDialog::Create(BOOL findDialogOnly, LPCSTR findWhat, LPCSTR replaceWith, DWORD flags, CWnd* parent)
{
    CWnd* owner = parent != nullptr ? parent : AfxGetMainWnd();
    m_fr.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    m_fr.Flags = flags;
    CopyBounded(m_szFindWhat, sizeof m_szFindWhat, findWhat);
    CopyBounded(m_szReplaceWith, sizeof m_szReplaceWith, replaceWith);
    HWND window = findDialogOnly ? FindTextA(&m_fr) : ReplaceTextA(&m_fr);
    // Without a window nothing is subclassed, and the object remains the caller's to dispose of.
    if (window == nullptr) return FALSE;
    return SubclassWindow(window);
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // The address is only compared, not followed, so an lParam from another record is harmless and
    // gives null. The lock covers the lookup alone; the pointer returned is good only until the
    // dialog is destroyed.
    const auto found = g_dialogs.find(reinterpret_cast<const FINDREPLACEA*>(lParam));
    return found == g_dialogs.end() ? nullptr : found->second;
}

CString CFindReplaceDialog::GetFindString() const { return CString(m_szFindWhat); }
CString CFindReplaceDialog::GetReplaceString() const { return CString(m_szReplaceWith); }
BOOL CFindReplaceDialog::SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
BOOL CFindReplaceDialog::FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
BOOL CFindReplaceDialog::MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
BOOL CFindReplaceDialog::MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
BOOL CFindReplaceDialog::ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
BOOL CFindReplaceDialog::ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
BOOL CFindReplaceDialog::IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

// Default hands the current message on to the window procedure that was there before subclassing,
// which does the button's work.
void CFindReplaceDialog::OnOK() { Default(); }
void CFindReplaceDialog::OnCancel() { Default(); }

// The object must come from new, and nothing may touch it after this call. The destructor takes
// its record out of the map.
void CFindReplaceDialog::PostNcDestroy() { delete this; }
