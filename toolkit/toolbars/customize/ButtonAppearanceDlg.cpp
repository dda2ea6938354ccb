/*
 * Lets the user choose how one button looks, working on copies of its settings. The constructor
 * reads the button into m_bImage, m_bText, m_bUserImage and m_iImage, OnInitDialog shows them, and
 * the click handlers change them and call EnableControls to bring the controls back in line. OnOK
 * checks the result and only then writes it to the button or, for the image choice in menu mode,
 * to the command manager. The preview shows the command's default image or the user tool's icon
 * and is painted by the dialog over its own surface.
 */
#include "toolkit/toolbars/customize/ButtonAppearanceDlg.h"

#include <algorithm>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/user/MessageBox.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

IMPLEMENT_DYNAMIC(CButtonAppearanceDlg, CKTDialog)

namespace {

constexpr UINT kSelectImageText = 16001;
constexpr UINT kEnterTextText = 16002;
constexpr int kPreviewSize = 16;

}  // namespace

CButtonAppearanceDlg::CButtonAppearanceDlg(CKTToolbarButton* button, CKTToolBarImages* userImages,
                                           CKTToolBarImages* scaledUserImages, CWnd* parent, int firstListedImage,
                                           BOOL menuMode)
    : CKTDialog(kTemplateId, parent),
      m_pButton(button),
      m_pImages(userImages),
      m_pScaledImages(scaledUserImages),
      m_iStartImage(std::max(0, firstListedImage)),
      m_bMenuMode(menuMode)
{
    EnableThemedLook(KTGetGlobalData().bDialogsThemed);
    SetUseToolkitResources(TRUE);
    const UINT command = button->m_nID;
    if (g_pUserToolsManager != nullptr) m_pUserTool = g_pUserToolsManager->FindToolByCommand(command);
    // A command with neither a user tool nor a default image has only user images to offer, so the
    // dialog starts on that choice even if the button's flag is clear.
    m_bUserImage = button->IsUserImage() || (m_pUserTool == nullptr && CKTToolBar::GetDefaultImage(command) < 0);
    m_iImage = button->GetImage();
    m_bImage = button->m_bImage;
    if (menuMode && TheCommandManager()->IsMenuItemWithoutImage(command)) m_bImage = FALSE;
    // Menu rows and buttons with text below count as showing text, whatever the button's m_bText
    // says.
    m_bText = menuMode || (button->m_bTextBelow ? TRUE : button->m_bText);
}

CButtonAppearanceDlg::~CButtonAppearanceDlg() = default;

void CButtonAppearanceDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, int(kImages), m_wndButtonList);
    DDX_Control(dx, int(kDefaultImage), m_wndDefaultImage);
    DDX_Control(dx, int(kUserImage), m_wndUserImage);
    DDX_Control(dx, int(kNew), m_wndNew);
    DDX_Control(dx, int(kEdit), m_wndEdit);
    DDX_Text(dx, int(kText), m_strButtonText);
    DDX_Text(dx, int(kDescription), m_strButtonDescr);
}

CKTToolBarImages* CButtonAppearanceDlg::ListedImages() const
{
    // The scaled copy serves only for display; counting and the editing checks go by m_pImages.
    if (m_pScaledImages != nullptr && m_pScaledImages->GetCount() > 0) return m_pScaledImages;
    return m_pImages;
}

void CButtonAppearanceDlg::Check(UINT id, BOOL on)
{
    CheckDlgButton(int(id), on ? BST_CHECKED : BST_UNCHECKED);
}

void CButtonAppearanceDlg::Enable(UINT id, BOOL on)
{
    if (CWnd* control = GetDlgItem(int(id))) control->EnableWindow(on);
}

