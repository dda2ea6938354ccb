// The "Edit" control with 100,000 lines: setting the text, taking the caret
// to the end (scrolling there) and painting the last page; one character
// typed at the end of that text; and the same set, caret and paint for one
// single-line text of 16 MB.
#include <benchmark/benchmark.h>

#include <string>

#include <windows.h>

#include "platform/controls/EditMessages.h"

namespace {

// Times an edit control through window messages under Google Benchmark. Text and windows are made
// before each timed loop, so only the messages and the repaint are measured. The two multi-line
// cases share one text builder and one window holder, while the single-line case creates its own
// windows because it needs other styles.
constexpr int kLines = 100000;

std::string HundredThousandLines()
{
    std::string text;
    text.reserve(size_t(kLines) * 32);
    for (int line = 0; line < kLines; ++line)
        text += "Line " + std::to_string(line) + " of the stream log\r\n";
    return text;
}

struct EditWindow {
    EditWindow()
    {
        parent = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
        edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                                  ES_AUTOHSCROLL,
                               0, 0, 400, 300, parent, nullptr, nullptr, nullptr);
        // A limit of 0 asks for the largest size the control allows. Under the default limit, a
        // text this long would leave no room for typed characters.
        SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    }
    // Destroying the parent destroys the edit control with it.
    ~EditWindow() { DestroyWindow(parent); }
    HWND parent;
    HWND edit;
};

void SetCaretToEndAndPaint(benchmark::State& state)
{
    const std::string text = HundredThousandLines();
    EditWindow window;
    for (auto _ : state) {
        SetWindowTextA(window.edit, text.c_str());
        // Equal start and end give a caret without a selection. Setting the text puts the caret
        // back at the start, so this is repeated in each iteration.
        SendMessageA(window.edit, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
        SendMessageA(window.edit, EM_SCROLLCARET, 0, 0);
        // RDW_UPDATENOW paints before the call returns; a mere invalidation would leave the
        // painting outside the measurement, as no message loop runs here.
        RedrawWindow(window.edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    benchmark::DoNotOptimize(SendMessageA(window.edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(SetCaretToEndAndPaint)->Unit(benchmark::kMillisecond);

void TypeAtTheEnd(benchmark::State& state)
{
    const std::string text = HundredThousandLines();
    EditWindow window;
    SetWindowTextA(window.edit, text.c_str());
    SendMessageA(window.edit, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
    for (auto _ : state) {
        // Each iteration lengthens the last line by one character, and the caret moves along with
        // it, so it needs no new selection.
        SendMessageA(window.edit, WM_CHAR, 'x', 1);
        RedrawWindow(window.edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}
BENCHMARK(TypeAtTheEnd)->Unit(benchmark::kMillisecond);

void SixteenMegabyteLine(benchmark::State& state)
{
    std::string text;
    // Whole 38-byte pieces are added, so the text ends slightly above 16 MB: 441,506 pieces make
    // 16,777,228 bytes.
    while (text.size() < (16u << 20))
        text += "0123456789 abcdefghijklmnopqrstuvwxyz ";
    HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 40, nullptr, nullptr, nullptr,
                                  nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 400, 24, parent, nullptr,
                                nullptr, nullptr);
    for (auto _ : state) {
        SetWindowTextA(edit, text.c_str());
        SendMessageA(edit, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
        SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    DestroyWindow(parent);
}
BENCHMARK(SixteenMegabyteLine)->Unit(benchmark::kMillisecond);

}  // namespace
