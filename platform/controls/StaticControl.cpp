/*
 * Runs the "Static" window class on a StaticState that is attached at WM_NCCREATE and deleted at
 * WM_NCDESTROY. The type bits of the window style are read anew for each message and decide
 * whether the control shows text, an image, a plain shape or what its parent draws. Images arrive
 * either by name, through LoadNamedImage and LoadImageResource, or as handles through OnSetImage.
 * Both ways end in SetImage, which records who owns the handle, resizes the window and asks for a
 * repaint. Painting starts in Draw, which hands text, images and owner-drawn items to their own
 * functions.
 */
#include "platform/controls/StaticControl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "platform/controls/ButtonMessages.h"
#include "platform/controls/ControlCommon.h"

namespace marlevo::controls {
namespace {

// One per window. The font is the caller's and is not deleted here; the image is deleted just when
// ownsImage is set.
struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;
    // Tells what kind of handle image holds, so the two must change together, as they do in
    // SetImage.
    UINT imageType = IMAGE_BITMAP;
    bool ownsImage = false;     // loaded from the creation text: the control deletes it
    HINSTANCE module = nullptr; // the creating module, where image names are looked up
};

DWORD StyleOf(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

// The kind is a number in the masked bits, not a set of flags, so it has to be compared with ==
// and never tested with &.
UINT KindOf(HWND window)
{
    return StyleOf(window) & SS_TYPEMASK;
}

StaticState* State(HWND window)
{
    return StateOf<StaticState>(window);
}

bool IsImageKind(UINT kind)
{
    return kind == SS_ICON || kind == SS_BITMAP || kind == SS_ENHMETAFILE;
}

// Anything that is neither an icon nor a metafile comes out as a bitmap, even a text kind, so
// OnSetImage checks IsImageKind first.
UINT ImageTypeOfKind(UINT kind)
{
    return kind == SS_ICON ? IMAGE_ICON : kind == SS_ENHMETAFILE ? IMAGE_ENHMETAFILE : IMAGE_BITMAP;
}

// Icons need DestroyIcon while bitmaps go through DeleteObject. The stale handle stays in
// state.image, so a caller must overwrite it, as SetImage does, or drop the state, as WM_NCDESTROY
// does.
void ReleaseOwnedImage(StaticState& state)
{
    if (state.ownsImage && state.image) {
        if (state.imageType == IMAGE_ICON)
            DestroyIcon(reinterpret_cast<HICON>(state.image));
        else
            DeleteObject(state.image);
    }
    state.ownsImage = false;
}

// Unless the style keeps the control's size, it takes the image's (the right edge stays with SS_RIGHTJUST).
void FitToImage(HWND window)
{
    const DWORD style = StyleOf(window);
    if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))
        return;
    // Reads the image from the state, so SetImage has to store the new one before calling here. A
    // size with a zero side leaves the window as it is.
    const SIZE size = ImageSize(State(window)->image, State(window)->imageType);
    if (!size.cx || !size.cy)
        return;
    RECT rect;
    GetWindowRect(window, &rect);
    // SetWindowPos takes a child's position in its parent's client coordinates, while
    // GetWindowRect gives screen coordinates.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    RECT client;
    GetClientRect(window, &client);
    // The difference between window and client size is the border, which is added so that the
    // client area matches the image. With a window 104 wide, a client area 100 wide and an image
    // of 32, the new width is 36.
    const int width = size.cx + (rect.right - rect.left - client.right);
    const int height = size.cy + (rect.bottom - rect.top - client.bottom);
    // With the right edge at 200 and a new width of 36, the left edge moves to 164.
    const int left = (style & SS_RIGHTJUST) ? rect.right - width : rect.left;
    SetWindowPos(window, nullptr, left, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Replaces image, type and ownership in one step and returns the handle that goes back to the
// caller, or null.
HANDLE SetImage(HWND window, UINT type, HANDLE image, bool owned)
{
    StaticState* state = State(window);
    // An image the control loaded itself is deleted here; the caller keeps those it set.
    const bool hadOwn = state->ownsImage;
    // Taken before the release. It is null when the control owned the old image, because that
    // handle is about to be deleted, and also when the old image was of another type.
    HANDLE previous = state->imageType == type && !hadOwn ? state->image : nullptr;
    ReleaseOwnedImage(*state);
    state->image = image;
    state->imageType = type;
    state->ownsImage = owned;
    FitToImage(window);
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

// Loads an icon or bitmap resource of the creating module, by name or ordinal (MAKEINTRESOURCE).
void LoadImageResource(HWND window, LPCSTR resource)
{
    // Only icon and bitmap kinds load anything here; other kinds return unchanged, so OnCreate can
    // call this for a text label too.
    const UINT kind = KindOf(window);
    StaticState* state = State(window);
    if (kind == SS_ICON) {
        // With a requested size of 0 by 0, LR_DEFAULTSIZE gives the system's icon size, and no
        // flag gives the size stored in the resource.
        const UINT flags = (StyleOf(window) & SS_REALSIZEIMAGE) ? 0 : LR_DEFAULTSIZE;
        // If loading fails, the present image and its ownership stay as they were.
        if (HANDLE icon = LoadImageA(state->module, resource, IMAGE_ICON, 0, 0, flags))
            SetImage(window, IMAGE_ICON, icon, true);
    } else if (kind == SS_BITMAP) {
        if (HANDLE bitmap = LoadImageA(state->module, resource, IMAGE_BITMAP, 0, 0, 0))
            SetImage(window, IMAGE_BITMAP, bitmap, true);
    }
}

// The text names an image resource: "#123" or "name".
void LoadNamedImage(HWND window, const char* name)
{
    if (!name || !*name)
        return;
    if (name[0] != '#') {
        LoadImageResource(window, name);
        return;
    }
    char* end = nullptr;
    const long ordinal = std::strtol(name + 1, &end, 10);
    // The digits must fill the rest of the text and fit in 16 bits: "#12" is accepted, while "#",
    // "#12a", "#0" and "#70000" load nothing.
    if (end != name + 1 && !*end && ordinal > 0 && ordinal <= 0xFFFF)
        LoadImageResource(window, MAKEINTRESOURCEA(ordinal));
}

// Turns the style into DrawText flags. The order matters, since the later steps take away word
// wrapping that the kind has switched on.
UINT TextFormat(HWND window)
{
    const DWORD style = StyleOf(window);
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigned rather than added, so this kind also loses tab expansion.
    case SS_SIMPLE: format = DT_SINGLELINE | DT_LEFT; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL)
        format |= DT_EDITCONTROL;
    // DT_VCENTER has an effect only together with DT_SINGLELINE, so wrapping has to go.
    if (style & SS_CENTERIMAGE)
        format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS; break;
    default: break;
    }
    if (style & SS_ELLIPSISMASK)
        format &= ~UINT(DT_WORDBREAK);  // an ellipsis cuts lines instead of wrapping them
    // Hides the underline of the access key but still removes the ampersand, unlike DT_NOPREFIX,
    // which prints it.
    if (CueHidden(window, UISF_HIDEACCEL))
        format |= DT_HIDEPREFIX;
    return format;
}

HBRUSH Background(HWND window, HDC dc)
{
    return AskParentBrush(window, dc, WM_CTLCOLORSTATIC, GetSysColorBrush(COLOR_BTNFACE));
}

void DrawText(HWND window, HDC dc, RECT client)
{
    // Asking for the brush sends the parent a message, and its handler may destroy this window, so
    // the window is checked before anything else is read from it.
    HBRUSH brush = Background(window, dc);
    if (!IsWindow(window))
        return;
    FillRect(dc, &client, brush);
    const int length = GetWindowTextLengthA(window);
    // GetWindowTextA also writes a terminator, hence the extra byte; the string is then cut to the
    // length really copied.
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(GetWindowTextA(window, text.data(), length + 1)));
    SetBkMode(dc, TRANSPARENT);
    // Set after the parent was asked, so that grey wins over a text colour the parent chose for a
    // disabled label.
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), int(text.size()), &client, TextFormat(window));
}

