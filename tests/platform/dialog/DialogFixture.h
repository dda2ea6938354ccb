// A small fixture for dialog tests: a headless desktop, the spy controls,
// a dialog procedure that records what reaches it and may answer through a
// per-test handler, and a way to build the typical test dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/dialog/SpyControls.h"
#include "tests/platform/dialog/TemplateBuilder.h"

namespace dialogtest {

// The dialog procedure's view of things; one per test (a global, since a DLGPROC has no context).
struct ProcRecorder {
    std::vector<UINT> messages;
    std::vector<std::pair<WORD, WORD>> commands;  // (id, code) of WM_COMMAND
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    BOOL initAnswer = TRUE;
    bool endOnCommand = true;  // IDOK and IDCANCEL end the dialog with their id
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;  // answers first when it returns non-zero
};

ProcRecorder& Recorder();
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

ItemSpec Control(const char* className, DWORD id, const char* title, DWORD style, RECT rect = {0, 0, 40, 12});

std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// The dialog base units of a font (the system font for null).
SIZE BaseUnitsOf(HFONT font);

// What the screen shows of a top-level window (its frame included).
std::unique_ptr<marlevo::testkit::PixelCanvas> ScreenImageOf(HWND window);

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSpyControls();
        Recorder() = ProcRecorder{};
        TakeSpyLog();
    }
    void TearDown() override
    {
        for (HWND window : m_made) {
            if (IsWindow(window))
                DestroyWindow(window);
        }
    }
    HWND Make(const TemplateBuilder& builder, HWND owner = nullptr, LPARAM param = 0)
    {
        m_bytes.push_back(builder.Bytes());
        HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.back().data()),
                                                 owner, RecordingDialogProc, param);
        m_made.push_back(dialog);
        return dialog;
    }

    marlevo::testkit::HeadlessDesktop desktop{800, 640};
    std::vector<std::vector<BYTE>> m_bytes;
    std::vector<HWND> m_made;
};

}  // namespace dialogtest
