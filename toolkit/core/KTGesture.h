// Touch gestures of toolkit windows: the manager binds the system's gesture
// and panning-feedback calls by name, a configuration lists the gestures a
// window wants, and the base class decodes WM_GESTURE into one hook per
// gesture kind.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include <afx.h>

#include "platform/user/Gesture.h"

class CKTGestureConfig : public CObject {
public:
    static constexpr int kEntries = 5;
    static constexpr DWORD kAllPanBits = 30;

    CKTGestureConfig();
    // FALSE (nothing changed) for an id the configuration does not list.
    BOOL SetGestureFlags(DWORD id, DWORD want, DWORD block);
    void EnableZoom(BOOL on);
    void EnableRotate(BOOL on);
    void EnableTwoFingerTap(BOOL on);
    void EnablePressAndTap(BOOL on);
    // Flags with GC_PAN mean every pan bit; the bits absent are blocked.
    void EnablePan(BOOL on, DWORD flags);

    const GESTURECONFIG* GetEntries() const { return m_entries; }
    const GESTURECONFIG* Find(DWORD id) const;

private:
    GESTURECONFIG m_entries[kEntries];
};

class CKTGestureManager {
public:
    CKTGestureManager();
    virtual ~CKTGestureManager() = default;
    CKTGestureManager(const CKTGestureManager&) = delete;
    CKTGestureManager& operator=(const CKTGestureManager&) = delete;

    void BindGestureFunctions();
    void BindPanningFeedbackFunctions();
    // FALSE when the system cannot take a configuration.
    BOOL ApplyGestureConfig(HWND window, const CKTGestureConfig& config, BOOL legacy);
    BOOL GetGestureInfo(HGESTUREINFO info, PGESTUREINFO result);
    void CloseGestureInfoHandle(HGESTUREINFO info);
    void BeginPanningFeedback(HWND window);
    void EndPanningFeedback(HWND window, BOOL animateBack);
    void UpdatePanningFeedback(HWND window, LONG x, LONG y, BOOL inInertia);

    HMODULE hUser32 = nullptr;
    HMODULE hUxTheme = nullptr;
    FARPROC pfnGetGestureInfo = nullptr, pfnCloseGestureInfoHandle = nullptr, pfnSetGestureConfig = nullptr;
    FARPROC pfnGetGestureConfig = nullptr, pfnBeginPanningFeedback = nullptr, pfnEndPanningFeedback = nullptr;
    FARPROC pfnUpdatePanningFeedback = nullptr;
};

// The process's gesture manager, made on first use.
CKTGestureManager& KTGetGestureManager();
// A window marked so is left to the system's own gesture handling.
BOOL IsGestureLegacy(HWND window);

class CKTGestureBase {
public:
    CKTGestureBase() = default;
    virtual ~CKTGestureBase() = default;
    CKTGestureBase(const CKTGestureBase&) = delete;
    CKTGestureBase& operator=(const CKTGestureBase&) = delete;

    // TRUE: pass the message on to the default window procedure (which
    // closes the info handle). The handle is closed here only for a
    // gesture a hook handled, so it is never closed twice.
    BOOL ProcessGestureMessage(HWND window, WPARAM wParam, LPARAM lParam);

protected:
    virtual void OnGestureBegin() {}
    virtual void OnGestureEnd() {}
    virtual BOOL OnGestureZoom(POINT, double) { return FALSE; }
    virtual BOOL OnGesturePan(POINT, POINT, SIZE&) { return FALSE; }
    // Radians, positive counter-clockwise; relative to the previous message.
    virtual BOOL OnGestureRotate(POINT, double) { return FALSE; }
    virtual BOOL OnGestureTwoFingerTap(POINT) { return FALSE; }
    virtual BOOL OnGesturePressAndTap(POINT, LONG) { return FALSE; }

private:
    BOOL Dispatch(HWND window, const GESTUREINFO& info, POINT point);

    std::unique_ptr<GESTUREINFO> m_info;
    POINT m_previousPoint{-1, -1};
    ULONGLONG m_previousArgument = 0;
};
