// The skinned look's GLOBALS and MAINWND sections: the global colours every
// toolkit control uses, the highlight gradients and dialog colours, the
// tooltip parameters, and the frame's caption, caption buttons and borders.
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// A solid brush made again in the colour (the old one deleted first).
void RemakeBrush(CBrush& brush, COLORREF color)
{
    // A wrapper that still holds a handle has to be emptied before a new brush goes in, or the old
    // GDI brush would leak each time a style is loaded.
    if (brush.GetSafeHandle() != nullptr) brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

// Added to the icon resource names for the small caption, so index 1 looks for SYS_BTN_CLOSE_S
// where index 0 looks for SYS_BTN_CLOSE.
constexpr LPCSTR kSmallSuffix = "_S";

}  // namespace

// ---- GLOBALS ----

BOOL CKTVisualManager2007::ReadGlobalsSection(const CString& text)
{
    // An empty section is refused before anything is touched, so the colours and brushes of the
    // previous state stay in force.
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    KTGLOBAL_DATA& global = globalData;
    tags.ReadColor("BarText", global.clrBarText);
    // The brush is remade only together with its colour, which keeps the two in step. The menu
    // shadow follows the bar face here and can still be replaced by MenuShadowColor further down.
    if (tags.ReadColor("BarFace", global.clrBarFace)) {
        RemakeBrush(global.brBarFace, global.clrBarFace);
        m_clrMenuShadow = global.clrBarFace;
    }
    // The active caption colour also becomes the inactive one. It has to be read before
    // InactiveCaption, which would otherwise be overwritten by this default.
    if (tags.ReadColor("ActiveCaption", global.clrActiveCaption)) {
        global.clrInactiveCaption = global.clrActiveCaption;
        RemakeBrush(global.brActiveCaption, global.clrActiveCaption);
    }
    if (tags.ReadColor("CaptionText", global.clrCaptionText)) global.clrInactiveCaptionText = global.clrCaptionText;
    tags.ReadColor("InactiveCaption", global.clrInactiveCaption);
    // Remade without a condition, because the inactive colour may have come from either
    // ActiveCaption or InactiveCaption.
    RemakeBrush(global.brInactiveCaption, global.clrInactiveCaption);
    tags.ReadColor("InactiveCaptionText", global.clrInactiveCaptionText);
    tags.ReadColor("BarShadow", global.clrBarShadow);
    tags.ReadColor("BarDkShadow", global.clrBarDkShadow);
    tags.ReadColor("BarLight", global.clrBarLight);
    tags.ReadColor("BarHilite", global.clrBarHilite);
    // Every description names the floating toolbars' border; without it the
    // border takes the bar shadow.
    m_clrFloatingFrame = global.clrBarShadow;
    tags.ReadColor("FloatToolBarBorder", m_clrFloatingFrame);
    RemakeBrush(m_brFloatingFrame, m_clrFloatingFrame);

    // The three highlight states form a chain of defaults, each set before its own tags are read.
    // With only HighlightGradientDark = D and HighlightGradientLight = L given, the pressed pair
    // is reversed (dark L, light D), and the checked pair reverses that again and ends at dark D,
    // light L. Moving a read above its default would lose the style's value.
    tags.ReadColor("HighlightGradientDark", m_clrHighlightGradientDark);
    tags.ReadColor("HighlightGradientLight", m_clrHighlightGradientLight);
    m_clrHighlightDnGradientDark = m_clrHighlightGradientLight;
    m_clrHighlightDnGradientLight = m_clrHighlightGradientDark;
    tags.ReadColor("HighlightDnGradientDark", m_clrHighlightDnGradientDark);
    tags.ReadColor("HighlightDnGradientLight", m_clrHighlightDnGradientLight);
    m_clrHighlightCheckedGradientDark = m_clrHighlightDnGradientLight;
    m_clrHighlightCheckedGradientLight = m_clrHighlightDnGradientDark;
    tags.ReadColor("HighlightCheckedGradientDark", m_clrHighlightCheckedGradientDark);
    tags.ReadColor("HighlightCheckedGradientLight", m_clrHighlightCheckedGradientLight);
    tags.ReadColor("PressedButtonBorder", m_clrPressedBorder);

    COLORREF highlight = 0, highlightText = 0;
    // Highlight and its text colour are taken as a pair: if either is missing, both globals and
    // the brush keep their values, so a new background never meets an old text colour. The locals
    // hold the first value until the second is known.
    if (tags.ReadColor("Highlight", highlight) && tags.ReadColor("HighlightText", highlightText)) {
        global.clrHilite = highlight;
        RemakeBrush(global.brHilite, highlight);
        global.clrTextHilite = highlightText;
    }
    tags.ReadColor("MenuShadowColor", m_clrMenuShadow);
    // The dialog background starts from the bar light and the button area from the bar shadow, so
    // both must come after the reads of BarLight and BarShadow.
    m_clrDlgBackColor = global.clrBarLight;
    tags.ReadColor("DlgBackColor", m_clrDlgBackColor);
    RemakeBrush(m_brDlgBackground, m_clrDlgBackColor);
    m_clrDlgButtonsAreaColor = global.clrBarShadow;
    tags.ReadColor("DlgButtonsAreaColor", m_clrDlgButtonsAreaColor);
    RemakeBrush(m_brDlgButtonsArea, m_clrDlgButtonsAreaColor);
    tags.ReadColor("ProgressNormal", m_clrProgressNormal);

    CKTToolTipParams tooltip;
    m_bToolTipParams = tags.ReadTooltipParams("TOOLTIP", tooltip);
    // Without a TOOLTIP element the parameters go back to a default-constructed set, so nothing
    // from a style loaded earlier is left behind.
    m_ToolTipParams = m_bToolTipParams ? tooltip : CKTToolTipParams();
    RemakeBrush(m_brListBackground, global.clrBarLight);
    return TRUE;
}

