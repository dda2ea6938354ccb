/*
 * Builds and keeps the drawing resources for one DPI: fonts, the text measures taken from them,
 * icon sizes, and icons and cursors. The constructor runs CreateFonts, which settles nDpi and
 * dblScale, drops the earlier resources, derives the fonts from the system's non-client metrics
 * and measures them. UpdateSysMetrics then reads the icon sizes for the settled DPI. The icons and
 * the hand cursor are made on first request and stay in their fields until released, so a null
 * field means "make it again". Awareness, library version and per-DPI metrics come through
 * Global(), which must be usable before CreateFonts runs.
 */
#include "toolkit/core/KTGlobalDataDpi.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/afxgdi/Dc.h"
#include "platform/res/ResourceBitmaps.h"
#include "platform/res/ResourceIcons.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

constexpr int kBaseDpi = 96;
constexpr UINT kStandardIconsId = 17321;  // SVG: info, error, shield, OK, warning, info, about, lamp
// The drawings of the list that stand for the four message icons.
constexpr int kErrorImage = 1;
constexpr int kWarningImage = 4;
constexpr int kInformationImage = 5;
// By the order given above, counted from zero, this is the "about" drawing; it serves as the
// question icon.
constexpr int kQuestionImage = 6;
// The numeric values of the system's IDI_ identifiers. They are integers because GetStandardIcon
// uses them as case labels, which a MAKEINTRESOURCE pointer cannot be.
constexpr ULONG_PTR kIdiError = 32513;
constexpr ULONG_PTR kIdiQuestion = 32514;
constexpr ULONG_PTR kIdiWarning = 32515;
constexpr ULONG_PTR kIdiInformation = 32516;
constexpr double kMaxUnscaledRatio = 1.1;   // 97..105 DPI still draw at 100 %
constexpr LONG kSmallestRegularHeight = 12;
constexpr LONG kRegularFloorHeight = 11;
constexpr LONG kBoldWeight = 700;
constexpr int kSmallTextLimit = 15;         // tmHeight below this gets the small margin
constexpr int kSmallTextMargin = 2;
constexpr int kLargeTextMargin = 5;
constexpr LONG kVerticalOrientation = 900;
constexpr LONG kDownwardEscapement = 2700;
constexpr LONG kUpwardEscapement = 900;
constexpr UINT kComCtlWithPaddedBorder = 0x60001;
constexpr UINT kToolkitIconId = 17100;
constexpr UINT kSecondToolkitIconId = 16931;
constexpr UINT kHandCursorId = 16919;

const char* const kFaceSegoeUi = "Segoe UI";
const char* const kFaceTahoma = "Tahoma";
const char* const kFaceMsSansSerif = "MS Sans Serif";
const char* const kFaceSegoeUiLight = "Segoe UI Light";
const char* const kFaceArial = "Arial";
const char* const kFaceMarlett = "Marlett";
const char* const kFaceWingdings = "Wingdings";

int CALLBACK StopAtFirstFamily(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration. Being called at all already proves that the face exists, so one
    // call is enough.
    return 0;
}

