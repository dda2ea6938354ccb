/*
 * Carries the shared half of the dialog tests: a recording dialog procedure, a maker of control
 * entries, and readers of a window's class, text, font units and screen image. RecordingDialogProc
 * writes into the single object that Recorder() returns. A test sets the handler and the answers
 * there before it makes a dialog, and reads the messages, commands and WM_INITDIALOG parameters
 * afterwards. DialogTest::SetUp resets that object, so settings do not leak into the next test.
 */
#include "tests/platform/dialog/DialogFixture.h"

#include "platform/gdi/DialogUnits.h"

namespace dialogtest {

ProcRecorder& Recorder()
{
    static ProcRecorder recorder;
    return recorder;
}

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProcRecorder& recorder = Recorder();
    recorder.messages.push_back(message);
    if (recorder.handler) {
        // A zero answer from the handler falls through to the standard handling, so a test can
        // watch a message and still have it recorded and answered as usual.
        if (INT_PTR answer = recorder.handler(dialog, message, wParam, lParam))
            return answer;
    }
    switch (message) {
    case WM_INITDIALOG:
        recorder.initFocus = wParam;
        recorder.initParam = lParam;
        return recorder.initAnswer;
    case WM_COMMAND:
        recorder.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (recorder.endOnCommand && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

ItemSpec Control(const char* className, DWORD id, const char* title, DWORD style, RECT rect)
{
    ItemSpec item;
    item.className = className;
    item.id = id;
    item.title = title;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.rect = rect;
    return item;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

SIZE BaseUnitsOf(HFONT font)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font ? font : GetStockObject(SYSTEM_FONT));
    const SIZE units = marlevo::gdi::DialogBaseUnits(screen);
    // The old font goes back before the release, so the caller's font is not left selected in the
    // screen DC.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return units;
}

std::unique_ptr<marlevo::testkit::PixelCanvas> ScreenImageOf(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    auto image = std::make_unique<marlevo::testkit::PixelCanvas>(frame.right - frame.left, frame.bottom - frame.top);
    HDC screen = GetDC(nullptr);
    BitBlt(image->dc(), 0, 0, frame.right - frame.left, frame.bottom - frame.top, screen, frame.left, frame.top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
    return image;
}

}  // namespace dialogtest