// ---- MAINWND ----

BOOL CKTVisualManager2007::ReadMainWndSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    // The caption holds a BORDER of its own: it is taken out with the
    // caption before the frame's BORDER is read.
    CString caption;
    if (tags.ExcludeTag("CAPTION", caption)) ReadCaption(caption);
    tags.ReadControlRenderer("BORDER", m_ctrlMainBorder, MakeStyleResourceName("MAINBRD"));
    tags.ReadControlRenderer("BORDER_MDICHILD", m_ctrlMDIChildBorder, MakeStyleResourceName("MDICHILDBRD"));
    tags.ReadControlRenderer("BORDER_DIALOG", m_ctrlDialogBorder, MakeStyleResourceName("DIALOGBRD"));
    // Colour and brush change together; a style that doesn't name the client area leaves both as
    // they were.
    if (tags.ReadColor("MainClientArea", m_clrMainClientArea)) RemakeBrush(m_brMainClientArea, m_clrMainClientArea);
    return TRUE;
}

// Makes the caption font from the system's non-client metrics at the DPI of the main window, or
// with a null window while there is no main window. The look owns the font through m_pCaptionFont.
void CKTVisualManager2007::ReadCaptionFont()
{
    CWnd* main = AfxGetMainWnd();
    const HWND window = main != nullptr ? main->GetSafeHwnd() : nullptr;
    DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForHwnd(window);
    NONCLIENTMETRICS metrics{};
    // Windows tells the versions of this structure apart by cbSize, so it is filled in before the
    // call.
    metrics.cbSize = sizeof metrics;
    // The old font is deleted only after the metrics have been obtained; on this early return it
    // stays usable.
    if (dpi == nullptr || !dpi->GetNonClientMetrics(metrics)) return;
    delete m_pCaptionFont;
    m_pCaptionFont = new CFont;
    m_pCaptionFont->CreateFontIndirect(&metrics.lfCaptionFont);
}

