/*
 * Turns a flag word into a popup menu of looks, one run of items for each selected group.
 * BuildAppMenu drives the work: it makes the popup, has the application load its texts, then adds
 * groups in table order until one is refused. The descriptor owns the popup handle, while the
 * application object keeps the texts that the items show.
 */
#include "toolkit/frames/workspace/KTLookMenuDescriptor.h"

#include "platform/mfc/CString.h"
#include "platform/user/Menu.h"
#include "toolkit/frames/workspace/KTWinApp.h"

namespace {

// Both ends are inclusive and index the application's look texts: bit 0x20 with 5 to 8 gives four
// items.
struct LookGroup {
    uint32_t bit;
    int first, last;
};

// The groups in the order they are offered.
constexpr LookGroup kLookGroups[] = {
    {CKTLookMenuDescriptor::kWindowsNative, 0, 0},      {CKTLookMenuDescriptor::kOffice2000, 1, 1},
    {CKTLookMenuDescriptor::kOfficeXP, 2, 2},           {CKTLookMenuDescriptor::kOffice2003, 3, 3},
    {CKTLookMenuDescriptor::kVisualStudio2005, 4, 4},   {CKTLookMenuDescriptor::kOffice2007, 5, 8},
    {CKTLookMenuDescriptor::kCarbon, 9, 9},             {CKTLookMenuDescriptor::kVisualStudio2008, 10, 10},
    {CKTLookMenuDescriptor::kVisualStudio2010, 11, 11}, {CKTLookMenuDescriptor::kWindowsScenic, 12, 12},
    {CKTLookMenuDescriptor::kOffice2010, 13, 15},       {CKTLookMenuDescriptor::kOffice2013, 19, 21},
    {CKTLookMenuDescriptor::kOffice2016, 25, 28},       {CKTLookMenuDescriptor::kVisualStudio2017, 22, 24},
    {CKTLookMenuDescriptor::kVisualStudio2019, 29, 31}, {CKTLookMenuDescriptor::kOffice2019, 32, 35},
    {CKTLookMenuDescriptor::kOffice2022, 36, 39},
};

}  // namespace

CKTLookMenuDescriptor::CKTLookMenuDescriptor(uint32_t lookFlags, UINT first, UINT last)
    : flags(lookFlags), firstCommand(first), lastCommand(last)
{
}

CKTLookMenuDescriptor::~CKTLookMenuDescriptor()
{
    if (menu != nullptr) ::DestroyMenu(menu);
}

BOOL CKTLookMenuDescriptor::AddLooks(int first, int last)
{
    CKTWinApp* app = CKTWinApp::FromApp();
    if (app == nullptr || menu == nullptr || first < 0 || last < first) return FALSE;
    // A group whose ids would pass the range's end is refused whole: its
    // items would carry commands that belong to someone else.
    if (uint64_t{firstCommand} + static_cast<uint64_t>(last) > uint64_t{lastCommand}) return FALSE;
    // With firstCommand 1000 and lastCommand 1010, look 10 gets the id 1010, while look 11 has
    // been refused above.
    for (int index = first; index <= last; ++index) {
        const UINT command = firstCommand + static_cast<UINT>(index);
        // The command gets its own copy of the whole text, so GetPrompt also works with the
        // command id.
        app->SetText(static_cast<int>(command), app->GetText(index));
        if (!::AppendMenuA(menu, MF_STRING, command, app->GetMenuText(index))) return FALSE;
    }
    return TRUE;
}

BOOL CKTLookMenuDescriptor::CreateMenu(int* resultOut)
{
    // An existing popup is kept, so a second BuildAppMenu on the same descriptor would append the
    // groups again.
    if (menu == nullptr) menu = ::CreatePopupMenu();
    if (resultOut != nullptr) *resultOut = result;
    return menu != nullptr;
}

void BuildAppMenu(CKTLookMenuDescriptor& descriptor, int* result)
{
    descriptor.CreateMenu(result);
    CKTWinApp* app = CKTWinApp::FromApp();
    if (app == nullptr) return;
    // Must precede AddLooks, which would otherwise copy empty texts for looks not yet loaded.
    app->LoadStandardTexts();
    for (const LookGroup& group : kLookGroups) {
        if ((descriptor.flags & group.bit) == 0) continue;
        // Groups added before the refusal stay in the menu.
        if (!descriptor.AddLooks(group.first, group.last)) return;
    }
}
