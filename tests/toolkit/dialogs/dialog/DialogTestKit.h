// What the themed dialog tests share: in-memory templates, a log of the
// messages sent to windows (through a thread hook, so plain children are
// seen too), run-time classes that stand in for the control kinds, and a
// modeless themed dialog made from a template.
#pragma once

#include <afx.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog/TemplateWriter.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

namespace dlgtest {

struct Child {
    const char* className;
    UINT id;
    DWORD style;
    RECT units{0, 0, 40, 12};
    const char* title = "";
};

// A template of a popup dialog with a caption and these children.
std::vector<BYTE> MakeTemplate(const std::vector<Child>& children, RECT units = {0, 0, 200, 140},
                               DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU);

// Records the messages of `watched` ids sent to any window of the thread
// while it lives.
class SentMessages {
public:
    explicit SentMessages(std::vector<UINT> watched);
    ~SentMessages();
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;

    struct Record {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const std::vector<Record>& Records() const { return m_records; }
    int Count(HWND window, UINT message) const;
    void Clear() { m_records.clear(); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    std::vector<UINT> m_watched;
    std::vector<Record> m_records;
    HHOOK m_hook = nullptr;
};

// Registers a stand-in run-time class for every control kind but the button
// while it lives (the kinds' own classes come with the controls).
class KindStandIns {
public:
    KindStandIns();
    ~KindStandIns();
    KindStandIns(const KindStandIns&) = delete;
    KindStandIns& operator=(const KindStandIns&) = delete;
    // The stand-in class of a kind (0-9).
    static CRuntimeClass* ClassOf(int kind);
    // Objects of the stand-ins alive now.
    static int Alive();
};

// The run-time class name of the object attached to a window, "" for none.
std::string ObjectClassOf(HWND window);

// A themed dialog made modeless from a template kept by the object.
class TemplateDialog : public CKTDialog {
public:
    explicit TemplateDialog(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
    BOOL Make(CWnd* parent = nullptr) { return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), parent); }
    HWND Item(UINT id) const { return ::GetDlgItem(GetSafeHwnd(), int(id)); }
    using CKTDialog::m_nCreationDpi;

private:
    std::vector<BYTE> m_bytes;
};

// A screen of the given monitors with the process aware of each monitor's
// DPI; two side by side, the first at 96 DPI (primary), the second at 144;
// and back to the default screen afterwards.
void UseScreen(const std::vector<RECT>& monitors, const std::vector<int>& dpis);
void UseTwoMonitorsAt96And144();
void RestoreDefaultScreen();

}  // namespace dlgtest