bool IsFontInstalled(HDC dc, const char* face)
{
    LOGFONT wanted{};
    // DEFAULT_CHARSET with a face name looks the face up in every character set, so a font is
    // found whatever scripts it covers.
    wanted.lfCharSet = DEFAULT_CHARSET;
    CKTGlobalUtils::CopyStringTruncated(wanted.lfFaceName, LF_FACESIZE, face);
    bool found = false;
    EnumFontFamiliesEx(dc, &wanted, &StopAtFirstFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

void SetFace(LOGFONT& font, const char* face)
{
    CKTGlobalUtils::CopyStringTruncated(font.lfFaceName, LF_FACESIZE, face);
}

// Heights keep the sign of the regular height and truncate toward zero.
LONG Signed(LONG magnitude, LONG like)
{
    // A negative LOGFONT height means character height and a positive one cell height, so the sign
    // must survive the arithmetic. Zero counts as positive.
    return like < 0 ? -magnitude : magnitude;
}

LONG SignedFromDouble(double magnitude, LONG like)
{
    return Signed(static_cast<LONG>(magnitude), like);
}

void Remake(CFont& font, const LOGFONT& description)
{
    // The old handle goes first: a CFont that still holds one must not be given another, and the
    // old font would leak.
    font.DeleteObject();
    font.CreateFontIndirect(&description);
}

void DestroyCursorField(HCURSOR& cursor, BOOL shared)
{
    // A shared cursor belongs to the system and must not be destroyed; the field is cleared either
    // way, so the next request loads it again.
    if (cursor != nullptr && !shared) DestroyCursor(cursor);
    cursor = nullptr;
}

void DestroyIconField(HICON& icon)
{
    if (icon != nullptr) DestroyIcon(icon);
    icon = nullptr;
}

// Text metrics of one font on the screen DC: margin, height and width.
void MeasureFont(HDC dc, CFont& font, int& margin, int& height, int& width)
{
    // A font that could not be made leaves the three outputs as they were.
    if (font.GetSafeHandle() == nullptr) return;
    const HGDIOBJ previous = SelectObject(dc, font.GetSafeHandle());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The font must leave the DC before anyone deletes it, since GDI does not delete a font that
    // is still selected.
    SelectObject(dc, previous);
    // The margin is part of both results. A tmHeight of 14 gives margin 2 and height 16; a
    // tmHeight of 15 gives margin 5 and height 20.
    margin = metrics.tmHeight < kSmallTextLimit ? kSmallTextMargin : kLargeTextMargin;
    height = metrics.tmHeight + margin;
    width = metrics.tmMaxCharWidth + margin;
}

}  // namespace

void ScaleIntBetweenDpis(int& value, int fromDpi, int toDpi)
{
    // An unknown DPI (0) on either side leaves the value unscaled and also avoids a division by
    // zero.
    if (fromDpi == 0 || toDpi == 0 || fromDpi == toDpi) return;
    const double scaled = static_cast<double>(value) * toDpi / fromDpi;
    // Rounds halves away from zero, so negative font heights scale like positive ones: from 96 to
    // 144 DPI, 5 becomes 7.5 and then 8, and -5 becomes -8.
    value = static_cast<int>(std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5)));
}

DAVI_GLOBAL_DATA_DPI::DAVI_GLOBAL_DATA_DPI(int dpi, KTGLOBAL_DATA& global) : nDpi(dpi), m_global(&global)
{
    // CreateFonts must come first because it may replace nDpi with the system DPI, and
    // UpdateSysMetrics asks for sizes at nDpi. Both are virtual, but during construction this
    // class's own versions run, not a derived class's.
    CreateFonts();
    UpdateSysMetrics();
}

DAVI_GLOBAL_DATA_DPI::~DAVI_GLOBAL_DATA_DPI()
{
    ReleaseResources();
}

void DAVI_GLOBAL_DATA_DPI::CreateFonts()
{
    const HDC screen = GetWindowDC(nullptr);
    nSystemDpi = GetDeviceCaps(screen, LOGPIXELSX);
    // A screen that reports no DPI (a broken or headless display driver)
    // counts as the base DPI: a DPI of 0 would scale every size to nothing.
    if (nSystemDpi <= 0) nSystemDpi = kBaseDpi;
    // Only a per-monitor aware process keeps the DPI it asked for. Otherwise, or when none was
    // given, the object takes the system DPI.
    if (nDpi == 0 || !Global().IsPerMonitorDpiAware()) nDpi = nSystemDpi;
    dblScale = nDpi / static_cast<double>(kBaseDpi);
    // Only the scale factor snaps to 1.0; nDpi keeps its value. At 105 DPI the ratio is 1.094 and
    // becomes 1.0, while at 106 DPI it is 1.104 and stays.
    if (dblScale > 1.0 && dblScale < kMaxUnscaledRatio) dblScale = 1.0;
    // Passed by reference, so the value left in dblScale after this call is the one that counts.
    Global().NotifyRibbonImageScale(dblScale);

    // This drops the cached icons and cursors as well as the fonts, since they were made for the
    // earlier DPI. Handles taken from this object before the call must be fetched again.
    ReleaseResources();
    NONCLIENTMETRICS metrics{};
    GetNonClientMetrics(metrics);
    CreateFontsFromMenuFont(metrics, screen);
    // Held until here because CreateFontsFromMenuFont looks up installed faces on this DC.
    ReleaseDC(nullptr, screen);
    fontCaption.CreateFontIndirect(&metrics.lfCaptionFont);
    Global().NotifyFontsChanged();
    UpdateTextMetrics();
}

