// What the property sheet tests share: the application's preferences sheet
// (list navigation 160 wide, page header 50, themed look and frame, no Apply
// button, its own header drawing) over templates 173 and 261, small pages
// made from in-memory templates, a sheet that runs one scripted step at
// each first idle of its modal loop, and rectangles in a window's client
// coordinates.
#pragma once

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/TemplateWriter.h"
#include "res/app/resource.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"

namespace sheettest {

struct HeaderCall {
    int page;
    CRect rect;
};

// Runs one step at each first idle of the modal loop; ends with -2 when the
// script runs out, so no test waits for a person.
class ScriptedSheet : public CKTPropertySheet {
public:
    explicit ScriptedSheet(LPCSTR caption) : CKTPropertySheet(caption) {}
    std::vector<std::function<void(ScriptedSheet&)>> steps;
    std::vector<HeaderCall> headerCalls;

    void DrawPageHeader(CDC* dc, int page, CRect rect) override
    {
        headerCalls.push_back({page, rect});
        dc->FillSolidRect(rect, RGB(0x30, 0x60, 0xA0));
    }
    HWND Item(int id) const { return ::GetDlgItem(GetSafeHwnd(), id); }
    HWND Tabs() const { return Item(AFX_IDC_TAB_CONTROL); }
    using CKTPropertySheet::m_nNavigationWidth;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0) {
            if (m_step < steps.size()) steps[m_step++](*this);
            else EndDialog(-2);
            return FALSE;
        }
        return CKTPropertySheet::WindowProc(message, wParam, lParam);
    }

private:
    size_t m_step = 0;
};

// The application's preferences: "Preferences", look 4 with a 160-pixel
// list, a 50-pixel page header, the themed look and frame, no Apply.
class PreferencesSheet : public ScriptedSheet {
public:
    PreferencesSheet();
    CKTPropertyPage application{IDD_SETTINGS_APPLICATION};
    CKTPropertyPage backup{IDD_SETTINGS_BACKUP};
};

// A page made from an in-memory template with one check box (id 1001) at
// 7, 7 dialog units; its validation can be refused.
class MemoryPage : public CKTPropertyPage {
public:
    explicit MemoryPage(const char* caption, int width = 180, int height = 100);
    BOOL OnKillActive() override
    {
        ++killActiveCalls;
        return refuseToLeave ? FALSE : CKTPropertyPage::OnKillActive();
    }
    BOOL refuseToLeave = FALSE;
    int killActiveCalls = 0;

private:
    std::vector<BYTE> m_bytes;
};

// A plain platform page from an in-memory template.
class PlainMemoryPage : public CPropertyPage {
public:
    explicit PlainMemoryPage(const char* caption);

private:
    std::vector<BYTE> m_bytes;
};

// A window's rectangle in another window's client coordinates.
CRect RectIn(HWND parent, HWND child);
// Makes a modeless sheet of this style (visible popup with a caption by default).
BOOL MakeModeless(CKTPropertySheet& sheet, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);

}  // namespace sheettest
