// CWnd's windows made from templates, its dialog item helpers and the
// DLGINIT items of a template.
#include <afx.h>

#include <cstring>
#include <string>

#include "platform/afxdlg/DialogShared.h"
#include "platform/dialog/DialogInternal.h"
#include "platform/dialog/DialogTemplate.h"

namespace {

constexpr WORD kRtDlgInit = 240;
// The message numbers the DLGINIT data carries (the old 16-bit values).
constexpr WORD kOldListAddString = 0x0401;
constexpr WORD kOldComboAddString = 0x0403;
constexpr size_t kRecordHeader = sizeof(WORD) * 2 + sizeof(DWORD);

UINT AddStringMessage(WORD stored)
{
    switch (stored) {
    case kOldListAddString:
    case LB_ADDSTRING: return LB_ADDSTRING;
    case kOldComboAddString:
    case CB_ADDSTRING: return CB_ADDSTRING;
    default: return 0;
    }
}

}  // namespace

BOOL CWnd::CreateDlg(LPCSTR templateName, CWnd* parent)
{
    HINSTANCE instance = AfxFindResourceHandle(templateName, RT_DIALOG);
    const void* data = nullptr;
    size_t size = 0;
    if (!marlevo::dialog::FindDialogTemplate(instance, templateName, &data, &size))
        return FALSE;
    return marlevo::afxdlg::CreateDialogWindow(*this, data, size, parent ? parent->m_hWnd : nullptr, instance);
}

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent, HINSTANCE instance)
{
    return marlevo::afxdlg::CreateDialogWindow(*this, dialogTemplate, marlevo::dialog::kMaxUnsizedTemplateBytes,
                                               parent ? parent->m_hWnd : nullptr,
                                               instance ? instance : AfxGetResourceHandle());
}

BOOL CWnd::ExecuteDlgInit(LPCSTR templateName)
{
    LPCSTR type = MAKEINTRESOURCEA(kRtDlgInit);
    HINSTANCE instance = AfxFindResourceHandle(templateName, type);
    HRSRC resource = ::FindResourceA(instance, templateName, type);
    if (!resource)
        return TRUE;  // a template without items
    const void* data = ::LockResource(::LoadResource(instance, resource));
    return ExecuteDlgInit(data, ::SizeofResource(instance, resource));
}

// Records of {control id, message, byte count, text with its NUL}, ended by
// an id of 0. A record that runs past the data, data that ends without the
// closing 0, or a control that refuses the text stops the work with FALSE
// (the items added so far stay).
BOOL CWnd::ExecuteDlgInit(const void* data, size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    if (!bytes)
        return FALSE;
    size_t offset = 0;
    while (offset + sizeof(WORD) <= size) {
        WORD id = 0;
        std::memcpy(&id, bytes + offset, sizeof id);
        if (id == 0)
            return TRUE;
        if (offset + kRecordHeader > size)
            return FALSE;
        WORD message = 0;
        DWORD length = 0;
        std::memcpy(&message, bytes + offset + sizeof(WORD), sizeof message);
        std::memcpy(&length, bytes + offset + 2 * sizeof(WORD), sizeof length);
        offset += kRecordHeader;
        if (length > size - offset)
            return FALSE;
        const std::string text(reinterpret_cast<const char*>(bytes + offset),
                               strnlen(reinterpret_cast<const char*>(bytes + offset), length));
        offset += length;
        const UINT addString = AddStringMessage(message);
        if (!addString)
            continue;  // items of other controls are not ours to add
        const LRESULT added = SendDlgItemMessage(id, addString, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (added < 0)
            return FALSE;
    }
    return FALSE;  // no closing 0: the data was cut short
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    ::CheckDlgButton(m_hWnd, id, check);
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId)
{
    for (int id = firstId; id <= lastId; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    }
    return 0;
}

void CWnd::SetDlgItemText(int id, LPCSTR text)
{
    ::SetDlgItemTextA(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, LPSTR buffer, int bufferMax) const
{
    return int(::GetDlgItemTextA(m_hWnd, id, buffer, bufferMax));
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item)
        return 0;
    CWnd(item).GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