BOOL CButtonAppearanceDlg::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    // The dialog takes over the right-to-left layout of the application's top-level frame.
    if (CWnd* main = AfxGetMainWnd())
        if (CFrameWnd* top = main->GetTopLevelFrame())
            if ((top->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    if (m_pImages != nullptr) {
        m_wndButtonList.SetImageList(ListedImages());
        RebuildImageList();
        m_wndButtonList.SelectImageByIndex(m_bUserImage ? m_iImage : -1);
    } else {
        Enable(kImages, FALSE);
        Enable(kUserImage, FALSE);
        // Without a user-image store and without an image of its own the button can only show
        // text, so both looks with an image are closed.
        if (m_iImage < 0) {
            Enable(kImageOnly, FALSE);
            Enable(kImageAndText, FALSE);
        }
    }
    // The condition covers both tests before the choice: a user tool always starts on the default
    // image, even when m_bUserImage is set.
    Check(!m_bUserImage || IsUserToolButton() ? kDefaultImage : kUserImage, TRUE);
    if (m_bImage) {
        Check(m_bText ? kImageAndText : kImageOnly, TRUE);
    } else {
        Check(kTextOnly, TRUE);
        // A button without an image must show text, or nothing of it would be left to see.
        m_bText = TRUE;
        Enable(kImages, FALSE);
    }
    // "Open\tCtrl+O" is split into "Open" for the edit box and "Ctrl+O" for m_strAccel, which OnOK
    // joins on again; without a tab the shortcut is empty.
    const int tab = m_pButton->m_strText.Find('\t');
    m_strButtonText = tab < 0 ? m_pButton->m_strText : m_pButton->m_strText.Left(tab);
    m_strAccel = tab < 0 ? CString() : m_pButton->m_strText.Mid(tab + 1);
    if (CFrameWnd* frame = DescribingFrame()) frame->GetMessageString(m_pButton->m_nID, m_strButtonDescr);
    if (m_bMenuMode || m_pButton->m_bTextBelow) Enable(kImageOnly, FALSE);
    // The rect comes first because EnableControls invalidates it; UpdateData(FALSE) then moves the
    // text and description set above into their controls.
    ComputePreviewRect();
    EnableControls();
    UpdateData(FALSE);
    return TRUE;
}

void CButtonAppearanceDlg::RebuildImageList()
{
    // The list holds plain pointers to buttons that m_buttons owns, so it must let go of them
    // before the vector destroys them.
    m_wndButtonList.RemoveAllButtons();
    m_buttons.clear();
    if (m_pImages == nullptr) return;
    for (int image = m_iStartImage; image < m_pImages->GetCount(); ++image) {
        auto button = std::make_unique<CKTToolbarButton>();
        button->SetUserImageFlag(TRUE);
        // The button carries the image's index in the store, not its place in the list; with
        // m_iStartImage 3 the first button has index 3. OnImagesList reads this index back.
        button->SetImageIndex(image);
        m_wndButtonList.AddButton(button.get());
        m_buttons.push_back(std::move(button));
    }
    m_wndButtonList.Invalidate();
}

CFrameWnd* CButtonAppearanceDlg::DescribingFrame() const
{
    if (m_pParentWnd != nullptr) {
        // The parent itself may be a frame, then the frame around it is tried, and last the main
        // window's top-level frame. The result can be null.
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pParentWnd)) return frame;
        if (CFrameWnd* frame = m_pParentWnd->GetParentFrame()) return frame;
    }
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetTopLevelFrame() : nullptr;
}

int CButtonAppearanceDlg::DefaultImage() const { return CKTToolBar::GetDefaultImage(m_pButton->m_nID); }

BOOL CButtonAppearanceDlg::AreImagesEditable() const
{
    if (m_pImages == nullptr || m_pImages->IsReadOnly()) return FALSE;
    // An empty store can be edited whatever its kind; one made up wholly of SVG images only if SVG
    // editing is allowed.
    return m_pImages->GetCount() == 0 || !m_pImages->IsAllSvg() || m_pImages->IsSvgEditingAllowed();
}

