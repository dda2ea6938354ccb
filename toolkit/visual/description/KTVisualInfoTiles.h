// Description records of a tile board: its caption buttons, group captions
// and tiles. Every item is written, an all-default one as an empty block,
// so that none is lost; free text is entity-encoded.
#pragma once

#include "toolkit/visual/description/KTVisualInfo.h"

class CKTVisualTagReader;

// The common part of the buttons, captions and tiles. Copying is deleted, so the lists below hold
// items by pointer, and the virtual destructor lets an item be deleted through a base pointer.
class CKTVisualInfo::XWinUIBaseElement {
public:
    XWinUIBaseElement() = default;
    virtual ~XWinUIBaseElement() = default;
    XWinUIBaseElement(const XWinUIBaseElement&) = delete;
    XWinUIBaseElement& operator=(const XWinUIBaseElement&) = delete;

    // ReadRecordList keeps a new item only when this returns TRUE; on FALSE the item is destroyed
    // and the items after it move up one place.
    virtual BOOL FromTag(const CString& text);
    virtual void ToTag(CString& text) const;
    // Not virtual, unlike FromTag and ToTag, so a derived item can't replace the view form through
    // a base pointer.
    BOOL ViewFromTag(const CString& text);
    void ViewToTag(CString& text) const;

    CString m_strName;
    CString m_strToolTip;
    CString m_strDescription;
    BOOL m_bIsVisible = TRUE;
    CKTColor m_clrText;
    CString m_strRTI;
    CString m_strRTIView;
    int m_nViewID = 0;
    CString m_strViewText;
    CString m_strCustomProps;

protected:
    // "CUSTOM_PROPS", which each item takes before anything else.
    void ReadCustomProps(CKTVisualTagReader& reader);
};

class CKTVisualInfo::XWinUICaptionButton : public CKTVisualInfo::XWinUIBaseElement {
public:
    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    int m_nCommandID = 0;
    XImage m_Image;
    CString m_strDescriptionText;
};

class CKTVisualInfo::XWinUIGroupCaption : public CKTVisualInfo::XWinUIBaseElement {
public:
    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // Starts at -1 whereas a tile's m_nGroup starts at 0, so an untouched caption and an untouched
    // tile carry different group numbers.
    int m_nGroup = -1;
    BOOL m_bIsClickable = FALSE;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
};

class CKTVisualInfo::XWinUITile : public CKTVisualInfo::XWinUIBaseElement {
public:
    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    CString m_strHeader;
    CString m_strText;
    int m_nBadgeNumber = -1;
    int m_BadgeGlyph = -1;  // -1..9
    int m_nBadgeCustomNumber = -1;
    XImage m_Image;
    BOOL m_bStretchImage = FALSE;
    int m_nGroup = 0;
    int m_nImportance = 0;
    int m_Type = 0;  // 0..2
    CKTBrush m_brFill;
    CKTColor m_clrOutline;
    double m_dblBorderWidth = 2.0;
};

class CKTVisualInfo::XElementWinUITiles : public CKTVisualInfo::XElement {
public:
    XElementWinUITiles();
    ~XElementWinUITiles() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // From the regular font's height h: |12 h| + 10 by |10 h| + 10.
    static void GetDefaultSquareSize(double& width, double& height);

    BOOL m_bIsHorizontalLayout = TRUE;
    BOOL m_bRoundedShapes = FALSE;
    BOOL m_bHasNavigationBackButton = FALSE;
    // Points at a class's static runtime data, not at a button object, so it must not be deleted.
    CRuntimeClass* m_pRTINavigationBackButton = nullptr;
    double m_dblHorzMargin = 10.0;
    double m_dblVertMargin = 10.0;
    double m_dblSquareWidth = 0.0;
    double m_dblSquareHeight = 0.0;
    CString m_strCaption;
    double m_dblCaptionExtraHeight = 0.0;
    CKTBrush m_brFill;
    CKTColor m_clrCaptionForeground;
    XImage m_BadgeCustomImage;
    BOOL m_bTilesDragAndDrop = FALSE;
    // CArray releases only its own storage, not the items its pointers refer to; DeleteRecords
    // does both for such a list. WriteRecordList turns a null entry into an empty item, so when
    // empty items are kept the entries after it stay in position.
    CArray<XWinUICaptionButton*, XWinUICaptionButton*> m_arCaptionButtons;
    CArray<XWinUIGroupCaption*, XWinUIGroupCaption*> m_arGroupCaptions;
    CArray<XWinUITile*, XWinUITile*> m_arTiles;
};
