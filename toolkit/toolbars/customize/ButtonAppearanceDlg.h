// The modal "Button Appearance" dialog a toolbar in customise mode opens
// for one button: image only, text only or both, the button's text (the
// shortcut after its tab is kept aside), and its image: the command's
// default image or one of the user-defined images, which New and Edit draw
// with the image editor or load from SVG. The button changes only on OK;
// images made or edited go into the user-image store at once.
// ButtonAppearanceDlg.cpp: the looks, the controls and OK.
// ButtonAppearanceImages.cpp: New, Edit and the SVG loading.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/controls/customize/ButtonsList.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CBitmap;
class CFrameWnd;
class CKTToolBarImages;
class CKTToolbarButton;
class CKTUserTool;

// The record "VIVI_ONUPDATESVGICON" carries (lParam) to the main frame: the
// current image's SVG source (empty when none); the frame may fill the path
// of an SVG file or the SVG text and answer non-zero.
struct KTUpdateSvgIconRecord {
    CString source;
    CString path;
    CString svg;
};

class CButtonAppearanceDlg : public CKTDialog {
    DECLARE_DYNAMIC(CButtonAppearanceDlg)
public:
    static constexpr UINT kTemplateId = 16132;  // caption "Button Appearance"
    // Controls of the template.
    static constexpr UINT kText = 16500, kImageOnly = 16505, kTextOnly = 16506, kImageAndText = 16507;
    static constexpr UINT kImages = 16508, kNew = 16509, kEdit = 16510;
    static constexpr UINT kUserImage = 16529, kDefaultImage = 16530, kPreview = 16531, kDescription = 16603;

    // userImages may be null (no user image can be chosen); scaledUserImages
    // is a copy of them kept at the screen's scale, or null. The images list
    // shows the user images from firstListedImage on. In menu mode the
    // image choice goes to the command manager's menu-image settings.
    CButtonAppearanceDlg(CKTToolbarButton* button, CKTToolBarImages* userImages, CKTToolBarImages* scaledUserImages,
                         CWnd* parent, int firstListedImage = 0, BOOL menuMode = FALSE);
    ~CButtonAppearanceDlg() override;
    CButtonAppearanceDlg(const CButtonAppearanceDlg&) = delete;
    CButtonAppearanceDlg& operator=(const CButtonAppearanceDlg&) = delete;

    // An SVG image from the main frame's answer or a chosen file, appended
    // to the user images (or, replacing, put in place of the current one's
    // source); FALSE when nothing was loaded.
    BOOL LoadSvgImage(BOOL replace);

    int ImageIndex() const { return m_iImage; }
    BOOL ShowsImage() const { return m_bImage; }
    BOOL ShowsText() const { return m_bText; }
    BOOL UsesUserImage() const { return m_bUserImage; }
    CButtonsList& ImagesList() { return m_wndButtonList; }
    const CRect& PreviewRect() const { return m_rectDefImage; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // ---- the looks and the controls ----
    void RebuildImageList();
    void EnableControls();
    void ComputePreviewRect();
    void PaintPreview(CDC& dc);
    int DefaultImage() const;
    CFrameWnd* DescribingFrame() const;
    BOOL IsUserToolButton() const { return m_pUserTool != nullptr; }
    BOOL AreImagesEditable() const;
    void Check(UINT id, BOOL on);
    void Enable(UINT id, BOOL on);
    void OnLook(BOOL image, BOOL text);
    void OnDefaultImage();
    void OnUserImage();
    void OnImagesList();
    int ShowMessage(UINT stringId, LPCSTR argument = nullptr);
    CKTToolBarImages* ListedImages() const;

    // ---- the images ----
    void OnNewImage();
    void OnEditImage();
    BOOL RunImageEditor(CBitmap& bitmap, int bitsPerPixel);
    // The editor on a bitmap of the images' size and depth filled with the
    // background (which stands for transparent), with image `shown` drawn
    // over it unless it is -1; after OK the background is transparent again.
    // FALSE when the bitmap cannot be made or the editor is cancelled.
    BOOL EditNewBitmap(CBitmap& bitmap, COLORREF background, int shown);
    void RefreshScaledImages();
    BOOL AskFrameForSvg(KTUpdateSvgIconRecord& record, BOOL replace);
    BOOL ChooseSvgFile(CString& path);

    CKTToolbarButton* m_pButton;               // not owned
    CKTToolBarImages* m_pImages;               // not owned
    CKTToolBarImages* m_pScaledImages;         // not owned
    int m_iStartImage;
    BOOL m_bMenuMode;
    int m_iImage = -1;
    BOOL m_bImage = FALSE;
    BOOL m_bText = FALSE;
    BOOL m_bUserImage = FALSE;
    CKTUserTool* m_pUserTool = nullptr;  // not owned
    CString m_strButtonText;
    CString m_strAccel;
    CString m_strButtonDescr;
    CRect m_rectDefImage{0, 0, 0, 0};
    std::vector<std::unique_ptr<CKTToolbarButton>> m_buttons;
    CButtonsList m_wndButtonList;
    CKTButton m_wndDefaultImage;
    CKTButton m_wndUserImage;
    CKTButton m_wndNew;
    CKTButton m_wndEdit;
};
