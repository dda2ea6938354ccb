// The dialog manager: a dialog with 200 controls made from a template, and
// Tab through all 200 of them with IsDialogMessage.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/dialog/TemplateWriter.h"

namespace {

// Builds one dialog template in memory and uses it for two measurements: making and destroying the
// whole dialog, and walking the focus around it. The controls use a window class registered here,
// which keeps their own work small so that the dialog manager dominates.
constexpr int kControls = 200;
constexpr int kFirstId = 1000;

// A bare control that takes the focus and no keys.
LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer does not ask for Tab, so IsDialogMessage keeps that key for moving the focus.
    if (message == WM_GETDLGCODE)
        return DLGC_HASSETSEL;
    return DefWindowProcA(window, message, wParam, lParam);
}

LPCSTR FieldClass()
{
    // The static runs the registration once; registering the same name again would fail.
    static const bool registered = [] {
        WNDCLASSA field{};
        field.lpfnWndProc = FieldProc;
        field.lpszClassName = "BenchField";
        return RegisterClassA(&field) != 0;
    }();
    return registered ? "BenchField" : nullptr;
}

std::vector<BYTE> WideTemplate()
{
    marlevo::dialog::TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, RECT{0, 0, 400, 300}, "Bench", 8, "DejaVu Sans");
    for (int i = 0; i < kControls; ++i) {
        // Ten controls to a row: number 57 lands in column 7 of row 5, at (280, 70), with ID 1057.
        const int x = (i % 10) * 40;
        const int y = (i / 10) * 14;
        writer.AddItem(FieldClass(), "field " + std::to_string(i), DWORD(kFirstId + i),
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{x, y, x + 36, y + 12});
    }
    return writer.Bytes();
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG lets the dialog manager focus the first tab stop, where the Tab
    // rounds start.
    return message == WM_INITDIALOG;
}

void BM_CreateDialogWith200Controls(benchmark::State& state)
{
    const std::vector<BYTE> bytes = WideTemplate();
    for (auto _ : state) {
        HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr,
                                                 QuietProc, 0);
        if (!dialog) {
            state.SkipWithError("the dialog was not made");
            break;
        }
        DestroyWindow(dialog);
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_CreateDialogWith200Controls)->Unit(benchmark::kMillisecond);

void BM_TabThrough200Controls(benchmark::State& state)
{
    const std::vector<BYTE> bytes = WideTemplate();
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr, QuietProc, 0);
    if (!dialog) {
        state.SkipWithError("the dialog was not made");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kControls; ++i) {
            // The focus moves with every Tab, so the target window is fetched anew each time.
            MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
            IsDialogMessageA(dialog, &msg);
        }
    }
    // Each iteration is one full round of 200 steps, so whatever the iteration count, the focus
    // must end where it began; a skipped control would show here.
    if (GetDlgCtrlID(GetFocus()) != kFirstId)
        state.SkipWithError("a round of Tab did not come back to the first control");
    state.SetItemsProcessed(state.iterations() * kControls);
    DestroyWindow(dialog);
}
BENCHMARK(BM_TabThrough200Controls)->Unit(benchmark::kMillisecond);

}  // namespace