void DrawImage(HWND window, HDC dc, RECT client)
{
    HBRUSH brush = Background(window, dc);
    if (!IsWindow(window))
        return;
    FillRect(dc, &client, brush);
    // The state is fetched after the parent has answered, so a change made by its handler is seen.
    const StaticState& state = *State(window);
    if (!state.image)
        return;
    if (state.imageType == IMAGE_ENHMETAFILE) {
        PlayEnhMetaFile(dc, reinterpret_cast<HENHMETAFILE>(state.image), &client);
        return;
    }
    const DWORD style = StyleOf(window);
    SIZE size = ImageSize(state.image, state.imageType);
    int x = client.left, y = client.top;
    if (style & SS_REALSIZECONTROL) {
        // The image is stretched over the whole client area, and its own proportions are not kept.
        size = SIZE{client.right - client.left, client.bottom - client.top};
    } else if (style & SS_CENTERIMAGE) {
        // A 32 wide image in a 100 wide client area starts 34 in. A larger image gets a negative
        // offset and loses about the same on both sides.
        x += (client.right - client.left - size.cx) / 2;
        y += (client.bottom - client.top - size.cy) / 2;
    }
    const UINT disabled = IsWindowEnabled(window) ? DSS_NORMAL : DSS_DISABLED;
    if (state.imageType == IMAGE_ICON) {
        // DrawIconEx has no disabled look, so a disabled icon goes through DrawStateA. Bitmaps
        // below look the same in both states.
        if (disabled == DSS_NORMAL)
            DrawIconEx(dc, x, y, reinterpret_cast<HICON>(state.image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
        else
            DrawStateA(dc, nullptr, nullptr, LPARAM(state.image), 0, x, y, size.cx, size.cy, DST_ICON | disabled);
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, state.image);
    // The source size is the image's own. It differs from the target size just with
    // SS_REALSIZECONTROL; otherwise the copy is one to one.
    const SIZE real = ImageSize(state.image, state.imageType);
    StretchBlt(dc, x, y, size.cx, size.cy, source, 0, 0, real.cx, real.cy, SRCCOPY);
    // The image must leave the memory DC before that is deleted, as a bitmap can be selected into
    // one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

void DrawOwner(HWND window, HDC dc, RECT client)
{
    HWND parent = GetParent(window);
    if (!parent)
        return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = UINT(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    // SendMessageA returns after the parent has drawn, so the structure can live on the stack.
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
}

// Serves both WM_PAINT and WM_PRINTCLIENT, so it must draw to the DC it is given and not fetch one
// of its own.
void Draw(HWND window, HDC dc)
{
    StaticState* state = State(window);
    if (!state)
        return;
    SavedDc saved(dc);
    SelectObject(dc, ControlFont(window, state->font));
    RECT client;
    GetClientRect(window, &client);
    // BF_ADJUST shrinks the client rectangle, so whatever is drawn next stays inside the sunken
    // edge.
    if (StyleOf(window) & SS_SUNKEN)
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const UINT kind = KindOf(window);
    switch (kind) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_USERITEM: break;
    case SS_OWNERDRAW: DrawOwner(window, dc, client); break;
    case SS_ICON:
    case SS_BITMAP:
    case SS_ENHMETAFILE: DrawImage(window, dc, client); break;
    default: DrawText(window, dc, client); break;
    }
}

LRESULT OnSetImage(HWND window, WPARAM type, LPARAM image)
{
    const UINT kind = KindOf(window);
    // The message must name the image type that the style shows. A bitmap sent to an icon control
    // sets the error code and leaves the present icon in place.
    if (!IsImageKind(kind) || type != ImageTypeOfKind(kind)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Passed as not owned, so the handle stays the caller's to delete.
    return LRESULT(SetImage(window, UINT(type), reinterpret_cast<HANDLE>(image), false));
}

LRESULT OnGetImage(HWND window, WPARAM type)
{
    const StaticState* state = State(window);
    return state->imageType == type ? LRESULT(state->image) : 0;
}

void OnCreate(HWND window, const CREATESTRUCTA* create)
{
    StaticState* state = State(window);
    // Must be stored before the loads below, which look the resource up in this module.
    state->module = create->hInstance;
    // Dialog templates name the image by ordinal, CreateWindow callers also by text.
    if (IS_INTRESOURCE(create->lpszName)) {
        // An ordinal such as 101 is carried as the pointer value itself and must not be read as
        // text; zero means there is no name.
        if (create->lpszName)
            LoadImageResource(window, create->lpszName);
    } else {
        LoadNamedImage(window, create->lpszName);
    }
}

bool Notifies(HWND window)
{
    return (StyleOf(window) & SS_NOTIFY) != 0;
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticState* state = State(window);
    // Some messages reach a window before WM_NCCREATE or after WM_NCDESTROY, when there is no
    // state to work on.
    if (!state && message != WM_NCCREATE)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: AttachState(window, new StaticState()); return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
        ReleaseOwnedImage(*state);
        // The pointer is detached before the delete, so a message during the remaining teardown
        // finds no state instead of a dead one.
        AttachState(window, nullptr);
        delete state;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CREATE: OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_PAINT: PaintMessage(window, wParam, Draw); return 0;
    case WM_PRINTCLIENT: Draw(window, reinterpret_cast<HDC>(wParam)); return 0;
    // Reports the background as done, since the drawing code fills it itself; erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return Notifies(window) ? DefWindowProcA(window, message, wParam, lParam) : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return LRESULT(state->font);
    case WM_SETTEXT: {
        // The default handler stores the text first. For an image kind the same text then names a
        // new image, and a name that cannot be loaded keeps the old one.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (IsImageKind(KindOf(window)))
            LoadNamedImage(window, reinterpret_cast<const char*>(lParam));
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        if (Notifies(window))
            NotifyParent(window, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_UPDATEUISTATE: return UpdateUiState(window, wParam, lParam);
    case WM_DPICHANGED_AFTERPARENT: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
        // Hit testing steers the mouse past a control without SS_NOTIFY, but a click message can
        // still be sent to it directly, so the style is checked again.
        if (Notifies(window))
            NotifyParent(window, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Notifies(window))
            NotifyParent(window, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE: return OnSetImage(window, wParam, lParam);
    case STM_GETIMAGE: return OnGetImage(window, wParam);
    // This older message carries the icon in wParam, so it is moved to where OnSetImage expects
    // the handle.
    case STM_SETICON: return OnSetImage(window, IMAGE_ICON, LPARAM(wParam));
    case STM_GETICON: return OnGetImage(window, IMAGE_ICON);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterStaticClass()
{
    // Repaints the whole control when its size changes, since centred and wrapped content moves
    // with it.
    RegisterControlClass("Static", StaticProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
