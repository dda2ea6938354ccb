// What a grid tells the look while the look paints it. The grid implements
// this beside its window class; the look finds it on the window it is given
// and treats windows without it as plain grids in button colours.
#pragma once

#include "platform/afxwin/CWnd.h"

struct CKTGridColorSet;

class CKTGridLookQueries {
public:
    virtual ~CKTGridLookQueries() = default;

    // Either of the grid's two bar-colour flags: filled like a control bar.
    virtual BOOL IsBarMode() const { return FALSE; }
    // Group rows drawn as flat bands (the grid's flat-group mode).
    virtual BOOL IsFlatGroupMode() const { return FALSE; }
    // The grid's line-colour option.
    virtual BOOL HasLineColorOption() const { return FALSE; }
    // The grid's own header colour, -1 for none.
    virtual COLORREF GetHeaderColor() const { return COLORREF(-1); }
    // The background of alternate rows.
    virtual COLORREF GetAlternateBackColor() const { return COLORREF(-1); }
    // The caption row's own line colours (right edge, horizontal lines), -1 for none.
    virtual COLORREF GetCaptionRightLineColor() const { return COLORREF(-1); }
    virtual COLORREF GetCaptionLineColor() const { return COLORREF(-1); }

    // Derives the grid's colour set from a base colour (before the look
    // fills its own entries); the plain grid derives nothing.
    virtual void DeriveColorSet(CKTGridColorSet& /*colors*/, COLORREF /*base*/) const {}

    static CKTGridLookQueries* Of(CWnd* window) { return dynamic_cast<CKTGridLookQueries*>(window); }
};
