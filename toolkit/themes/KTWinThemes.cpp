/*
 * Opens, hands out and closes a set of visual-style handles for one DPI. The constructor binds the
 * library calls and then opens one handle per name in a fixed table; HandleAt maps a table index
 * to its field, so opening and closing are plain loops over the same index. The destructor closes
 * whatever is still open. Binding must come before opening, as an unbound call leaves the handles
 * null.
 */
#include "toolkit/themes/KTWinThemes.h"

#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

const LPCWSTR kClassNames[CKTWinThemes::kClassCount] = {
    u"WINDOW",    u"TOOLBAR",     u"BUTTON",     u"STATUS",     u"REBAR",      u"COMBOBOX",
    u"EDIT",      u"LISTBOX",     u"PROGRESS",   u"HEADER",     u"SCROLLBAR",  u"EXPLORERBAR",
    u"TREEVIEW",  u"STARTPANEL",  u"TASKBAND",   u"TASKBAR",    u"TASKDIALOG", u"TEXTSTYLE",
    u"SPIN",      u"TAB",         u"TOOLTIP",    u"TRACKBAR",   u"MENU",       u"NAVIGATION",
};

template <typename Fn>
Fn Bind(HMODULE module, const char* name)
{
    return module == nullptr ? nullptr : KTBoundFunction<Fn>(GetProcAddress(module, name));
}

}  // namespace

CKTWinThemes::CKTWinThemes(HMODULE uxTheme, int dpi) : hUxTheme(uxTheme), nDpi(dpi)
{
    if (hUxTheme == nullptr) return;
    BindOpenAndClose();
    OpenThemes(dpi);
}

CKTWinThemes::~CKTWinThemes()
{
    CloseThemes();
}

void CKTWinThemes::BindOpenAndClose()
{
    pfnOpenThemeData = Bind<OpenThemeDataFn>(hUxTheme, "OpenThemeData");
    pfnOpenThemeDataForDpi = Bind<OpenThemeDataForDpiFn>(hUxTheme, "OpenThemeDataForDpi");
    pfnCloseThemeData = Bind<CloseThemeDataFn>(hUxTheme, "CloseThemeData");
}

LPCWSTR CKTWinThemes::ClassName(int index)
{
    return index >= 0 && index < kClassCount ? kClassNames[index] : nullptr;
}

HTHEME& CKTWinThemes::HandleAt(int index)
{
    // Must follow the order of kClassNames: index 2 is "BUTTON" there and hThemeButton here. The
    // header declares the fields in another order, so pointer arithmetic cannot replace this
    // table. The index is not checked here, unlike in ClassName.
    HTHEME* const fields[kClassCount] = {
        &hThemeWindow,     &hThemeToolbar,   &hThemeButton,    &hThemeStatus,     &hThemeRebar,
        &hThemeComboBox,   &hThemeEdit,      &hThemeListBox,   &hThemeProgress,   &hThemeHeader,
        &hThemeScrollBar,  &hThemeExplorerBar, &hThemeTreeView, &hThemeStartPanel, &hThemeTaskBand,
        &hThemeTaskBar,    &hThemeTaskDialog, &hThemeTextStyle, &hThemeSpin,       &hThemeTab,
        &hThemeToolTip,    &hThemeTrackBar,  &hThemeMenu,      &hThemeNavigation,
    };
    return *fields[index];
}

void CKTWinThemes::OpenThemes(int dpi)
{
    for (int index = 0; index < kClassCount; ++index) HandleAt(index) = OpenThemeClass(kClassNames[index], dpi);
}

HTHEME CKTWinThemes::OpenThemeClass(LPCWSTR className, int dpi)
{
    const HWND window = KTGetTopLevelFrame();
    // The member nDpi picks the call and the argument only fills it in, so both must agree on
    // whether there is a DPI.
    if (nDpi != 0) {
        return pfnOpenThemeDataForDpi != nullptr ? pfnOpenThemeDataForDpi(window, className, static_cast<UINT>(dpi))
                                                 : nullptr;
    }
    return pfnOpenThemeData != nullptr ? pfnOpenThemeData(window, className) : nullptr;
}

void CKTWinThemes::CloseThemes()
{
    if (pfnCloseThemeData == nullptr) return;
    for (int index = 0; index < kClassCount; ++index) {
        HTHEME& handle = HandleAt(index);
        if (handle != nullptr) pfnCloseThemeData(handle);
        // Nulling makes a second close harmless, as when a derived destructor has already closed
        // the set.
        handle = nullptr;
    }
}