// Works on a single LOGFONT that is changed step by step, with a font made after each change. The
// order matters: every step inherits the fields the previous ones left, so a changed field must be
// put back before a font that needs the old value.
void DAVI_GLOBAL_DATA_DPI::CreateFontsFromMenuFont(const NONCLIENTMETRICS& metrics, HDC screen)
{
    const LOGFONT& menu = metrics.lfMenuFont;
    LOGFONT font{};
    font.lfCharSet = static_cast<BYTE>(GetTextCharsetInfo(screen, nullptr, 0));
    font.lfHeight = menu.lfHeight;
    font.lfWeight = menu.lfWeight;
    font.lfItalic = menu.lfItalic;
    const LONG m = menu.lfHeight;
    const bool westernCharset =
        menu.lfCharSet == ANSI_CHARSET || menu.lfCharSet == DEFAULT_CHARSET || menu.lfCharSet == SYMBOL_CHARSET;
    // Only a western menu font outside a Chinese locale is replaced by the toolkit's choice of
    // face and height; otherwise the menu font's own face and height stay.
    if (!Global().bChineseLocale && westernCharset) {
        // One unit smaller than the menu font but never below 11: a menu height of -15 gives -14,
        // while -12 and -9 both give -11.
        const LONG magnitude = std::labs(m) > kSmallestRegularHeight ? std::labs(m) - 1 : kRegularFloorHeight;
        font.lfHeight = Signed(magnitude, m);
        SetFace(font, menu.lfFaceName);
        if (IsFontInstalled(screen, kFaceSegoeUi)) {
            SetFace(font, kFaceSegoeUi);
            font.lfQuality = CLEARTYPE_QUALITY;
        } else {
            SetFace(font, IsFontInstalled(screen, kFaceTahoma) ? kFaceTahoma : kFaceMsSansSerif);
        }
    } else {
        SetFace(font, menu.lfFaceName);
    }
    // The other text sizes derive from this height and truncate. For -11: small is 12*2/3 = -8,
    // large 13*1.5 = 19.5 gives -19, medium-large 16.25 gives -16, huge 13*3 = -39, and medium
    // 55/4 gives -13.
    const LONG r = font.lfHeight;
    const LONG size = std::labs(r);
    char regularFace[LF_FACESIZE];
    // Kept because the huge font may switch to the light face, and the fonts after it need the
    // regular face back.
    std::memcpy(regularFace, font.lfFaceName, LF_FACESIZE);

    Remake(fontRegular, font);
    font.lfHeight = SignedFromDouble((size + 1) * 2.0 / 3.0, r);
    Remake(fontSmall, font);
    font.lfHeight = SignedFromDouble((size + 2) * 3 * 0.5, r);
    Remake(fontLarge, font);
    font.lfHeight = SignedFromDouble((size + 2) * 5 * 0.25, r);
    Remake(fontMediumLarge, font);
    font.lfHeight = Signed((size + 2) * 3, r);
    if (IsFontInstalled(screen, kFaceSegoeUiLight)) SetFace(font, kFaceSegoeUiLight);
    Remake(fontHugeLight, font);
    font.lfHeight = Signed(size * 5 / 4, r);
    std::memcpy(font.lfFaceName, regularFace, LF_FACESIZE);
    Remake(fontMedium, font);
    // Saved before bold overwrites it; the underlined font further down needs the regular weight
    // again.
    const LONG regularWeight = font.lfWeight;
    font.lfWeight = kBoldWeight;
    Remake(fontMediumBold, font);

    // The status font takes only weight and italic from the system's status font; face and height
    // stay those of the regular font.
    font.lfHeight = r;
    font.lfWeight = metrics.lfStatusFont.lfWeight;
    font.lfItalic = metrics.lfStatusFont.lfItalic;
    Remake(fontStatus, font);
    font.lfWeight = regularWeight;
    font.lfItalic = menu.lfItalic;
    font.lfUnderline = TRUE;
    Remake(fontUnderline, font);
    font.lfUnderline = FALSE;
    font.lfWeight = kBoldWeight;
    Remake(fontBold, font);

    const BYTE charset = font.lfCharSet;
    // The height is positive here, so it sets the whole cell: the symbols stay one pixel lower
    // than a menu check mark at this DPI.
    font.lfHeight = Global().GetSystemMetricsForDpi(SM_CYMENUCHECK, nDpi) - 1;
    // Marlett and Wingdings are symbol fonts; with a text character set GDI could substitute
    // another face and draw letters instead of the symbols.
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfWeight = 0;
    SetFace(font, kFaceMarlett);
    Remake(fontMarlett, font);
    SetFace(font, kFaceWingdings);
    Remake(fontWingdings, font);
    font.lfCharSet = charset;

    CreateDefaultGuiFonts(m, r, menu);
}

