// The control container: dialog templates may name a control by a class id
// ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}") instead of a window class. The
// program registers a maker for each class id it offers. When the container
// is enabled, a window made from such a template gets the template without
// those items, is handed their descriptions first (COccDialogHost), and makes
// them when it is initialised (COccManager::CreateDlgControls). A window
// that takes no descriptions cannot be made from such a template; without
// the container the class ids are unknown window classes and the template
// fails as a whole.
// Thread contract: the makers are registered and used on the user-interface
// thread; the registry itself is guarded.
#pragma once

#include <functional>
#include <vector>

#include "platform/dialog/DialogTemplate.h"

class CWnd;

// Makes the control of a template item as a child of `parent` at `rect`
// (pixels, the template's units mapped); null when it cannot be made.
using OleControlMaker =
    std::function<HWND(HWND parent, const marlevo::dialog::DialogItemTemplate& item, const RECT& rect)>;

// Registers (or replaces) the maker of a class id; FALSE for text that is no
// class id or for an empty maker.
BOOL AfxRegisterOleControlClass(LPCSTR classId, OleControlMaker maker);
// FALSE when the class id was not registered.
BOOL AfxUnregisterOleControlClass(LPCSTR classId);
// Whether the item names its class by a class id.
BOOL AfxIsOleControlItem(const marlevo::dialog::DialogItemTemplate& item);

// The control items of one template, kept while its window is made.
struct COccDialogInfo {
    std::vector<marlevo::dialog::DialogItemTemplate> controls;
};

// A window class that hosts controls of templates takes their descriptions
// before its window is made (null again once it is made); FALSE refuses them.
class COccDialogHost {
public:
    virtual BOOL SetOccDialogInfo(COccDialogInfo* info) = 0;

protected:
    ~COccDialogHost() = default;
};

class COccManager {
public:
    COccManager() = default;
    virtual ~COccManager() = default;
    COccManager(const COccManager&) = delete;
    COccManager& operator=(const COccManager&) = delete;

    // Splits a template that names controls by class id: their items into
    // `info`, the template without them into `plain`. `plain` stays empty
    // when no item names a class id; FALSE for a template that cannot be read.
    virtual BOOL PreCreateDialog(const void* data, size_t size, COccDialogInfo& info, std::vector<BYTE>& plain);
    // Makes the controls of `info` in the dialog, in template order, in its
    // dialog units and with its font. An unknown class id or a maker that
    // fails destroys every control made here and answers FALSE.
    virtual BOOL CreateDlgControls(CWnd* dialog, const COccDialogInfo& info);
};

// Enables the container for the process (the manager given, owned from then
// on, or the standard one); a second call changes nothing.
void AfxEnableControlContainer(COccManager* manager = nullptr);
// The container, or null while it is not enabled.
COccManager* AfxGetOccManager();
