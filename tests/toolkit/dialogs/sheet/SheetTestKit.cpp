/*
 * Builds the sheets and pages that the tests share. A page's constructor has PageTemplate write a
 * dialog template into the page's own byte vector and then points the page's header at those
 * bytes, so the vector must stay unchanged while the page can still be created. RectIn and
 * MakeModeless serve to measure and to open what was built.
 */
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"

namespace sheettest {

namespace {

constexpr DWORD kMemoryPageStyle = DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION;

std::vector<BYTE> PageTemplate(const char* caption, int width, int height)
{
    marlevo::dialog::TemplateWriter writer(kMemoryPageStyle, 0, RECT{0, 0, width, height}, caption, 8, "MS Shell Dlg");
    writer.AddItem("Button", "Option", 1001, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{7, 7, 107, 17});
    return writer.Bytes();
}

}  // namespace

PreferencesSheet::PreferencesSheet() : ScriptedSheet("Preferences")
{
    SetLook(LookList, 160);
    SetNavigationItemHeight(50);
    EnableThemedLook(TRUE, TRUE);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddSheetPage(&application);
    AddSheetPage(&backup);
}

MemoryPage::MemoryPage(const char* caption, int width, int height) : m_bytes(PageTemplate(caption, width, height))
{
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data());
}

PlainMemoryPage::PlainMemoryPage(const char* caption) : m_bytes(PageTemplate(caption, 180, 100))
{
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data());
}

CRect RectIn(HWND parent, HWND child)
{
    // The rectangle passes through screen coordinates: mapping its two corners from no window
    // brings them into the parent's client area.
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

BOOL MakeModeless(CKTPropertySheet& sheet, DWORD style) { return sheet.Create(nullptr, style); }

}  // namespace sheettest