void CButtonAppearanceDlg::EnableControls()
{
    const BOOL tool = IsUserToolButton();
    // User images can be picked only while an image is shown, the user-image choice is on and the
    // command is not a user tool, whose icon comes from the tool.
    const BOOL choosing = m_bImage && m_bUserImage && !tool;
    // In menu mode the text of a user tool is locked.
    Enable(kText, m_bText && !(m_bMenuMode && m_pUserTool != nullptr));
    Enable(kImages, choosing && m_pImages != nullptr);
    const BOOL canEdit = choosing && AreImagesEditable();
    Enable(kNew, canEdit);
    Enable(kEdit, canEdit && m_iImage >= 0);
    Enable(kUserImage, m_bImage && m_pImages != nullptr && !tool);
    Enable(kDefaultImage, m_pUserTool != nullptr || (m_bImage && DefaultImage() >= 0 && !tool));
    // The preview depends on m_bImage, so it is repainted whenever the choices change.
    InvalidateRect(m_rectDefImage);
    UpdateWindow();
}

void CButtonAppearanceDlg::ComputePreviewRect()
{
    CWnd* preview = GetDlgItem(int(kPreview));
    if (preview == nullptr) return;
    preview->GetClientRect(m_rectDefImage);
    preview->MapWindowPoints(this, m_rectDefImage);
    // The control only marks the place: the dialog paints there itself.
    preview->ShowWindow(SW_HIDE);
    // The limit is 16 pixels at 96 DPI and 24 at 144 DPI. Each side becomes the smallest of the
    // control, this limit and the standard image, with the image counted as at least 1 pixel.
    const int limit = ::MulDiv(kPreviewSize, int(GetDpiForWindow(GetSafeHwnd())), 96);
    const CSize standard = CKTToolBar::SharedImages(CKTToolBar::kNormal).GetImageSize();
    m_rectDefImage.right = m_rectDefImage.left + std::min({m_rectDefImage.Width(), limit, std::max(1, int(standard.cx))});
    m_rectDefImage.bottom = m_rectDefImage.top + std::min({m_rectDefImage.Height(), limit, std::max(1, int(standard.cy))});
}

void CButtonAppearanceDlg::PaintPreview(CDC& dc)
{
    if (m_pUserTool != nullptr) {
        m_pUserTool->DrawIcon(&dc, m_rectDefImage);
        return;
    }
    const int image = DefaultImage();
    if (image < 0 || !m_bImage) return;
    CKTToolBarImages& standard = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    const int scaled = ::MulDiv(kPreviewSize, int(GetDpiForWindow(GetSafeHwnd())), 96);
    const CSize size = standard.GetImageSize();
    CSize drawSize(0, 0);
    // A target size is passed only to shrink: at 96 DPI 24-pixel images exceed the 16-pixel limit
    // and get the preview rect's size, while 16-pixel images keep (0, 0).
    if (scaled < size.cx || scaled < size.cy) drawSize = m_rectDefImage.Size();
    ImageDrawContext context;
    if (!standard.BeginDraw(context, drawSize)) return;
    standard.DrawAt(dc.GetSafeHdc(), m_rectDefImage.left, m_rectDefImage.top, image);
    standard.EndDraw(context);
}

void CButtonAppearanceDlg::OnLook(BOOL image, BOOL text)
{
    m_bImage = image;
    m_bText = text;
    Check(kImageOnly, image && !text);
    Check(kImageAndText, image && text);
    Check(kTextOnly, !image);
    EnableControls();
}

void CButtonAppearanceDlg::OnDefaultImage()
{
    // This index only feeds the dialog's own state: with m_bUserImage clear, OnOK takes 0 for a
    // user tool or the command's default image instead.
    m_iImage = m_pButton->GetImage();
    m_bUserImage = FALSE;
    Check(kUserImage, FALSE);
    Check(kDefaultImage, TRUE);
    EnableControls();
}

void CButtonAppearanceDlg::OnUserImage()
{
    // No image counts as chosen until one is picked in the list, and OnOK refuses -1 while an
    // image is to be shown.
    m_iImage = -1;
    m_bUserImage = TRUE;
    Check(kDefaultImage, FALSE);
    Check(kUserImage, TRUE);
    m_wndButtonList.SelectImageByIndex(-1);
    EnableControls();
}