// Reads the caption's font, colours, borders and button sizes, then passes the BUTTONS element on
// to ReadCaptionButtons. The font comes from the system and not from the text.
void CKTVisualManager2007::ReadCaption(const CString& text)
{
    ReadCaptionFont();
    CKTTagManager tags(text);
    tags.ReadColor("ActiveStart", m_clrCaptionActiveStart);
    tags.ReadColor("ActiveFinish", m_clrCaptionActiveFinish);
    tags.ReadColor("InactiveStart", m_clrCaptionInactiveStart);
    tags.ReadColor("InactiveFinish", m_clrCaptionInactiveFinish);
    tags.ReadColor("ActiveText", m_clrCaptionActiveText);
    tags.ReadColor("InactiveText", m_clrCaptionInactiveText);
    tags.ReadColor("ActiveTitleText", m_clrCaptionActiveTitleText);
    tags.ReadColor("InactiveTitleText", m_clrCaptionInactiveTitleText);
    tags.ReadBool("TextCenter", m_bCaptionTextCenter);
    tags.ReadControlRenderer("BORDER", m_ctrlMainBorderCaption, MakeStyleResourceName("MAINBRD_CAPTION"));
    // A style without a border of its own for the application caption gets a copy of the ordinary
    // caption border, which therefore has to be read first.
    if (!tags.ReadControlRenderer("APP_BORDER", m_ctrlMainBorderAppCaption,
                                  MakeStyleResourceName("MAINBRD_APPCAPTION"))) {
        m_ctrlMainBorderCaption.CopyTo(m_ctrlMainBorderAppCaption);
    }
    // The system's caption button sizes are the defaults, index 0 for the normal caption and 1 for
    // the small one. They are set before the buttons are read, because ConstSize may replace them.
    m_szSysBtn[0] = CSize(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE));
    m_szSysBtn[1] = CSize(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE));
    CString buttons;
    if (tags.ExcludeTag("BUTTONS", buttons)) ReadCaptionButtons(buttons);
}

// Handles the NORMAL and SMALL elements in turn; the loop index selects the same slot in the size,
// image and background arrays. A missing element is skipped and leaves its slot alone.
void CKTVisualManager2007::ReadCaptionButtons(const CString& text)
{
    CKTTagManager tags(text);
    static constexpr LPCSTR kSizes[2] = {"NORMAL", "SMALL"};
    static constexpr LPCSTR kIcons[5] = {"SYS_BTN_CLOSE", "SYS_BTN_RESTORE", "SYS_BTN_MAXIMIZE", "SYS_BTN_MINIMIZE",
                                         "SYS_BTN_HELP"};
    for (int index = 0; index < 2; ++index) {
        CString element;
        if (!tags.ExcludeTag(kSizes[index], element)) continue;
        CKTTagManager part(element);
        part.ReadSize("ConstSize", m_szSysBtn[index]);
        CSize iconSize;
        // The icons are loaded only when the style states their size, since the image lists need
        // it before the resource is loaded.
        if (part.ReadSize("IconSize", iconSize)) {
            // The order must match kIcons, because the inner loop pairs lists and names by index.
            CKTToolBarImages* lists[5] = {&m_SysBtnCloseImages[index], &m_SysBtnRestoreImages[index],
                                          &m_SysBtnMaximizeImages[index], &m_SysBtnMinimizeImages[index],
                                          &m_SysBtnHelpImages[index]};
            for (int icon = 0; icon < 5; ++icon) {
                CString name = kIcons[icon];
                if (index == 1) name += kSmallSuffix;
                lists[icon]->Clear();
                lists[icon]->SetPreMultiplyAutoCheck(TRUE);
                lists[icon]->SetImageSize(iconSize);
                lists[icon]->LoadResource(MakeStyleResourceName(name));
            }
        }
        // What is left is the geometry of both button backgrounds.
        const CString geometry = part.GetBuffer();
        // Both backgrounds are parsed from the same geometry and differ in their image resource:
        // the close button has one of its own. The names carry no small suffix, so both sizes
        // share the images.
        CKTTagManager::ParseControlRenderer(geometry, m_ctrlSysBtnBack[index], MakeStyleResourceName("SYS_BTN_BACK"));
        CKTTagManager::ParseControlRenderer(geometry, m_ctrlSysBtnBackClose[index],
                                            MakeStyleResourceName("SYS_BTN_CLOSE_BACK"));
    }
}