void DAVI_GLOBAL_DATA_DPI::CreateDefaultGuiFonts(LONG menuHeight, LONG regularHeight, const LOGFONT& menuFont)
{
    const HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
    LOGFONT font{};
    // Without a readable stock font the fonts of this method are not made; after CreateFonts has
    // released the old ones they have no handle.
    if (stock == nullptr || GetObject(stock, sizeof font, &font) == 0) return;
    font.lfOrientation = kVerticalOrientation;
    // Angles are in tenths of a degree, counter-clockwise: 2700 makes the text run downward, and
    // 900 below makes it run upward.
    font.lfEscapement = kDownwardEscapement;
    font.lfHeight = menuHeight;
    font.lfWeight = menuFont.lfWeight;
    font.lfItalic = menuFont.lfItalic;
    SetFace(font, kFaceArial);
    Remake(fontVert, font);
    font.lfEscapement = kUpwardEscapement;
    Remake(fontVertReversed, font);

    // Reading the stock font again discards the rotation, face and weight set for the vertical
    // fonts; only the height is then replaced.
    GetObject(stock, sizeof font, &font);
    font.lfHeight = regularHeight;
    Remake(fontDefaultGui, font);
    font.lfUnderline = TRUE;
    Remake(fontDefaultGuiUnderline, font);
    font.lfUnderline = FALSE;
    font.lfWeight = kBoldWeight;
    Remake(fontDefaultGuiBold, font);
}

void DAVI_GLOBAL_DATA_DPI::UpdateSysMetrics()
{
    cxSmallIcon = Global().GetSystemMetricsForDpi(SM_CXSMICON, nDpi);
    cySmallIcon = Global().GetSystemMetricsForDpi(SM_CYSMICON, nDpi);
    cxIcon = Global().GetSystemMetricsForDpi(SM_CXICON, nDpi);
    cyIcon = Global().GetSystemMetricsForDpi(SM_CYICON, nDpi);
}

BOOL DAVI_GLOBAL_DATA_DPI::GetNonClientMetrics(NONCLIENTMETRICS& metrics)
{
    metrics = NONCLIENTMETRICS{};
    // iPaddedBorderWidth is the structure's last field, and a system that does not know it refuses
    // the larger cbSize. The cast keeps the comparison signed, so a negative version counts as
    // old.
    metrics.cbSize = Global().GetComCtlVersion() < static_cast<int>(kComCtlWithPaddedBorder)
                         ? sizeof(NONCLIENTMETRICS) - sizeof(metrics.iPaddedBorderWidth)
                         : sizeof(NONCLIENTMETRICS);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return FALSE;
    if (nSystemDpi == 0) return TRUE;
    // The system reports these for its own DPI, so they are converted to this object's. With equal
    // DPIs the helper changes nothing.
    for (int* value : {&metrics.iBorderWidth, &metrics.iScrollHeight, &metrics.iScrollWidth, &metrics.iCaptionHeight,
                       &metrics.iCaptionWidth, &metrics.iSmCaptionHeight, &metrics.iSmCaptionWidth,
                       &metrics.iMenuHeight, &metrics.iMenuWidth})
        ScaleIntBetweenDpis(*value, nSystemDpi, nDpi);
    for (LOGFONT* font : {&metrics.lfMenuFont, &metrics.lfCaptionFont, &metrics.lfSmCaptionFont,
                          &metrics.lfStatusFont, &metrics.lfMessageFont}) {
        // The heights are usually negative; the helper keeps the sign, so at 96 to 120 DPI -12
        // becomes -15.
        ScaleIntBetweenDpis(font->lfHeight, nSystemDpi, nDpi);
        ScaleIntBetweenDpis(font->lfWidth, nSystemDpi, nDpi);
    }
    return TRUE;
}

