// Registered window classes (process-wide, names compared ignoring ASCII case).
#include <strings.h>

#include "platform/controls/StandardControls.h"
#include "platform/user/MdiClient.h"
#include "platform/dialog/DialogClass.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Class atoms count up from here, so the first class registered gets 0xC000 and the second 0xC001.
// Both fit in 16 bits, which is the form IsAtom recognises.
constexpr ATOM kFirstClassAtom = 0xC000;

// The lock guards the list and the atom counter, not the fields inside a class. Classes are held
// by shared pointer, so one that was found under the lock stays usable after the lock is released.
struct ClassRegistry {
    std::mutex lock;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = kFirstClassAtom;
};

// Created on first use and never freed, so it is still there for code that runs while static
// objects are being destroyed at exit.
ClassRegistry& WindowClasses()
{
    static auto* registry = new ClassRegistry;
    return *registry;
}

// MAKEINTATOM puts a 16-bit number into the pointer itself, so any value up to 0xFFFF is an atom
// and must not be dereferenced. A null pointer also passes, as atom 0, so callers that treat null
// differently have to test for it first.
bool IsAtom(LPCSTR nameOrAtom)
{
    return uintptr_t(nameOrAtom) <= 0xFFFF;
}

// Expects the registry lock held.
std::vector<std::shared_ptr<WindowClass>>::iterator Locate(ClassRegistry& registry, LPCSTR nameOrAtom)
{
    for (auto it = registry.classes.begin(); it != registry.classes.end(); ++it) {
        const bool match = IsAtom(nameOrAtom) ? (*it)->atom == ATOM(uintptr_t(nameOrAtom))
                                              : ::strcasecmp((*it)->name.c_str(), nameOrAtom) == 0;
        if (match)
            return it;
    }
    return registry.classes.end();
}

// The search and the insertion share one lock, so two threads cannot both register the same name.
// Case is ignored: after "Panel", registering "PANEL" fails with 0.
ATOM Register(std::shared_ptr<WindowClass> windowClass)
{
    auto& registry = WindowClasses();
    std::lock_guard guard(registry.lock);
    if (Locate(registry, windowClass->name.c_str()) != registry.classes.end()) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    windowClass->atom = registry.nextAtom++;
    registry.classes.push_back(windowClass);
    return windowClass->atom;
}

bool ValidClassArguments(WNDPROC procedure, LPCSTR name, int classExtra, int windowExtra)
{
    // IsAtom has to come before the test for an empty string, because reading the first character
    // through an atom would touch an invalid address.
    if (!procedure || !name || IsAtom(name) || !*name || classExtra < 0 || windowExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom)
{
    if (!nameOrAtom)
        return nullptr;
    // The built-in classes are registered before the lock is taken. The mutex is not recursive, so
    // a registration that came through Register with the lock held would block forever.
    controls::RegisterStandardControls();
    RegisterMdiClientClass();
    dialog::RegisterDialogClass();
    auto& registry = WindowClasses();
    std::lock_guard guard(registry.lock);
    auto it = Locate(registry, nameOrAtom);
    // The returned pointer counts as a use of the class. While a caller keeps it, UnregisterClassA
    // refuses to remove the class.
    return it == registry.classes.end() ? nullptr : *it;
}

}  // namespace marlevo::user

using namespace marlevo::user;

ATOM RegisterClassA(const WNDCLASSA* source)
{
    if (!source || !ValidClassArguments(source->lpfnWndProc, source->lpszClassName, source->cbClsExtra,
                                        source->cbWndExtra))
        return 0;
    // The record is filled completely before Register puts it into the list. If the name is taken,
    // it is simply dropped.
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = source->lpszClassName;
    windowClass->style = source->style;
    windowClass->procedure = source->lpfnWndProc;
    windowClass->classExtra = source->cbClsExtra;
    windowClass->extraBytes.assign(size_t(source->cbClsExtra), 0);
    windowClass->windowExtra = source->cbWndExtra;
    windowClass->instance = source->hInstance;
    windowClass->icon = source->hIcon;
    windowClass->cursor = source->hCursor;
    windowClass->background = source->hbrBackground;
    // A menu given as a number in the pointer is not a string and cannot be copied, so it is
    // stored as an empty name.
    windowClass->menuName = source->lpszMenuName && !IsAtom(source->lpszMenuName) ? source->lpszMenuName : "";
    return Register(windowClass);
}

ATOM RegisterClassExA(const WNDCLASSEXA* source)
{
    if (!source || source->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The values are matched by position, so their order must follow the fields of WNDCLASSA.
    WNDCLASSA plain{source->style,   source->lpfnWndProc, source->cbClsExtra,    source->cbWndExtra,
                    source->hInstance, source->hIcon,     source->hCursor,       source->hbrBackground,
                    source->lpszMenuName, source->lpszClassName};
    const ATOM atom = RegisterClassA(&plain);
    if (atom) {
        // WNDCLASSA has no place for the small icon, so it is added afterwards to the class found
        // by its new atom.
        if (auto windowClass = FindClass(MAKEINTATOM(atom)))
            windowClass->smallIcon = source->hIconSm;
    }
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    auto& registry = WindowClasses();
    std::lock_guard guard(registry.lock);
    // Locate is used rather than FindClass, because the extra pointer FindClass returns would
    // itself raise the use count and make the test below fail. A null name is looked up as atom 0
    // and reported as an unknown class.
    auto it = Locate(registry, className);
    if (it == registry.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (it->use_count() > 1) {  // windows of the class still hold it
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    if (HDC shared = (*it)->sharedDc)
        DeleteKeptDc(shared);  // CS_CLASSDC: the class's DC goes with it
    registry.classes.erase(it);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA windowClass)
{
    auto found = FindClass(className);
    if (!found || !windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    windowClass->style = found->style;
    windowClass->lpfnWndProc = found->procedure;
    windowClass->cbClsExtra = found->classExtra;
    windowClass->cbWndExtra = found->windowExtra;
    windowClass->hInstance = found->instance;
    windowClass->hIcon = found->icon;
    windowClass->hCursor = found->cursor;
    windowClass->hbrBackground = found->background;
    windowClass->lpszMenuName = nullptr;
    // This hands back the caller's own pointer, not a copy: it lasts as long as the caller's
    // string, and an atom comes back as an atom.
    windowClass->lpszClassName = className;
    return TRUE;
}
