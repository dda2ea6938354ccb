#include <gtest/gtest.h>

#include "tests/platform/dialog/DialogFixture.h"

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