void CButtonAppearanceDlg::OnImagesList()
{
    const CKTToolbarButton* selected = m_wndButtonList.GetSelectedButton();
    m_iImage = selected != nullptr ? selected->GetImage() : -1;
    // Picking an image affects only Edit, which needs a current image; the other controls do not
    // depend on the index.
    Enable(kEdit, m_iImage >= 0 && AreImagesEditable());
}

int CButtonAppearanceDlg::ShowMessage(UINT stringId, LPCSTR argument)
{
    CKTLocalResource scope;
    CString text = KTLoadToolkitString(stringId);
    if (argument != nullptr) {
        CString formatted;
        formatted.Format(text, argument);
        text = formatted;
    }
    return KTGetGlobalData().bDialogsThemed ? ShowThemedMessageBox(this, text, nullptr, MB_OK)
                                            : AfxMessageBox(text, MB_OK);
}

void CButtonAppearanceDlg::OnOK()
{
    CKTLocalResource scope;
    UpdateData(TRUE);
    int image = m_iImage;
    // A user tool needs no index of its own, so 0 stands in and passes the check below.
    if (!m_bUserImage) image = m_pUserTool != nullptr ? 0 : DefaultImage();
    // Both checks return before the button is touched, so a refused OK leaves it unchanged and the
    // dialog open with the focus on the control to correct.
    if (m_bImage && image < 0) {
        ShowMessage(kSelectImageText);
        m_wndButtonList.SetFocus();
        return;
    }
    if (m_bText && m_strButtonText.IsEmpty()) {
        ShowMessage(kEnterTextText);
        if (CWnd* edit = GetDlgItem(int(kText))) edit->SetFocus();
        return;
    }
    // For a button with text below, m_bText was forced on in the constructor, so it is not written
    // back.
    if (!m_pButton->m_bTextBelow) m_pButton->m_bText = m_bText;
    // In menu mode the image setting is kept per command, with -1 for the default image, and the
    // button's m_bImage stays as it was.
    if (m_bMenuMode)
        TheCommandManager()->EnableMenuItemImage(m_pButton->m_nID, m_bImage, m_bUserImage ? image : -1);
    else
        m_pButton->m_bImage = m_bImage;
    m_pButton->SetUserImageFlag(m_bUserImage);
    m_pButton->SetImageIndex(image);
    m_pButton->m_strText = m_strButtonText;
    if (!m_strAccel.IsEmpty()) m_pButton->m_strText += "\t" + m_strAccel;
    EndDialog(IDOK);
}

BOOL CButtonAppearanceDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kNew: OnNewImage(); return TRUE;
        case kEdit: OnEditImage(); return TRUE;
        case kImages: OnImagesList(); return TRUE;
        case kImageOnly: OnLook(TRUE, FALSE); return TRUE;
        case kImageAndText: OnLook(TRUE, TRUE); return TRUE;
        case kTextOnly: OnLook(FALSE, TRUE); return TRUE;
        case kUserImage: OnUserImage(); return TRUE;
        case kDefaultImage: OnDefaultImage(); return TRUE;
        default: break;
        }
    }
    return CKTDialog::OnCommand(wParam, lParam);
}

BOOL CButtonAppearanceDlg::PreTranslateMessage(MSG* msg)
{
    // Alt keys do nothing here.
    if (msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) return TRUE;
    return CKTDialog::PreTranslateMessage(msg);
}

LRESULT CButtonAppearanceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class runs first in each case below. For painting, its background would otherwise
    // cover the preview; after a DPI change, the preview rect has to be measured from the controls
    // as the base class leaves them.
    switch (message) {
    case WM_PAINT: {
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        CClientDC dc(this);
        PaintPreview(dc);
        return result;
    }
    case WM_PRINTCLIENT: {
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        // WM_PRINTCLIENT brings its target DC in wParam, so the preview goes there instead of to
        // the screen.
        PaintPreview(*CDC::FromHandle(HDC(wParam)));
        return result;
    }
    case WM_DPICHANGED: {
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        ComputePreviewRect();
        RedrawWindow();
        return result;
    }
    default: return CKTDialog::WindowProc(message, wParam, lParam);
    }
}
