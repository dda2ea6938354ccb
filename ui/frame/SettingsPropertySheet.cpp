/*
 * Builds the preferences sheet from two member pages sharing one CAppSettings and paints the band
 * above the page shown. The constructor sets look, navigation, pages and header images before the
 * sheet is displayed. DrawPageHeader then looks up caption and image by page index and paints
 * background, shadow, image and text in that order, so later parts lie on top.
 */
#include "ui/frame/SettingsPropertySheet.h"

#include <iterator>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

constexpr int kImageIndent = 5;
constexpr int kBandInsetY = 10;
constexpr int kBandInsetRight = 2;
constexpr int kFillInset = 2;
constexpr int kCornerSize = 5;
constexpr int kTextInset = 10;
constexpr int kShadowDepth = 1;
constexpr int kShadowMinimum = 100;
constexpr int kShadowMaximum = 50;
constexpr int kBackupImage = 4;

struct PageHeader {
    const char* caption;
    int image;
};
// Indexed by page number, so the order must match the AddSheetPage calls: 0 is "Application", 1 is
// "Backup Management".
constexpr PageHeader kHeaders[] = {{"Application", 0}, {"Backup Management", kBackupImage}};

}  // namespace

CSettingsPropertySheet::CSettingsPropertySheet(CWnd* parent, CAppSettings& settings,
                                               std::vector<std::string> interfaceItems)
    : CKTPropertySheet("Preferences", parent), m_application(settings, std::move(interfaceItems)), m_backup(settings)
{
    SetLook(LookList, kNavigationWidth);
    SetNavigationItemHeight(kNavigationItemHeight);
    AddSheetPage(&m_application);
    AddSheetPage(&m_backup);
    EnableThemedLook();
    m_headerImages.SetImageSize(CSize(kHeaderImageSize, kHeaderImageSize));
    m_headerImages.LoadById(kHeaderImages, AfxGetResourceHandle());
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

void CSettingsPropertySheet::DrawPageHeader(CDC* dc, int page, CRect rect)
{
    if (dc == nullptr || page < 0 || page >= static_cast<int>(std::size(kHeaders)))
        return;
    // Taken before the insets below, so the image is placed against the full rectangle and not the
    // band.
    CRect image = rect;
    image.left += kImageIndent;
    rect.top += kBandInsetY;
    rect.right -= kBandInsetRight;
    rect.bottom -= kBandInsetY;
    KTGLOBAL_DATA& global = KTGetGlobalData();
    COLORREF text = global.clrBtnText;
    CKTDrawManager draw(*dc);
    if (IsThemedLook()) {
        CRect fill = rect;
        fill.DeflateRect(kFillInset, kFillInset);
        draw.PaintLinearGradient(fill, global.clrBtnFace, RGB(255, 255, 255), FALSE);
        CPen pen(PS_SOLID, 1, global.clrBtnShadow);
        CPen* oldPen = dc->SelectObject(&pen);
        // The hollow brush keeps RoundRect from painting over the gradient; pen and brush go back
        // before the local pen is destroyed.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->RoundRect(rect, CPoint(kCornerSize, kCornerSize));
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    } else {
        dc->FillRect(rect, &global.brBtnFace);
        dc->Draw3dRect(rect, global.clrBtnShadow, global.clrBtnShadow);
    }
    CBitmap bottomShadow;
    CBitmap sideShadow;
    draw.PaintShadow(rect, kShadowDepth, kShadowMinimum, kShadowMaximum, &bottomShadow, &sideShadow);
    const PageHeader& header = kHeaders[page];
    ImageDrawContext context;
    // Image 4 needs at least 5 images in the strip; with fewer, the band keeps its caption and
    // goes without a picture.
    if (m_headerImages.GetCount() > header.image && m_headerImages.BeginDraw(context)) {
        const int top = image.top + (image.Height() - kHeaderImageSize) / 2;
        m_headerImages.DrawAt(dc->GetSafeHdc(), image.left, top, header.image);
        m_headerImages.EndDraw(context);
    }
    CRect textRect = rect;
    // The text starts 5 + 48 + 10 = 63 pixels from the band's left edge, clear of the image.
    textRect.left += kImageIndent + kHeaderImageSize;
    textRect.DeflateRect(kTextInset, 0);
    CFont* oldFont = dc->SelectObject(&global.fontBold);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(header.caption, -1, textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc->SelectObject(oldFont);
}
