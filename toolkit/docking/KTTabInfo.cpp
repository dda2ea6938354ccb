/*
 * Keeps a tab's icons and finds out once, at construction, whether its window is a list view.
 */
#include "toolkit/docking/KTTabInfo.h"

namespace {

BOOL IsListViewWindow(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
    char name[64] = {};
    ::GetClassNameA(window->GetSafeHwnd(), name, sizeof(name));
    return lstrcmpA(name, "SysListView32") == 0;
}

}  // namespace

CKTTabInfo::CKTTabInfo(const CString& label, int image, CWnd* window, int id, BOOL detachable)
    : m_label(label), m_image(image), m_window(window), m_listView(IsListViewWindow(window)), m_id(id),
      m_detachable(detachable)
{
}

CKTTabInfo::~CKTTabInfo() { SetIcon(nullptr); }

void CKTTabInfo::SetScaledIcon(HICON icon)
{
    if (m_scaledIcon != nullptr) ::DestroyIcon(m_scaledIcon);
    m_scaledIcon = icon;
}

void CKTTabInfo::SetIcon(HICON icon)
{
    SetScaledIcon(nullptr);
    if (m_icon != nullptr) ::DestroyIcon(m_icon);
    // The record keeps its own copy, so the caller still owns the icon passed in. Null only
    // clears: m_image stays -1 after an earlier icon replaced it.
    m_icon = icon != nullptr ? ::CopyIcon(icon) : nullptr;
    if (icon != nullptr) m_image = -1;
}
