// What the destroy-from-inside fixture's window kinds share: how a kind is
// made for a case, the object that goes with its window, and the windows
// (hosts, frames) that hear the trip wire's window and fire the trip when it
// calls out to them from inside its handler.
#pragma once

#include <afx.h>

#include <functional>
#include <utility>
#include <vector>

namespace destroy_from_inside {

// What one case does at the trip point inside the handler.
enum class Action {
    Destroy,       // the window is destroyed (an auto-deleting object goes with it)
    RemoveItems,   // every row or item of a list or grid is removed
    OwnerDeletes,  // the owner deletes the object (which does not delete itself), its window alive
};

// True while a case runs whose owner deletes the object: the objects made to
// go with their window then stay for their owner.
bool OwnerDeletesObjects();

// Fires the trip when the message comes from the armed window (a command, a
// notification or a notice it sends, a capture or focus it takes).
void HearFromTrippedWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Fires the trip when the armed window's default handling of the armed
// message begins (for a class whose DefWindowProc bypasses the procedure
// under it, as an MDI child's does); true when the window is then gone.
bool TripAtDefault(HWND window, UINT message);

// A window whose object goes with it, as a dynamically made one does: what
// its handlers read after the trip is then freed memory. In the cases where
// the owner deletes the object it stays for the owner.
template <class T>
class FreedWithItsWindow : public T {
public:
    using T::T;

protected:
    void PostNcDestroy() override
    {
        T::PostNcDestroy();
        if (!OwnerDeletesObjects()) delete this;
    }
};

// A window that hears the trip wire's window (its host, its frame).
template <class Base>
class HearsTheTrip : public Base {
public:
    using Base::Base;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        HearFromTrippedWindow(message, wParam, lParam);
        return Base::WindowProc(message, wParam, lParam);
    }
};

// How an owner ends a control it made and owns: it deletes the object, its
// window still alive (the object's own destructor ends the window while its
// handlers are whole, so what they free goes).
template <class T>
std::function<void()> OwnersDelete(T* object)
{
    return [object] { delete object; };
}

// One window of a kind, made for a case.
struct Made {
    Made() = default;
    Made(CWnd* made, std::function<void()> remove = {}) : wnd(made), removeItems(std::move(remove)) {}

    CWnd* wnd = nullptr;
    // The window the destroy action ends: the popup around a bar whose
    // handlers are the kind's; null for the kind's own window.
    HWND destroyed = nullptr;
    std::function<void()> removeItems;   // empty for kinds without rows or items
    std::function<void()> select;        // moves the selection by the control's own call; empty without one
    std::function<void()> deleteObject;  // the owner's delete; empty where the object is not the owner's to delete
    // The object stays when its window goes (its owner deletes it later: a
    // frame's menu bar); deleted by cleanUp.
    bool outlivesItsWindow = false;
    std::function<void()> cleanUp;  // what was made around the window (a frame) goes; runs last
};

struct WindowKind {
    const char* name;
    std::function<Made(CWnd& host)> make;
};

const CRect kChildRect(10, 10, 250, 170);
const CRect kPopupRect(60, 60, 260, 200);
constexpr int kItems = 20;

// A bar in a popup that deletes itself with its window (a colour bar, a
// calculator, a ribbon menu's bar): its handlers are the kind's, the
// destroy ends the popup.
Made BarOfPopup(CWnd* bar, CWnd* popup);

// The kinds of each area's file.
std::vector<WindowKind> FrameWindowKinds();
std::vector<WindowKind> DialogWindowKinds();

}  // namespace destroy_from_inside
