/*
 * Decides from a window's style bits whether the desktop's window manager should handle it, and
 * writes the X properties that describe it there. The presenter classifies a window when it
 * creates the X window, and for a managed one then sets the hints, title and icons before mapping
 * it; title and opacity are written again later when they change. Nothing is kept here between
 * calls: the results live in the caller's FrameKind and HintAtoms and in properties on the server.
 * The atoms start as None, so Intern has to run on the connection before any of the setters.
 */
#include "platform/x11/WindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include <windows.h>

#include <vector>

#include "platform/x11/CursorShapes.h"

namespace marlevo::x11 {
namespace {

// The layout of the _MOTIF_WM_HINTS property (five CARD32 items).
constexpr long kMotifDecorationsFlag = 1L << 1;
constexpr int kMotifItems = 5;

// Divides each colour channel by alpha, rounding to nearest through the added a / 2. With alpha
// 128 a stored 64 becomes (64 * 255 + 64) / 128 = 128.
uint32_t Unpremultiply(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    // Alpha 0 would divide by zero, and at 255 both forms are equal.
    if (a == 0 || a == 255)
        return argb;
    // The clamp comes before the shift: a channel larger than its alpha would otherwise exceed 255
    // and spill into the neighbouring channel.
    auto channel = [&](int shift) { return std::min(255u, (((argb >> shift) & 0xFFu) * 255u + a / 2) / a) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

FrameKind ClassifyFrame(DWORD style, DWORD exStyle, bool owned)
{
    FrameKind kind;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a popup
    // with only a thin border does not count as captioned.
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    const bool toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const bool frameControls = (style & (WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    // Overlapped windows always have a frame; popups only when they carry a
    // caption or the controls of one (frames that draw their own caption).
    kind.managed = !(style & WS_POPUP) || caption || (frameControls && !toolWindow);
    // Utility is settled first and excludes dialog, so an owned tool window with a caption is a
    // utility window. Both stay false for unmanaged windows.
    kind.utility = kind.managed && toolWindow;
    kind.dialog = kind.managed && owned && !kind.utility;
    kind.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    kind.takesFocus = !(exStyle & WS_EX_NOACTIVATE);
    kind.resizable = (style & WS_THICKFRAME) != 0;
    return kind;
}

void HintAtoms::Intern(Display* display)
{
    // The names pair with the targets below by position alone: a new atom goes into both arrays at
    // the same index.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_PID",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_UTILITY",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_WINDOW_OPACITY",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_SUPPORTING_WM_CHECK",
                           "WM_STATE",
                           "_NET_WM_ICON"};
    Atom* targets[] = {&protocols, &deleteWindow, &motifHints,   &netName, &utf8,    &pid,
                       &type,      &typeNormal,   &typeDialog,   &typeUtility, &state, &stateAbove,
                       &opacity,   &activeWindow, &supportingCheck, &wmState, &icon};
    Atom values[std::size(names)];
    // One request fetches all the atoms, and False makes the server create those that do not exist
    // yet.
    XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, values);
    for (size_t i = 0; i < std::size(names); ++i)
        *targets[i] = values[i];
}

void SetManagedHints(Display* display, Window window, const HintAtoms& atoms, const FrameKind& kind, const RECT& rect,
                     Window transientFor)
{
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, hence the type
    // here and in the other properties. The flag marks the decorations item, the third, as valid,
    // and its 0 asks for none.
    const long motif[kMotifItems] = {kMotifDecorationsFlag, 0, 0, 0, 0};
    XChangeProperty(display, window, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), kMotifItems);
    Atom protocols[] = {atoms.deleteWindow};
    XSetWMProtocols(display, window, protocols, 1);

    XSizeHints* size = XAllocSizeHints();
    if (size) {
        // X refuses a window of zero width or height, so an empty rect counts as 1 by 1.
        const int width = std::max(1, int(rect.right - rect.left)), height = std::max(1, int(rect.bottom - rect.top));
        size->flags = USPosition | USSize | PPosition | PSize | PWinGravity;
        size->x = rect.left;
        size->y = rect.top;
        size->width = width;
        size->height = height;
        // Static gravity makes the position that of the window's own contents, so a frame put
        // around it does not shift them.
        size->win_gravity = StaticGravity;
        if (!kind.resizable) {  // the layer's frame has no sizing border: neither may the desktop
            size->flags |= PMinSize | PMaxSize;
            size->min_width = size->max_width = width;
            size->min_height = size->max_height = height;
        }
        XSetWMNormalHints(display, window, size);
        XFree(size);
    }
    XWMHints* hints = XAllocWMHints();
    if (hints) {
        hints->flags = InputHint | StateHint;
        hints->input = kind.takesFocus ? True : False;
        hints->initial_state = NormalState;
        XSetWMHints(display, window, hints);
        XFree(hints);
    }
    XClassHint* classHint = XAllocClassHint();
    if (classHint) {
        classHint->res_name = program_invocation_short_name;
        classHint->res_class = const_cast<char*>("Marlevo");
        XSetClassHint(display, window, classHint);
        XFree(classHint);
    }
    const long pid = long(getpid());
    XChangeProperty(display, window, atoms.pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom type = kind.utility ? atoms.typeUtility : kind.dialog ? atoms.typeDialog : atoms.typeNormal;
    XChangeProperty(display, window, atoms.type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    if (kind.topmost)
        XChangeProperty(display, window, atoms.state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&atoms.stateAbove), 1);
    if (transientFor != None)
        XSetTransientForHint(display, window, transientFor);
}

void SetTitle(Display* display, Window window, const HintAtoms& atoms, const std::string& utf8)
{
    // The length is passed in bytes, without a terminator; an empty title writes an empty
    // property.
    XChangeProperty(display, window, atoms.netName, atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    // WM_NAME for older window managers: the same bytes, typed as UTF-8.
    XChangeProperty(display, window, XA_WM_NAME, atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
}

void SetIcons(Display* display, Window window, const HintAtoms& atoms, HWND hwnd)
{
    // CARDINAL items: width, height, then the premultiplied ARGB rows, per icon.
    std::vector<long> items;
    // Remembers the icon last added, so a class using one handle for both sizes lists it once. An
    // icon that cannot be read is skipped without being remembered.
    HICON done = nullptr;
    for (int index : {GCLP_HICON, GCLP_HICONSM}) {
        HICON icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, index));
        CursorPicture picture;
        if (!icon || icon == done || !ReadCursorPicture(icon, picture))
            continue;
        done = icon;
        items.push_back(picture.width);
        items.push_back(picture.height);
        for (uint32_t pixel : picture.argb)  // the property holds straight alpha
            items.push_back(long(Unpremultiply(pixel)));
    }
    // Without a usable icon the property is removed, so an earlier one does not linger.
    if (items.empty())
        XDeleteProperty(display, window, atoms.icon);
    else
        XChangeProperty(display, window, atoms.icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

void SetOpacity(Display* display, Window window, const HintAtoms& atoms, BYTE alpha)
{
    if (alpha == 255) {
        XDeleteProperty(display, window, atoms.opacity);
        return;
    }
    // The multiplication repeats the byte four times: 128 (0x80) gives 0x80808080. It is done
    // unsigned, where even 255 fits exactly.
    const long value = long(uint32_t(alpha) * 0x01010101u);  // 0..255 scaled to 0..0xFFFFFFFF
    XChangeProperty(display, window, atoms.opacity, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace marlevo::x11
