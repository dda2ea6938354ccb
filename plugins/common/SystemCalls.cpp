/*
 * Keeps one module-wide table of host functions, looked up by name, and gives it out only when
 * every required entry was found. The exported BindSystemCalls passes the host's look-up on,
 * BindAll fills a fresh table from it, and HostSystemCalls then returns the table's address.
 * Binding must therefore come before a dialog asks for the calls.
 */
#include "plugins/common/SystemCalls.h"

namespace {

CSystemCalls g_calls;
bool g_bound = false;

// The cast checks nothing, so each name must be paired by hand with a slot of the matching
// function type.
template <typename Function>
bool Bind(SystemCallLookupFn lookup, const char* module, const char* name, Function& slot) {
    const SystemCallFn found = lookup(module, name);
    slot = reinterpret_cast<Function>(found);
    return found != nullptr;
}

bool BindAll(SystemCallLookupFn lookup, CSystemCalls& calls) {
    const char* user = "user32.dll";
    bool all = Bind(lookup, user, "DialogBoxIndirectParamA", calls.dialogBoxIndirectParam);
    // Bind stands left of && so that it still runs after an earlier miss.
    all = Bind(lookup, user, "EndDialog", calls.endDialog) && all;
    all = Bind(lookup, user, "GetDlgItem", calls.getDlgItem) && all;
    all = Bind(lookup, user, "GetDlgItemTextA", calls.getDlgItemText) && all;
    all = Bind(lookup, user, "SetDlgItemTextA", calls.setDlgItemText) && all;
    all = Bind(lookup, user, "CheckDlgButton", calls.checkDlgButton) && all;
    all = Bind(lookup, user, "IsDlgButtonChecked", calls.isDlgButtonChecked) && all;
    all = Bind(lookup, user, "SendDlgItemMessageA", calls.sendDlgItemMessage) && all;
    all = Bind(lookup, user, "SetWindowLongPtrA", calls.setWindowLongPtr) && all;
    all = Bind(lookup, user, "GetWindowLongPtrA", calls.getWindowLongPtr) && all;
    all = Bind(lookup, user, "EnableWindow", calls.enableWindow) && all;
    all = Bind(lookup, user, "SetFocus", calls.setFocus) && all;
    all = Bind(lookup, user, "MessageBoxA", calls.messageBox) && all;
    // From here on the result is dropped: a miss leaves the slot null without failing the binding,
    // so callers must test these slots.
    Bind(lookup, user, "GetWindow", calls.getWindow);
    Bind(lookup, user, "GetWindowRect", calls.getWindowRect);
    Bind(lookup, user, "SetWindowPos", calls.setWindowPos);
    Bind(lookup, "comdlg32.dll", "GetOpenFileNameA", calls.getOpenFileName);
    Bind(lookup, "comdlg32.dll", "GetSaveFileNameA", calls.getSaveFileName);
    return all;
}

}  // namespace

void BindHostSystemCalls(SystemCallLookupFn lookup) {
    CSystemCalls calls;
    // Filling a local table first means that a failed binding publishes no half-filled one; it
    // also empties what an earlier binding left.
    g_bound = lookup != nullptr && BindAll(lookup, calls);
    g_calls = g_bound ? calls : CSystemCalls{};
}

const CSystemCalls* HostSystemCalls() { return g_bound ? &g_calls : nullptr; }

MARLEVO_PLUGIN_EXPORT void BindSystemCalls(SystemCallLookupFn lookup) { BindHostSystemCalls(lookup); }
