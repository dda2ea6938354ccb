#include "toolkit/toolbars/KTMenuSound.h"

#include <atomic>
#include <mutex>

#include "platform/base/Sound.h"

namespace {

constexpr DWORD kPollMs = 5;
constexpr DWORD kSoundFlags = SND_ALIAS | SND_NODEFAULT | SND_NOWAIT;

std::atomic<int> g_request{kMenuSoundNeverStarted};
std::atomic<BOOL> g_enabled{TRUE};
// Guards the start and the end of the thread, and the handle.
std::mutex g_threadLock;
HANDLE g_thread = nullptr;

unsigned __stdcall MenuSoundThread(void*)
{
    for (;;) {
        const int request = g_request.load();
        if (request == kMenuSoundStop) break;
        if (request == kMenuSoundCommand || request == kMenuSoundPopup) {
            PlaySound(request == kMenuSoundCommand ? "MenuCommand" : "MenuPopup", nullptr, kSoundFlags);
            // Back to idle only when nothing newer (a stop above all) arrived.
            int played = request;
            g_request.compare_exchange_strong(played, kMenuSoundIdle);
        }
        Sleep(kPollMs);
    }
    PlaySound(nullptr, nullptr, SND_PURGE);
    return 0;
}

// Starts the player for its first request; the request is dropped when the
// thread cannot start (the next one tries again).
void StartPlayer(int request)
{
    std::lock_guard<std::mutex> lock(g_threadLock);
    if (g_request.load() != kMenuSoundNeverStarted) {
        PlayMenuSound(request);
        return;
    }
    g_request.store(kMenuSoundIdle);
    const uintptr_t thread = _beginthreadex(nullptr, 0, &MenuSoundThread, nullptr, 0, nullptr);
    if (thread == 0) {
        g_request.store(kMenuSoundNeverStarted);
        return;
    }
    g_thread = reinterpret_cast<HANDLE>(thread);
    SetThreadPriority(g_thread, THREAD_PRIORITY_BELOW_NORMAL);
    g_request.store(request);
}

}  // namespace

void PlayMenuSound(int request)
{
    if (!g_enabled.load()) return;
    int state = g_request.load();
    for (;;) {
        if (state == kMenuSoundStop) return;  // stopped for good
        if (state == kMenuSoundNeverStarted) break;
        if (g_request.compare_exchange_weak(state, request)) return;
    }
    if (request != kMenuSoundStop) StartPlayer(request);
}

void EnableMenuSounds(BOOL enable)
{
    g_enabled.store(enable);
}

BOOL MenuSoundsEnabled()
{
    return g_enabled.load();
}

int MenuSoundState()
{
    return g_request.load();
}

void StopMenuSoundPlayer()
{
    std::lock_guard<std::mutex> lock(g_threadLock);
    g_request.store(kMenuSoundStop);
    if (g_thread != nullptr) {
        WaitForSingleObject(g_thread, INFINITE);
        CloseHandle(g_thread);
        g_thread = nullptr;
    }
    g_request.store(kMenuSoundNeverStarted);
}
