// The user's keyboard shortcuts. The accelerator tables stay with the
// document templates and the main frame; the manager stores them under
// "<path>RUDKeyboard-<resource id>" (value "Accelerators", 6-byte records),
// loads them back in place of the current ones, resets them to the
// resources, and answers which shortcut a command has and whether a key is
// taken. The workspace creates the one manager through its factory hook.
// Thread contract: user-interface thread only; the caches are not locked.
#pragma once

#include <vector>

#include <afx.h>

#include "platform/user/Accelerator.h"

class CDocTemplate;
class CFrameWnd;

class CKTKeyboardManager : public CObject {
public:
    // Publishes itself as the process-wide manager (g_pKeyboardManager).
    CKTKeyboardManager();
    ~CKTKeyboardManager() override;
    CKTKeyboardManager(const CKTKeyboardManager&) = delete;
    CKTKeyboardManager& operator=(const CKTKeyboardManager&) = delete;

    // The first shortcut of the command in the frame's current table, as
    // text; FALSE without a frame, a table or a match. The cache flag picks
    // one of two caches of copied tables.
    static BOOL FindShortcutText(UINT command, CString& text, CFrameWnd* frame, BOOL secondCache = FALSE,
                                 ACCEL* record = nullptr);
    // TRUE when the frame's current table holds exactly this key and these flags.
    static BOOL IsKeyAssigned(WORD key, BYTE flags, CFrameWnd* frame, BOOL secondCache = FALSE);
    // TRUE when the key gives a character on the main thread's layout.
    static BOOL IsPrintableKey(UINT virtualKey);
    // The character a mnemonic key stands for: keypad digits through the
    // layout (without Alt), letter keys and keys pressed with Alt as they
    // are, others upper-cased.
    static UINT KeyToUpperChar(UINT virtualKey);

    // Every multi-document template's table, then the frame's (the given
    // one, else the main window). Always TRUE.
    BOOL StoreState(LPCSTR profile, CFrameWnd* frame = nullptr);
    BOOL RestoreState(LPCSTR profile, CFrameWnd* frame = nullptr);
    // The tables as the resources define them.
    virtual void ResetAll();
    // A table made of the records replaces the template's (or the frame's).
    // No records give a table without shortcuts (kNoShortcutsMark alone).
    static BOOL ApplyAccelEntries(CDocTemplate* docTemplate, const ACCEL* records, int count, CFrameWnd* frame);
    // The table's records as the customisation pages edit them: the mark of a
    // table without shortcuts left out.
    static std::vector<ACCEL> EditableEntries(HACCEL table);
    // The one record of a table without shortcuts: the platform makes no table
    // of no records, and no key has the virtual-key code 0, so it never fires.
    // Stored and restored like any record, so an emptied table stays empty.
    static constexpr ACCEL kNoShortcutsMark{FVIRTKEY, 0, 0};
    static void FreeAccelCache();
    // Whether a shortcut text lists every shortcut of the command (joined by
    // kAllShortcutsSeparator) instead of the first; off unless a program
    // turns it on.
    static void SetAllShortcutsShown(BOOL on) { s_allShortcuts = on; }
    static BOOL IsAllShortcutsShown() { return s_allShortcuts; }
    static constexpr const char* kAllShortcutsSeparator = "; ";

    // The size of one stored record.
    static constexpr UINT kRecordSize = 6;

private:
    static inline BOOL s_allShortcuts = FALSE;
    static CString TableKey(LPCSTR path, UINT resourceId);
    // A table from the stored records; null when the key or value is missing.
    static HACCEL LoadAccelTable(LPCSTR path, UINT resourceId);
    // FALSE (and nothing written) for an empty table.
    static BOOL SaveAccelTable(LPCSTR path, UINT resourceId, HACCEL table);
    // Installs the table; TRUE when a previous one was replaced (and destroyed).
    static BOOL SetAccelTable(CDocTemplate* docTemplate, HACCEL table, CFrameWnd* frame);
};

extern CKTKeyboardManager* g_pKeyboardManager;
