/*
 * Holds two process-wide objects, the locked map from class id to maker and the installed manager.
 * Class ids arrive as text and are parsed to GUIDs, so registration, lookup and the test of a
 * template item agree on what counts as one. PreCreateDialog runs before the window exists and
 * collects the control items; CreateDlgControls takes the same info once there is a window and
 * looks up each maker only then. A maker therefore has to be registered by the second step, not
 * the first.
 */
#include "platform/afxole/COccManager.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/afxwin/CWnd.h"
#include "platform/base/CodePage.h"
#include "platform/com/ComBase.h"
#include "platform/dialog/Dialog.h"

namespace {

// The map needs only a consistent order, not a meaningful one. Comparing bytes works because a
// GUID has no padding.
struct ClassIdLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

struct OleControlRegistry {
    std::mutex lock;
    std::map<GUID, OleControlMaker, ClassIdLess> makers;
};

OleControlRegistry& Registry()
{
    // Built on first use, so registering from another file's static initialiser finds it ready.
    static OleControlRegistry registry;
    return registry;
}

std::unique_ptr<COccManager>& InstalledManager()
{
    static std::unique_ptr<COccManager> manager;
    return manager;
}

bool ParseClassId(const std::string& text, GUID& classId)
{
    // CLSIDFromString also tries text without a brace as a program id. This check keeps ordinary
    // window class names such as "Button" away from that lookup.
    if (text.empty() || text.front() != '{') return false;
    const std::u16string wide = Utf8ToUtf16(text);
    return SUCCEEDED(CLSIDFromString(reinterpret_cast<LPCWSTR>(wide.c_str()), &classId));
}

// The maker of the item's class id, or an empty one.
OleControlMaker MakerOf(const marlevo::dialog::DialogItemTemplate& item)
{
    GUID classId{};
    if (item.windowClass.isOrdinal || !ParseClassId(item.windowClass.text, classId)) return {};
    OleControlRegistry& registry = Registry();
    // Held only for the lookup. The maker is returned as a copy and runs after the lock is
    // released, so it may itself register or unregister class ids without a deadlock.
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.makers.find(classId);
    return found != registry.makers.end() ? found->second : OleControlMaker{};
}

}  // namespace

BOOL AfxRegisterOleControlClass(LPCSTR classId, OleControlMaker maker)
{
    GUID parsed{};
    if (classId == nullptr || !maker || !ParseClassId(classId, parsed)) return FALSE;
    OleControlRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The key is the parsed GUID, so ids that differ only in the case of their hex digits share
    // one entry.
    registry.makers[parsed] = std::move(maker);
    return TRUE;
}

BOOL AfxUnregisterOleControlClass(LPCSTR classId)
{
    GUID parsed{};
    if (classId == nullptr || !ParseClassId(classId, parsed)) return FALSE;
    OleControlRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.makers.erase(parsed) != 0 ? TRUE : FALSE;
}

BOOL AfxIsOleControlItem(const marlevo::dialog::DialogItemTemplate& item)
{
    GUID classId{};
    return !item.windowClass.isOrdinal && ParseClassId(item.windowClass.text, classId) ? TRUE : FALSE;
}

BOOL COccManager::PreCreateDialog(const void* data, size_t size, COccDialogInfo& info, std::vector<BYTE>& plain)
{
    info.controls.clear();
    plain.clear();
    marlevo::dialog::DialogTemplateData read;
    if (marlevo::dialog::ReadDialogTemplate(data, size, &read) != ERROR_SUCCESS) return FALSE;
    // Runs parallel to read.items by index. For the items Button, class id, Edit it ends as false,
    // true, false; controls then holds one item and plain describes the other two.
    std::vector<bool> dropped(read.items.size(), false);
    for (size_t index = 0; index < read.items.size(); ++index) {
        if (!AfxIsOleControlItem(read.items[index])) continue;
        dropped[index] = true;
        info.controls.push_back(read.items[index]);
    }
    if (!info.controls.empty()) plain = marlevo::dialog::TemplateWithoutItems(data, read, dropped);
    return TRUE;
}

BOOL COccManager::CreateDlgControls(CWnd* dialog, const COccDialogInfo& info)
{
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr) return FALSE;
    const HWND parent = dialog->GetSafeHwnd();
    // Zero means the dialog uses the system font, and then no font is sent to the controls.
    const WPARAM font = WPARAM(::SendMessageA(parent, WM_GETFONT, 0, 0));
    std::vector<HWND> made;
    for (const marlevo::dialog::DialogItemTemplate& item : info.controls) {
        const OleControlMaker maker = MakerOf(item);
        // Turns position and size into edges, still in dialog units: x 10 with cx 50 gives 10 and
        // 60. MapDialogRect then scales them to pixels by the dialog's font, which requires parent
        // to be a real dialog box.
        RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
        ::MapDialogRect(parent, &rect);
        const HWND control = maker ? maker(parent, item, rect) : nullptr;
        if (control == nullptr || !::IsWindow(control)) {
            // Undoes only this call's work. Destroying one window may already have ended another,
            // hence the check on each.
            for (HWND window : made)
                if (::IsWindow(window)) ::DestroyWindow(window);
            return FALSE;
        }
        if (font != 0) ::SendMessageA(control, WM_SETFONT, font, FALSE);
        made.push_back(control);
    }
    return TRUE;
}

void AfxEnableControlContainer(COccManager* manager)
{
    std::unique_ptr<COccManager>& installed = InstalledManager();
    // The first manager stays for good. A later one was handed over by its caller, so it is
    // deleted here, unless it is the installed one passed again.
    if (installed != nullptr) {
        if (manager != installed.get()) delete manager;
        return;
    }
    installed.reset(manager != nullptr ? manager : new COccManager);
}

COccManager* AfxGetOccManager() { return InstalledManager().get(); }