void DAVI_GLOBAL_DATA_DPI::UpdateTextMetrics()
{
    const HDC screen = GetWindowDC(nullptr);
    MeasureFont(screen, fontRegular, nTextMargin, nTextHeight, nTextWidth);
    MeasureFont(screen, fontVert, nTextMarginVert, nTextHeightVert, nTextWidthVert);
    // MeasureFont has already added the large font's own margin, so the difference is corrected
    // afterwards. With a regular margin of 2 and a large tmHeight of 24, the height is first 29
    // and then 26.
    int largeMargin = 0;
    MeasureFont(screen, fontLarge, largeMargin, nTextHeightLarge, nTextWidthLarge);
    // The large font takes the regular font's margin.
    nTextHeightLarge += nTextMargin - largeMargin;
    nTextWidthLarge += nTextMargin - largeMargin;
    ReleaseDC(nullptr, screen);
}

// May run repeatedly: deleting an empty font does nothing, and the cursor and icon helpers skip
// null fields.
void DAVI_GLOBAL_DATA_DPI::ReleaseResources()
{
    for (CFont* font : {&fontRegular, &fontLarge, &fontMediumLarge, &fontHugeLight, &fontStatus, &fontBold,
                        &fontUnderline, &fontDefaultGui, &fontDefaultGuiBold, &fontDefaultGuiUnderline, &fontVert,
                        &fontVertReversed, &fontSmall, &fontMedium, &fontMediumBold, &fontMarlett, &fontWingdings,
                        &fontCaption})
        font->DeleteObject();
    DestroyCursorField(hcurSplitH, bSplitHShared);
    DestroyCursorField(hcurSplitV, bSplitVShared);
    // The flags describe the handles just dropped. Left set, they would keep a later cursor of the
    // object's own from being destroyed.
    bSplitHShared = bSplitVShared = FALSE;
    DestroyCursorField(hcurHand, bHandShared);
    bHandShared = FALSE;
    DestroyCursorField(hcurSizeAll, bSizeAllShared);
    bSizeAllShared = FALSE;
    // These four have no shared flag and count as owned, so a handle obtained from LoadCursor must
    // not be stored in them.
    for (HCURSOR* cursor : {&hcurTabDrag, &hcurRes17048, &hcurRes17066, &hcurRes30978})
        DestroyCursorField(*cursor, FALSE);
    for (HICON* icon : {&hiconRes16931Small, &hiconRes16931Large, &hiconToolkitSmall, &hiconToolkitLarge,
                        &hiconRes17105, &hiconWarningLarge, &hiconWarningSmall, &hiconQuestionLarge,
                        &hiconQuestionSmall, &hiconErrorLarge, &hiconErrorSmall, &hiconInfoLarge, &hiconInfoSmall,
                        &hiconSearch, &hiconSearchDisabled})
        DestroyIconField(*icon);
    // A full release drops the search icons even when they were marked to be kept, so the mark
    // goes with them.
    bKeepSearchIcons = FALSE;
}

HICON DAVI_GLOBAL_DATA_DPI::LoadToolkitIcon(UINT id, BOOL large)
{
    // The size comes from the fields UpdateSysMetrics fills, so that must have run for the current
    // DPI.
    return static_cast<HICON>(LoadImage(KTGetResourceModule(), MAKEINTRESOURCE(id), IMAGE_ICON,
                                        large ? cxIcon : cxSmallIcon, large ? cyIcon : cySmallIcon, LR_SHARED));
}

