// A modal dialog of a plug-in over the host's owner window: made from a
// template in the module's own resource table, run by the host's dialog
// manager through the calls the host bound (SystemCalls.h). A derived dialog
// fills its controls from the parameters and, on OK, checks every field and
// either takes them or refuses one with a message that names it, keeping the
// dialog open. Cancel changes nothing.
//
// Thread contract: the host's user-interface thread.
#pragma once

#include <cstddef>
#include <string>

#include "plugins/common/SystemCalls.h"
#include "platform/res/Resource.h"

class CPluginDialog {
public:
    // `caption`: the plug-in's name, the caption of its message boxes.
    explicit CPluginDialog(const char* caption);
    virtual ~CPluginDialog() = default;
    CPluginDialog(const CPluginDialog&) = delete;
    CPluginDialog& operator=(const CPluginDialog&) = delete;

    // IDOK once the fields were taken; IDCANCEL when cancelled, and when the
    // host bound no calls or the template is missing (nothing is shown then).
    int Run(HWND owner, const ResourceEntry* table, size_t count, int templateId);

protected:
    virtual void Fill() = 0;
    // False after a refusal: the dialog stays open.
    virtual bool Take() = 0;
    // Commands of other controls (notification code `code`).
    virtual void OnCommand(int id, int code);

    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void Enable(int id, bool enable);
    // Says why the field's text is refused, then puts the caret in the field
    // with its text selected.
    void Refuse(int id, const std::string& message);
    // True for an empty refusal; otherwise refuses the field and is false.
    bool Passes(int id, const std::string& refusal);

    enum class EBrowse { Open, Save };
    // Whether the host offers the file dialog of this kind.
    bool CanBrowse(EBrowse kind) const;
    // The host's file dialog, starting from the field's path; a chosen file
    // is written into the field (as typed, it is checked at OK).
    void BrowseForFile(int id, EBrowse kind);

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    bool OnMessage(UINT message, WPARAM wParam);

    const char* m_caption;
    const CSystemCalls* m_calls = nullptr;
    HWND m_window = nullptr;
};

// Copies text into a zero-terminated parameter field (the checks keep it within).
void StoreFieldText(char* field, size_t size, const std::string& text);
template <size_t N>
void StoreFieldText(char (&field)[N], const std::string& text) {
    StoreFieldText(field, N, text);
}
