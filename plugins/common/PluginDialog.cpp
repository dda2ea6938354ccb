/*
 * Runs a modal dialog from a template in a resource table, reaching the window system through the
 * function table of HostSystemCalls. Run passes the object along as the dialog's init parameter,
 * and Procedure stores it in the window so later messages can find it and reach OnMessage. Fill
 * runs when the dialog opens and Take on OK, which closes the dialog only if Take returns true.
 * The control helpers rely on m_calls and m_window, so they are for use while the dialog is open.
 */
#include "plugins/common/PluginDialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr WORD kDialogType = 5;  // RT_DIALOG
constexpr size_t kFilePathCapacity = 1024;  // longer than a parameter holds, so the check can say so

const void* FindTemplate(const ResourceEntry* table, size_t count, int id) {
    // A null table is treated as empty. Entries whose type or name is text are skipped, since only
    // numeric ids are compared.
    for (size_t index = 0; table != nullptr && index < count; ++index) {
        const ResourceEntry& entry = table[index];
        if (entry.typeName == nullptr && entry.typeId == kDialogType && entry.name == nullptr && entry.nameId == id)
            return entry.data;
    }
    return nullptr;
}

// The settings open over the window that asked for them, as the host's own dialogs do.
void CentreOverOwner(const CSystemCalls& calls, HWND dialog) {
    // An entry missing from the table only costs the centring; the dialog still opens where the
    // system put it.
    if (calls.getWindow == nullptr || calls.getWindowRect == nullptr || calls.setWindowPos == nullptr)
        return;
    const HWND owner = calls.getWindow(dialog, GW_OWNER);
    RECT own{}, shown{};
    if (owner == nullptr || !calls.getWindowRect(owner, &own) || !calls.getWindowRect(dialog, &shown))
        return;
    const int width = shown.right - shown.left;
    const int height = shown.bottom - shown.top;
    // For an owner from 100 to 900 and a width of 300, the left edge is 100 + (800 - 300) / 2 =
    // 350. SWP_NOSIZE makes the two zero sizes ignored.
    calls.setWindowPos(dialog, nullptr, own.left + (own.right - own.left - width) / 2,
                       own.top + (own.bottom - own.top - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CPluginDialog::CPluginDialog(const char* caption) : m_caption(caption) {}

int CPluginDialog::Run(HWND owner, const ResourceEntry* table, size_t count, int templateId) {
    m_calls = HostSystemCalls();
    const void* dialogTemplate = FindTemplate(table, count, templateId);
    if (m_calls == nullptr || dialogTemplate == nullptr)
        return IDCANCEL;
    // The call returns only when the dialog has ended, so the pointer to this object stays valid
    // for every message.
    const INT_PTR result =
        m_calls->dialogBoxIndirectParam(nullptr, static_cast<LPCDLGTEMPLATE>(dialogTemplate), owner, &Procedure,
                                        reinterpret_cast<LPARAM>(this));
    m_window = nullptr;
    // A dialog that could not be created returns neither button's id; this turns it into a cancel,
    // so callers keep their parameters.
    return result == IDOK ? IDOK : IDCANCEL;
}

INT_PTR CALLBACK CPluginDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const CSystemCalls* calls = HostSystemCalls();
    if (calls == nullptr)
        return FALSE;
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CPluginDialog*>(lParam);
        // The pointer and m_window are stored before Fill, because Fill needs the window, and
        // setting a control's text can send WM_COMMAND back here at once.
        calls->setWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        self->m_window = dialog;
        CentreOverOwner(*calls, dialog);
        self->Fill();
        return TRUE;
    }
    auto* self = reinterpret_cast<CPluginDialog*>(calls->getWindowLongPtr(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no pointer and are left
    // to the default handling.
    return self != nullptr && self->OnMessage(message, wParam) ? TRUE : FALSE;
}

bool CPluginDialog::OnMessage(UINT message, WPARAM wParam) {
    if (message != WM_COMMAND)
        return false;
    const int id = LOWORD(wParam);
    if (id == IDOK) {
        // When Take returns false the dialog stays open with the operator's entries in place.
        if (Take())
            m_calls->endDialog(m_window, IDOK);
        return true;
    }
    // Escape and the close box arrive as IDCANCEL too, so every way of dismissing the dialog ends
    // here.
    if (id == IDCANCEL) {
        m_calls->endDialog(m_window, IDCANCEL);
        return true;
    }
    OnCommand(id, HIWORD(wParam));
    return true;
}

void CPluginDialog::OnCommand(int, int) {}

std::string CPluginDialog::Text(int id) const {
    const auto length = m_calls->sendDlgItemMessage(m_window, id, WM_GETTEXTLENGTH, 0, 0);
    // One byte is added for the terminator: "1234" needs 5. A length of zero or below gives a
    // one-byte buffer and so an empty text.
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    m_calls->getDlgItemText(m_window, id, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

void CPluginDialog::SetText(int id, const std::string& text) { m_calls->setDlgItemText(m_window, id, text.c_str()); }

bool CPluginDialog::IsChecked(int id) const { return m_calls->isDlgButtonChecked(m_window, id) == BST_CHECKED; }

void CPluginDialog::SetChecked(int id, bool checked) {
    m_calls->checkDlgButton(m_window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CPluginDialog::Enable(int id, bool enable) {
    m_calls->enableWindow(m_calls->getDlgItem(m_window, id), enable ? TRUE : FALSE);
}

void CPluginDialog::Refuse(int id, const std::string& message) {
    m_calls->messageBox(m_window, message.c_str(), m_caption, MB_OK | MB_ICONEXCLAMATION);
    // Focus is set after the message box has closed, as the box takes it while open. Selecting
    // from 0 to -1 marks the whole text, so typing replaces it.
    m_calls->setFocus(m_calls->getDlgItem(m_window, id));
    m_calls->sendDlgItemMessage(m_window, id, EM_SETSEL, 0, -1);
}

bool CPluginDialog::CanBrowse(EBrowse kind) const {
    // m_calls is set by Run, hence the null test; a host may also offer only one of the two file
    // dialogs.
    return m_calls != nullptr &&
           (kind == EBrowse::Open ? m_calls->getOpenFileName != nullptr : m_calls->getSaveFileName != nullptr);
}

void CPluginDialog::BrowseForFile(int id, EBrowse kind) {
    if (!CanBrowse(kind))
        return;
    char path[kFilePathCapacity] = {};
    const std::string current = Text(id);
    // copy writes no terminator; the zeroed array supplies it, as at most 1023 of its 1024 bytes
    // are filled.
    current.copy(path, sizeof path - 1);
    OPENFILENAMEA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = m_window;
    // The filter is a list of label and pattern pairs, each ended by a zero; the literal's own
    // final zero closes the list.
    record.lpstrFilter = "Transport streams (*.ts)\0*.ts\0All files (*.*)\0*.*\0";
    record.nFilterIndex = 1;
    record.lpstrFile = path;
    record.nMaxFile = sizeof path;
    record.lpstrDefExt = "ts";
    // OFN_NOCHANGEDIR keeps the process's current folder, on which relative paths depend, from
    // following the operator's browsing.
    record.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                   (kind == EBrowse::Open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    const BOOL chosen =
        kind == EBrowse::Open ? m_calls->getOpenFileName(&record) : m_calls->getSaveFileName(&record);
    if (chosen)
        SetText(id, path);
}

bool CPluginDialog::Passes(int id, const std::string& refusal) {
    // An empty text means accepted, as in fieldcheck, so those results can be passed straight in.
    if (refusal.empty())
        return true;
    Refuse(id, refusal);
    return false;
}

void StoreFieldText(char* field, size_t size, const std::string& text) {
    if (size == 0)
        return;
    // The text is cut to leave room for a zero: a field of 8 takes 7 bytes. The whole field is
    // cleared first, so nothing of a longer old value remains behind the new one.
    const size_t length = std::min(text.size(), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), length);
}
