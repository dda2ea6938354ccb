// The toolkit's application base (an application object that is also the
// workspace) as far as the workspace asks for it. This system's
// application is not one, so the workspace always takes its other path.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "platform/mfc/CString.h"
#include "toolkit/frames/workspace/KTLookMenuDescriptor.h"

class CKTWinApp {
public:
    virtual ~CKTWinApp() = default;

    virtual int GetRecentFileCount() const = 0;
    virtual CString GetRecentFilePath(int index) const = 0;
    virtual BOOL GetRecentFileDisplayName(CString& name, int index, LPCSTR currentFolder, int folderLength,
                                          BOOL atLeastName) const = 0;

    // The application object when it is a toolkit application, else null.
    static CKTWinApp* FromApp();

    // ---- values of looks and commands ----
    // The value of an id; -1 when it has none.
    int GetInt(int id) const;
    void SetInt(int id, int value) { m_ints[id] = value; }

    // The application asks for the toolkit's own file dialog.
    BOOL UsesToolkitFileDialog() const { return m_bToolkitFileDialog; }
    void SetUsesToolkitFileDialog(BOOL use) { m_bToolkitFileDialog = use; }

    // ---- texts of looks and commands: "prompt\nmenu text" ----
    // The text of an id; empty when it has none.
    CString GetText(int id) const;
    // The prompt (before the newline; empty without one) and the menu text
    // (after it; the whole text without one).
    CString GetPrompt(int id) const;
    CString GetMenuText(int id) const;
    // Sets the text of an id; while the standard texts load, an id that
    // already has a text keeps it.
    void SetText(int id, const CString& text);
    // The standard looks' texts from the toolkit's strings, loaded once.
    void LoadStandardTexts();
    int GetTextCount() const { return static_cast<int>(m_texts.size()); }
    static constexpr int kStandardTextCount = 37;

    // ---- the application menu ----
    // The look menu, built the first time it is asked for; null without a
    // menu descriptor. The descriptor's result value goes to result.
    HMENU GetAppMenuHandle(int* result = nullptr);
    // A command of the application menu: its special command, or an id in
    // the command range of its menu descriptor; never without a special command.
    BOOL IsApplicationCommand(UINT id) const;
    UINT GetSpecialCommandId() const { return m_specialCommand; }

protected:
    // 0: the application has no special command.
    void SetSpecialCommandId(UINT id) { m_specialCommand = id; }
    void SetLookMenu(std::unique_ptr<CKTLookMenuDescriptor> descriptor) { m_lookMenu = std::move(descriptor); }

private:
    UINT m_specialCommand = 0;
    std::unique_ptr<CKTLookMenuDescriptor> m_lookMenu;
    std::map<int, CString> m_texts;
    std::map<int, int> m_ints;
    BOOL m_bToolkitFileDialog = FALSE;
    bool m_loadingStandardTexts = false;
};
