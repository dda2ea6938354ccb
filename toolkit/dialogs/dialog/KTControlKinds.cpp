/*
 * Maps a dialog child's window class and style to a control kind, and a kind to the function that
 * makes its replacement. The factory table and the default layout class are single shared slots
 * that start empty and are reached through accessors. Only the button's factory is entered here;
 * the other kinds wait for a call to KTSetControlFactory.
 */
#include "toolkit/dialogs/dialog/KTControlKinds.h"

#include <array>
#include <cstring>

#include "toolkit/dialogs/KTButton.h"

namespace {

constexpr DWORD kKindButtonTypeMask = 0xF;

// A function-local static is made at first use, so a setter that runs during another file's static
// initialisation still finds the table ready.
std::array<KTControlFactory, KT_CONTROL_KIND_COUNT>& ControlFactories()
{
    static std::array<KTControlFactory, KT_CONTROL_KIND_COUNT> factories{};
    return factories;
}

CRuntimeClass*& DefaultLayoutClass()
{
    static CRuntimeClass* layoutClass = nullptr;
    return layoutClass;
}

// Turns away KT_CONTROL_NONE (-1) as well as the count itself, so an unmatched kind can go
// straight to KTGetControlFactory and yields null.
bool IsControlKind(int kind) { return kind >= 0 && kind < KT_CONTROL_KIND_COUNT; }

CWnd* MakeThemedButton(const CKTDlgImpl&)
{
    auto* button = new CKTButton;
    button->m_bVisualManagerStyle = TRUE;
    return button;
}

struct ControlClassKind {
    const char* className;
    KTControlKind kind;
};

// In the order the names are compared.
constexpr ControlClassKind kControlClassKinds[] = {
    {"Static", KT_CONTROL_STATIC},
    {"Button", KT_CONTROL_BUTTON},
    {"msctls_progress32", KT_CONTROL_PROGRESS},
    {"msctls_trackbar32", KT_CONTROL_SLIDER},
    {"Edit", KT_CONTROL_EDIT},
    {"ComboBox", KT_CONTROL_COMBOBOX},
    {"ScrollBar", KT_CONTROL_SCROLLBAR},
    {"msctls_updown32", KT_CONTROL_SPIN},
    {"SysIPAddress32", KT_CONTROL_IPADDRESS},
};

}  // namespace

KTControlFactory KTGetControlFactory(int kind) { return IsControlKind(kind) ? ControlFactories()[size_t(kind)] : nullptr; }

KTControlFactory KTSetControlFactory(int kind, KTControlFactory factory)
{
    if (!IsControlKind(kind)) return nullptr;
    KTControlFactory previous = ControlFactories()[size_t(kind)];
    ControlFactories()[size_t(kind)] = factory;
    return previous;
}

KTControlKind KTControlKindOf(const char* className, DWORD style)
{
    if (className == nullptr) return KT_CONTROL_NONE;
    for (const ControlClassKind& entry : kControlClassKinds) {
        if (std::strcmp(className, entry.className) != 0) continue;
        // Group boxes share the Button window class and differ only in the type held in the low
        // four style bits: 0x50000007 & 0xF is 7, BS_GROUPBOX.
        if (entry.kind == KT_CONTROL_BUTTON && (style & kKindButtonTypeMask) == BS_GROUPBOX) return KT_CONTROL_GROUP;
        return entry.kind;
    }
    return KT_CONTROL_NONE;
}

void KTInstallDialogControlKinds() { KTSetControlFactory(KT_CONTROL_BUTTON, &MakeThemedButton); }

CRuntimeClass* KTGetDefaultLayoutClass() { return DefaultLayoutClass(); }

void KTSetDefaultLayoutClass(CRuntimeClass* layoutClass) { DefaultLayoutClass() = layoutClass; }
