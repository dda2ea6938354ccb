#include "toolkit/toolbars/KTPopupMenu.h"

#include "toolkit/core/KTDockingQueries.h"

IMPLEMENT_DYNAMIC(CKTPopupMenu, CMiniFrameWnd)

CKTPopupMenu* CKTPopupMenu::m_pActivePopupMenu = nullptr;

CKTPopupMenu::~CKTPopupMenu()
{
    // A menu that goes away is no longer the open one.
    if (m_pActivePopupMenu == this) m_pActivePopupMenu = nullptr;
}

namespace {

CWnd* ActivePopupMenu() { return CKTPopupMenu::GetActiveMenu(); }

// Only a program that has popup menus links this file, and only then can one be open.
const bool g_queryFilled = [] {
    KTInstallPopupMenuQuery();
    return true;
}();

}  // namespace

void KTInstallPopupMenuQuery() { KTSetActivePopupMenuQuery(ActivePopupMenu); }
