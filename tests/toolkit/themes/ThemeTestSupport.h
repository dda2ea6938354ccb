// Shared set-up of the look tests: the reference system with distinct,
// non-default system colours, a fresh global data, and a CDC over a test DC.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

namespace themetest {

// Restores the reference system, then gives every system colour a value of
// its own (so a test can tell which one was used) and rebuilds the global data.
void UseDistinctColors();
// The reference system and a fresh global data.
void RestoreSystem();
// Screen DPI and colour depth of the (only) monitor.
void UseScreen(int dpi, int bitsPerPixel = 32);
void UseHighContrast();
// High contrast with a black window.
void UseBlackHighContrast();

// The reference system with the window, face, shadow and highlight colours given.
void UseLookColors(COLORREF window, COLORREF face, COLORREF shadow, COLORREF hilite);

// Colours as a look gives them (COLORREF) of a canvas pixel, a brush and a pen.
COLORREF ColorAt(const marlevo::testkit::PixelCanvas& canvas, int x, int y);
COLORREF BrushColorOf(const CBrush& brush);
COLORREF PenColorOf(const CPen& pen);

// A CDC attached to a DC it does not own.
class DcOf {
public:
    explicit DcOf(HDC dc) { m_dc.Attach(dc); }
    ~DcOf() { m_dc.Detach(); }
    DcOf(const DcOf&) = delete;
    DcOf& operator=(const DcOf&) = delete;
    CDC* operator->() { return &m_dc; }
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
};

// A window that counts the messages it receives.
class CountingWnd : public CWnd {
public:
    int Count(UINT message) const;
    std::vector<UINT> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The texts a recording DC was given, in order.
std::vector<std::string> RecordedTexts(const marlevo::testkit::RecordingCanvas& canvas);

// Tests that start from distinct system colours and leave the reference system.
class DistinctColorsTest : public ::testing::Test {
protected:
    void SetUp() override { UseDistinctColors(); }
    void TearDown() override { RestoreSystem(); }
};

// Tests in the modern colours (white window, light grey face, blue highlight)
// that leave the reference system.
class ModernColorsTest : public ::testing::Test {
protected:
    void SetUp() override { UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215)); }
    void TearDown() override { RestoreSystem(); }
};

// A window that the looks take for one of the toolkit's window classes by its run-time class name.
class WindowOfKind : public CWnd {
public:
    explicit WindowOfKind(const char* className)
        : m_kind{className, static_cast<int>(sizeof(CWnd)), 0xFFFF, nullptr, RUNTIME_CLASS(CWnd)}
    {
    }
    CRuntimeClass* GetRuntimeClass() const override { return &m_kind; }

private:
    mutable CRuntimeClass m_kind;
};

}  // namespace themetest
