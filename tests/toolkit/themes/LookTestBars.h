// Real bars for the look tests, with the flags and answers the looks read
// set by the test: the glass and dialog-control flags of any control bar, a
// control bar that takes another class's run-time name (for bar classes that
// come later: status bar, caption bar, Outlook pane), and a popup menu bar
// with a chosen gutter width and its gutter and fill flags.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace themetest {

template <class Bar>
class FlaggedBar : public Bar {
public:
    FlaggedBar(BOOL onGlass, BOOL dialogControl)
    {
        this->m_bOnGlass = onGlass;
        this->m_bIsDlgControl = dialogControl;
    }
};

// A control bar the looks take for the named class; as a caption bar it
// answers the modes and colour set here.
class NamedControlBar : public CKTControlBar, public CKTCaptionBarLookQueries {
public:
    explicit NamedControlBar(const char* className, BOOL onGlass = FALSE)
        : m_kind{className, static_cast<int>(sizeof(CKTControlBar)), 0xFFFF, nullptr, RUNTIME_CLASS(CKTControlBar)}
    {
        m_bOnGlass = onGlass;
    }
    CRuntimeClass* GetRuntimeClass() const override { return &m_kind; }
    BOOL IsFlatMode() const override { return flat; }
    BOOL IsMessageBarMode() const override { return messageBar; }
    COLORREF GetBackgroundColor() const override { return background; }

    BOOL flat = FALSE, messageBar = FALSE;
    COLORREF background = static_cast<COLORREF>(-1);

private:
    mutable CRuntimeClass m_kind;
};

// A popup menu bar whose image column is the given width (its extra border
// makes up the difference to the image and margins), with its own
// full-height-gutter flag and window-colour option set as asked.
class GutterMenuBar : public CKTPopupMenuBar {
public:
    // The gutter width reads the margins of the current look: make one before
    // any scripted style library is installed, or the look keeps its calls.
    explicit GutterMenuBar(int gutterWidth, BOOL imageColumn = TRUE, BOOL fullHeight = FALSE, BOOL windowColor = FALSE)
    {
        m_bNoGutter = !imageColumn;
        m_bFullHeightGutter = fullHeight;
        m_bWindowColorFill = windowColor;
        m_nExtraBorder = 0;
        if (imageColumn) m_nExtraBorder = gutterWidth - GutterWidth();
    }
};

}  // namespace themetest
