// The register of weak window references: the CWnd destructor finds the
// references to its object here and clears them. And the uses of an object
// by calls of its own, which hold its delete as its messages do.
#include "platform/afxwin/CWeakWnd.h"

#include "platform/afxwin/HandleMaps.h"

using marlevo::afxwin::CurrentHandleMaps;
using marlevo::afxwin::HandleMaps;

CWeakWnd::CWeakWnd(const CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr), m_pWnd(wnd)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (m_pWnd != nullptr && maps != nullptr)
        maps->weakRefs.emplace(m_pWnd, this);
}

CWeakWnd::~CWeakWnd()
{
    HandleMaps* maps = CurrentHandleMaps();
    if (m_pWnd == nullptr || maps == nullptr)
        return;
    auto [first, last] = maps->weakRefs.equal_range(m_pWnd);
    for (auto it = first; it != last; ++it) {
        if (it->second == this) {
            maps->weakRefs.erase(it);
            return;
        }
    }
}

void CWeakWnd::ForgetObject(const CWnd* wnd)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (maps == nullptr || maps->weakRefs.empty())
        return;
    auto [first, last] = maps->weakRefs.equal_range(wnd);
    for (auto it = first; it != last; ++it)
        it->second->m_pWnd = nullptr;
    maps->weakRefs.erase(first, last);
}

CWndInUse::CWndInUse(const CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr)
{
    if (m_hWnd != nullptr && !marlevo::afxwin::EnterDispatch(m_hWnd))
        m_hWnd = nullptr;
}

CWndInUse::~CWndInUse()
{
    if (m_hWnd != nullptr)
        marlevo::afxwin::LeaveDispatch(m_hWnd);
}
