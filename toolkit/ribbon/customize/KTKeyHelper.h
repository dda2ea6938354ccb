// The text of one keyboard accelerator as menus, tooltips and the keyboard
// dialog show it ("Ctrl+Shift+F5"), with key names from the active keyboard
// layout.
#pragma once

#include <afx.h>

class CKTKeyHelper : public CObject {
public:
    // The entry is not owned and may be null (the text is then empty).
    explicit CKTKeyHelper(LPACCEL accel = nullptr) : m_accel(accel) {}
    ~CKTKeyHelper() override = default;

    void FormatKeyText(CString& text) const;
    // Appends the display name of one key, and "+" unless it is the last.
    static void AddKeyName(CString& text, UINT virtualKey, BOOL last);

private:
    LPACCEL m_accel;  // not owned
};