HICON DAVI_GLOBAL_DATA_DPI::GetStockIcon(BOOL large)
{
    // A reference to the cache field, so the load below fills the object itself. A failed load
    // leaves it null and the next call tries again.
    HICON& icon = large ? hiconToolkitLarge : hiconToolkitSmall;
    if (icon == nullptr) icon = LoadToolkitIcon(kToolkitIconId, large);
    return icon;
}

HICON DAVI_GLOBAL_DATA_DPI::GetSecondStockIcon(BOOL large)
{
    HICON& icon = large ? hiconRes16931Large : hiconRes16931Small;
    if (icon == nullptr) icon = LoadToolkitIcon(kSecondToolkitIconId, large);
    return icon;
}

HICON DAVI_GLOBAL_DATA_DPI::GetStandardIcon(UINT id, BOOL large)
{
    HICON& warning = large ? hiconWarningLarge : hiconWarningSmall;
    HICON& question = large ? hiconQuestionLarge : hiconQuestionSmall;
    HICON& error = large ? hiconErrorLarge : hiconErrorSmall;
    HICON& info = large ? hiconInfoLarge : hiconInfoSmall;
    // One missing icon loads the list, and all missing icons of that size are made in the same
    // pass. The large and small sets are filled separately.
    if (warning == nullptr || question == nullptr || error == nullptr || info == nullptr) {
        // The drawings come from the toolkit's scalable image list; while it
        // cannot be loaded the icons stay null and callers draw without them.
        CKTSVGImageList drawings;
        // Declared after the drawings, so it is destroyed before the list attached to it.
        CKTToolBarImages images;
        images.SetImageSize(large ? CSize(cxIcon, cyIcon) : CSize(cxSmallIcon, cySmallIcon));
        if (drawings.LoadFromResourceId(kStandardIconsId) && images.AttachSvgList(drawings)) {
            for (const auto& [icon, image] : {std::pair<HICON*, int>{&warning, kWarningImage},
                                              {&question, kQuestionImage}, {&error, kErrorImage},
                                              {&info, kInformationImage}})
                if (*icon == nullptr) *icon = images.ExtractIcon(image);
        }
    }
    switch (reinterpret_cast<ULONG_PTR>(MAKEINTRESOURCE(id))) {
    case kIdiError: return error;
    case kIdiQuestion: return question;
    case kIdiWarning: return warning;
    case kIdiInformation: return info;
    // An identifier other than the four gives null.
    default: return nullptr;
    }
}

HICON DAVI_GLOBAL_DATA_DPI::GetSearchIcon(BOOL enabled, HWND window)
{
    // One call makes both icons, so testing the first is enough. The window matters only on the
    // call that creates them; later calls return the cached pair.
    if (hiconSearch == nullptr) KTGetGlobalUtils().CreateSearchIcons(hiconSearch, hiconSearchDisabled, window);
    return enabled ? hiconSearch : hiconSearchDisabled;
}

void DAVI_GLOBAL_DATA_DPI::ReleaseSearchIcons()
{
    // While the keep mark is set this does nothing; ReleaseResources ignores the mark.
    if (bKeepSearchIcons) return;
    DestroyIconField(hiconSearch);
    DestroyIconField(hiconSearchDisabled);
}

HCURSOR GetHandCursor(DAVI_GLOBAL_DATA_DPI& data)
{
    // Tries the system's hand first, then the toolkit's resource. If both fail the field stays
    // null, the shared flag does no harm, and the next call tries again.
    if (data.hcurHand != nullptr) return data.hcurHand;
    data.hcurHand = LoadCursor(nullptr, IDC_HAND);
    data.bHandShared = TRUE;  // system and resource cursors from LoadCursor are shared
    if (data.hcurHand == nullptr) data.hcurHand = LoadCursor(KTGetResourceModule(), MAKEINTRESOURCE(kHandCursorId));
    return data.hcurHand;
}
