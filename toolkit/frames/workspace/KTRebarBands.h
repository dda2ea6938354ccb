// The band messages and band record of a rebar, as the common controls
// define them. This platform has no rebar control; the workspace stores
// and restores the bands of any window that answers these messages.
#pragma once

#include <windows.h>

inline constexpr UINT kRebarSetBandInfo = WM_USER + 6;
inline constexpr UINT kRebarGetBandCount = WM_USER + 12;
inline constexpr UINT kRebarGetBandInfo = WM_USER + 29;
inline constexpr UINT kRebarMoveBand = WM_USER + 39;

inline constexpr UINT kBandMaskStyle = 0x1;
inline constexpr UINT kBandMaskChild = 0x10;
inline constexpr UINT kBandMaskChildSize = 0x20;
inline constexpr UINT kBandMaskSize = 0x40;
inline constexpr UINT kBandMaskId = 0x100;
inline constexpr UINT kBandMaskIdealSize = 0x200;
inline constexpr UINT kBandMaskHeaderSize = 0x800;
inline constexpr UINT kBandStyleFixedSize = 0x2;
inline constexpr UINT kBandStyleHidden = 0x8;

struct KTRebarBandInfo {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
    RECT rcChevronLocation;
    UINT uChevronState;
};
static_assert(sizeof(KTRebarBandInfo) == 128, "the stored band record is 128 bytes");
