// The records of a ribbon description: the bar, its categories, panels,
// contexts, quick access toolbar and status bar, and the element records
// of every kind of ribbon element. Each record reads itself from the value
// of its tagged-text item (FromTag) and appends its items to a text
// (ToTag); records own the records below them through owning pointers.
// Lists of records only ever hold records of their own kind: an item whose
// "ELEMENT_NAME" names another kind is dropped while reading.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/Array.h"
#include "toolkit/ribbon/description/KTBaseInfo.h"

class CKTTagManager;

// Still abstract: ReadDocument and the document's own ToTag are left to a concrete description,
// which can build on the record types, factories and version helpers here.
class CKTBaseRibbonInfo : public CKTBaseInfo {
public:
    // Element records nest at most this deep; deeper items are skipped, so a
    // crafted text cannot exhaust the stack.
    static constexpr int kMaxNesting = 32;

    // Declared ahead because buttons and groups are elements that themselves hold lists of
    // elements. A list owns its records and deletes them through XBase's virtual destructor, so a
    // raw pointer taken from it lives no longer than its entry.
    class XElement;
    using XElementArray = std::vector<std::unique_ptr<XElement>>;

    // ---- element records ------------------------------------------------

    class XElement : public XBase {
    public:
        // Overrides the virtual in XBase, so CreateElement, which holds just an XBase pointer,
        // still reaches the reader of the concrete kind.
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        XID m_ID;
        CString m_strText;
        CString m_strToolTip;
        CString m_strDescription;
        CString m_strKeys;
        CString m_strMenuKeys;
        BOOL m_bIsOnPaletteTop = FALSE;
        BOOL m_bIsAlwaysLarge = FALSE;
        // All 32 bits are set in a fresh record; XPanel and XCategory start the same way.
        DWORD m_dwApplicationModes = 0xFFFFFFFFu;
        // Starts at 1, so a record filled with zeros is not the same as a fresh one.
        int m_nSimplifiedModeType = 1;  // 0..3
        BOOL m_bHideInFullMode = FALSE;
        BOOL m_bIsVisible = TRUE;       // separators only

    protected:
        // Protected, so a plain XElement cannot be made, just a concrete kind. The name passed
        // here is what XBase::ToTag writes as "ELEMENT_NAME" and what a factory is later given to
        // choose the class. Changing it in a constructor means that descriptions already saved no
        // longer match.
        explicit XElement(LPCSTR elementName) : XBase(elementName) {}
    };

    // Adds a direction to the common element fields and is the one kind for which the inherited
    // m_bIsVisible counts.
    class XElementSeparator : public XElement {
    public:
        XElementSeparator() : XElement("Separator") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        BOOL m_bIsHoriz = FALSE;
    };

    // Derives straight from XElement, so it has no button fields. Its children can be any element
    // kind, including further groups, which is one way records come to nest.
    class XElementGroup : public XElement {
    public:
        XElementGroup() : XElement("Group") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        XImage m_Images;
        XImage m_ImagesMedium;
        XElementArray m_arButtons;
    };

    // Base of the button kinds and also of labels, edits, combo boxes, palettes and status panes,
    // so all of these have image indexes and sub-items. Sub-items may hold sub-items in turn;
    // kMaxNesting bounds that depth.
    class XElementButton : public XElement {
    public:
        XElementButton() : XElementButton("Button") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        // Not 0, since 0 would name the first image of a zero-based list.
        int m_nSmallImageIndex = -1;
        int m_nLargeImageIndex = -1;
        BOOL m_bIsDefaultCommand = TRUE;
        BOOL m_bIsAlwaysShowDescription = FALSE;  // kind "Button" only
        int m_QATType = 0;                        // 0..3
        BOOL m_bDontCloseParentPopupOnClick = FALSE;
        XElementArray m_arSubItems;

    protected:
        // Lets a derived kind pass its own name, while the public constructor fixes "Button".
        // Check, edit, combo box and palette repeat this pair because further kinds derive from
        // them.
        explicit XElementButton(LPCSTR elementName) : XElement(elementName) {}
        // Every button kind takes its sub-items out first, so that items of
        // the same names inside them are never taken for the button's own.
        void ReadSubItems(CKTTagManager& manager);
    };

    // Has no reader or writer of its own, so a label carries the same items as a button and
    // differs in its kind name alone.
    class XElementLabel : public XElementButton {
    public:
        XElementLabel() : XElementButton("Label") {}
    };

    class XElementButtonCheck : public XElementButton {
    public:
        XElementButtonCheck() : XElementButtonCheck("Button_Check") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        int m_nCheckBoxMode = 0;  // 0..1
        BOOL m_bTextAlignRight = TRUE;

    protected:
        explicit XElementButtonCheck(LPCSTR elementName) : XElementButton(elementName) {}
    };

    // Reads and writes the check button's items. A dynamic_cast to XElementButtonCheck succeeds
    // for both, so test for the radio kind first or compare GetElementName.
    class XElementButtonRadio : public XElementButtonCheck {
    public:
        XElementButtonRadio() : XElementButtonCheck("Button_Radio") {}
    };

    class XElementButtonHyperlink : public XElementButton {
    public:
        XElementButtonHyperlink() : XElementButton("Button_Hyperlink") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CString m_strLink;
    };

    class XElementButtonCommand : public XElementButton {
    public:
        XElementButtonCommand() : XElementButton("Button_Command") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        BOOL m_bIsMenuMode = FALSE;
    };

    // Writes nothing at all while its id's value is 0.
    class XElementButtonLaunch : public XElementButton {
    public:
        XElementButtonLaunch() : XElementButton("Button_Launch") {}
        // Overrides writing alone; reading is the plain button's.
        void ToTag(CString& text) const override;
    };

    // Its two image lists and the scenic text are its own, separate from the button's image
    // indexes. XRibbonBar holds it through a pointer that may be null.
    class XElementButtonMain : public XElementButton {
    public:
        XElementButtonMain() : XElementButton("Button_Main") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        XImage m_Image;
        XImage m_ImageScenic;
        CString m_strScenicText;
    };

    // Adds no data; the kind name is what tells it from a plain button.
    class XElementButtonMainPanel : public XElementButton {
    public:
        XElementButtonMainPanel() : XElementButton("Button_Main_Panel") {}
    };

    // Derives from the button, so code that handles XElementButton records meets status panes too.
    // A fresh pane is static.
    class XElementStatusPane : public XElementButton {
    public:
        XElementStatusPane() : XElementButton("StatusPane") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CString m_strAlmostLargeText;
        BOOL m_bIsStatic = TRUE;
        int m_nTextAlign = 0;
    };

    // Base of the combo boxes as well, so their records also carry the spin, search and completion
    // fields.
    class XElementEdit : public XElementButton {
    public:
        XElementEdit() : XElementEdit("Edit") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        int m_nWidth = 0;
        int m_nWidthFloaty = 0;
        int m_nTextAlign = 0;
        BOOL m_bHasSpinButtons = FALSE;
        // Both limits start at the largest 32-bit signed value, so a fresh pair spans no range,
        // and adding to either one before it is set would overflow.
        int m_nMin = 2147483647;
        int m_nMax = 2147483647;
        CString m_strValue;
        BOOL m_bSearchMode = FALSE;
        CString m_strSearchPrompt;
        BOOL m_bEnableAutoCompleteList = FALSE;
        // Becomes 0xFFFFFFFF. RGB leaves the top byte 0, so no colour made with it can equal this
        // value.
        COLORREF m_clrAutoCompleteFill = static_cast<COLORREF>(-1);
        COLORREF m_clrAutoCompleteText = static_cast<COLORREF>(-1);

    protected:
        explicit XElementEdit(LPCSTR elementName) : XElementButton(elementName) {}
    };

    class XElementComboBox : public XElementEdit {
    public:
        XElementComboBox() : XElementComboBox("ComboBox") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        BOOL m_bHasEditBox = FALSE;
        BOOL m_bHasDropDownList = TRUE;
        BOOL m_bResizeDropDownList = TRUE;
        CStringArray m_arItems;
        BOOL m_bCalculatorMode = FALSE;
        CArray<UINT> m_lstCalculatorExt;
        BOOL m_bAutoComplete = FALSE;
        int m_nSortOrder = 0;  // 0..2
        int m_nDropDownHeight = 150;

    protected:
        // The width is set in the body because an inherited member cannot go in the initialiser
        // list. It replaces the 0 from XElementEdit, so the plain, font and font size combo boxes
        // all start at 108.
        explicit XElementComboBox(LPCSTR elementName) : XElementEdit(elementName) { m_nWidth = 108; }
    };

    class XElementFontComboBox : public XElementComboBox {
    public:
        XElementFontComboBox() : XElementComboBox("ComboBox_Font")
        {
            // Runs after the combo box constructor, so these values win: the edit box is on and
            // the drop-down height is 400 instead of 150, while the width stays 108.
            m_bHasEditBox = TRUE;
            m_nDropDownHeight = 400;
        }
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        int m_nFontType = 7;
        BYTE m_nCharSet = 1;
        BYTE m_nPitchAndFamily = 0;
    };

    // Reads and writes as a plain combo box; just the kind name and the edit box being on from the
    // start differ.
    class XElementFontSizeComboBox : public XElementComboBox {
    public:
        XElementFontSizeComboBox() : XElementComboBox("ComboBox_FontSize") { m_bHasEditBox = TRUE; }
    };

    // Base of the colour and undo buttons, which inherit its icon grid, labels and groups.
    class XElementButtonPalette : public XElementButton {
    public:
        // Not an XBase record: it has no "ELEMENT_NAME" and no virtual functions, so the record
        // factories cannot make it and the palette has to create its groups itself.
        struct XPaletteGroup {
            CString m_strName;
            int m_nItems = 0;

            BOOL FromTag(const CString& text);
            void ToTag(CString& text) const;
        };

        XElementButtonPalette() : XElementButtonPalette("Button_Palette") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        BOOL m_bIsButtonMode = TRUE;
        BOOL m_bEnableMenuResize = FALSE;
        BOOL m_bMenuResizeVertical = FALSE;
        BOOL m_bDrawDisabledItems = FALSE;
        int m_nIconsInRow = -1;
        SIZE m_sizeIcon{0, 0};
        int m_nInitialColumns = 0;
        XImage m_Images;
        BOOL m_bEnableCheckBoxes = FALSE;
        int m_nCheckBoxLocation = 3;  // 0..3
        BOOL m_bCheckBoxOverlapsIcon = TRUE;
        BOOL m_bEnableLabels = FALSE;
        int m_nLabelLocation = 2;  // 0..2
        COLORREF m_clrLabel = static_cast<COLORREF>(-1);
        CStringArray m_arToolTips;
        CStringArray m_arIconKeys;
        // Held by pointer, so a group keeps its address when the list grows.
        std::vector<std::unique_ptr<XPaletteGroup>> m_arGroups;

    protected:
        explicit XElementButtonPalette(LPCSTR elementName) : XElementButton(elementName) {}
    };

    class XElementButtonColor : public XElementButtonPalette {
    public:
        XElementButtonColor() : XElementButtonPalette("Button_Color")
        {
            // Replaces the palette's starting values, an icon size of 0 by 0 and -1 icons in a
            // row, with 22 by 22 and 5. A change to the palette's defaults therefore does not
            // reach these two fields here.
            m_sizeIcon = SIZE{22, 22};
            m_nIconsInRow = 5;
        }
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        // Starts at 0, which as a COLORREF is black, a real colour, unlike m_clrLabel, which
        // starts at a value RGB cannot make.
        COLORREF m_clrColor = 0;
        BOOL m_bSimpleButtonLook = FALSE;
        CString m_strAutomaticBtnLabel;
        CString m_strAutomaticBtnToolTip;
        COLORREF m_clrAutomaticBtnColor = 0;
        BOOL m_bIsAutomaticBtnOnTop = TRUE;
        BOOL m_bIsAutomaticBtnBorder = FALSE;
        CString m_strOtherBtnLabel;
        CString m_strOtherBtnToolTip;
    };

    // Adds no data and keeps the palette's starting values, unlike the colour button.
    class XElementButtonUndo : public XElementButtonPalette {
    public:
        XElementButtonUndo() : XElementButtonPalette("Button_Undo") {}
    };

    // Derives from XElement and not from the button, so it has no sub-items or image indexes, and
    // a cast to XElementButton fails.
    class XElementSlider : public XElement {
    public:
        XElementSlider() : XElement("Slider") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        DWORD m_dwStyle = 0;
        int m_nWidth = 100;
        int m_nMin = 0;
        int m_nMax = 100;
        int m_nPos = 0;
        BOOL m_bZoomButtons = FALSE;
        CString m_strZoomInToolTip;
        CString m_strZoomOutToolTip;
        CString m_strTextExt;
        CString m_strTextExtFixed;
        // Signed, unlike the COLORREF fields elsewhere; compare it with -1 before casting it to a
        // colour.
        int m_clrProgress = -1;  // -1 none
    };

    // Like the slider, a direct XElement with its own range and position; a fresh one stands at 0
    // in a range of 0 to 100.
    class XElementProgressBar : public XElement {
    public:
        XElementProgressBar() : XElement("Progress") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        int m_nWidth = 100;
        int m_nHeight = 22;
        int m_nMin = 0;
        int m_nMax = 100;
        int m_nPos = 0;
        BOOL m_bInfinite = FALSE;
        BOOL m_bVertical = FALSE;
    };

    // ---- container records -----------------------------------------------

    class XPanel : public XBase {
    public:
        // An XBase but not an XElement, so a panel cannot sit in an XElementArray, and
        // CreateElementRecord cannot return one; CreateRecord can. The same holds for the other
        // container records.
        XPanel() : XBase("Panel") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CString m_strName;
        CString m_strKeys;
        int m_nImageIndex = -1;
        BOOL m_bJustifyColumns = FALSE;
        BOOL m_bCenterColumnVert = FALSE;
        int m_nCollapseMode = 0;
        // Held by value, so a panel has this record even when it shows no launch button. Its ToTag
        // writes nothing while the id's value is 0, which keeps an unused one out of the text.
        XElementButtonLaunch m_btnLaunch;
        XElementArray m_arElements;
        DWORD m_dwApplicationModes = 0xFFFFFFFFu;
        BOOL m_bAlwaysAlignByColumn = FALSE;
        BOOL m_bPreserveElementOrder = FALSE;
    };

    class XCategory : public XBase {
    public:
        XCategory() : XBase("Category") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CString m_strName;
        CString m_strKeys;
        XImage m_SmallImages;
        XImage m_LargeImages;
        XImage m_MediumImages;
        // Panels and loose elements are kept in separate lists, so code that walks a whole
        // category has to visit both.
        std::vector<std::unique_ptr<XPanel>> m_arPanels;
        XElementArray m_arElements;
        CArray<int> m_arCollapseOrder;
        DWORD m_dwApplicationModes = 0xFFFFFFFFu;
    };

    // A kind of its own, not derived from XCategory: it has no panels, just one list of elements,
    // and adds the recent list and search settings.
    class XCategoryMain : public XBase {
    public:
        XCategoryMain() : XBase("Category_Main") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CString m_strName;
        XImage m_SmallImages;
        XImage m_LargeImages;
        XElementArray m_arElements;
        BOOL m_bRecentListEnable = FALSE;
        CString m_strRecentListLabel;
        int m_nRecentListWidth = 300;
        BOOL m_bRecentListShowPins = FALSE;
        BOOL m_bSearchEnable = FALSE;
        CString m_strSearchLabel;
        CString m_strSearchKeys;
        int m_nSearchWidth = 0;
    };

    class XCategoryBackstage : public XBase {
    public:
        XCategoryBackstage() : XBase("Category_Backstage") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CString m_strName;
        XImage m_SmallImages;
        // Two lists of the same type: an element's place at the bottom is told by the list it is
        // in, not by a flag on the record.
        XElementArray m_arElements;
        XElementArray m_arBottomElements;
    };

    class XContext : public XBase {
    public:
        XContext() : XBase("Context") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        XID m_ID;
        CString m_strText;
        int m_Color = 0;  // context colour number; 0 none
        // Full XCategory records, the same type the bar holds in its own list. Code that must
        // reach all categories has to go through the contexts too.
        std::vector<std::unique_ptr<XCategory>> m_arCategories;
    };

    class XQAT : public XBase {
    public:
        // Refers to a command by id and holds no element record. Items are stored by value, so a
        // pointer to one is no longer valid once m_arItems grows.
        struct XQATItem {
            XID m_ID;
            BOOL m_bVisible = TRUE;

            BOOL FromTag(const CString& text);
            void ToTag(CString& text) const;
        };

        XQAT() : XBase("QAT") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        std::vector<XQATItem> m_arItems;
        BOOL m_bOnTop = TRUE;
        BOOL m_bAlwaysCreate = FALSE;
        BOOL m_bVisible = TRUE;
        BOOL m_bLabels = FALSE;
        DWORD m_dwEditFlags = 4;
    };

    // The eight numbers of the bar's command search, handed to it as one block.
    struct XCommandSearchOptions {
        // Since the struct is handed over as one block, the order and size of its members are its
        // layout: eight 4-byte fields, with nLocation at offset 24, nIcon at 28 and 32 bytes in
        // total. Do not reorder them or insert a field.
        BOOL bSuppressDisabled = FALSE;
        int nMaxResults = 5;
        COLORREF clrHighlight1 = static_cast<COLORREF>(-1);        // not in the document
        COLORREF clrHighlight2 = static_cast<COLORREF>(0xFF000000);  // the look's colour; not in the document
        BOOL bHiddenCategories = TRUE;
        BOOL bAlwaysRebuild = FALSE;
        int nLocation = 0;  // 0..2
        int nIcon = 0;      // 0..2
    };

    // Top of the record tree for the bar: it owns categories, contexts and the quick access
    // toolbar, and through them the panels and elements below.
    class XRibbonBar : public XBase {
    public:
        XRibbonBar() : XBase("RibbonBar") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        BOOL m_bToolTip = TRUE;
        BOOL m_bToolTipDescr = TRUE;
        BOOL m_bKeyTips = TRUE;
        BOOL m_bPrintPreview = TRUE;
        BOOL m_bDrawUsingFont = FALSE;
        XImage m_Images;
        XImage m_ImagesMedium;
        // Null until one is set, as with m_MainCategory and m_BackstageCategory, so test before
        // use. m_QAT and m_TabElements are held by value and exist in any bar.
        std::unique_ptr<XElementButtonMain> m_btnMain;
        std::unique_ptr<XCategoryMain> m_MainCategory;
        XQAT m_QAT;
        // A complete group record, so it brings its own two image lists, apart from the bar's
        // m_Images and m_ImagesMedium.
        XElementGroup m_TabElements;
        std::vector<std::unique_ptr<XCategory>> m_arCategories;
        std::vector<std::unique_ptr<XContext>> m_arContexts;
        BOOL m_bHelpHint = FALSE;
        CString m_strHelpHintText;
        BOOL m_bCommandSearch = FALSE;
        int m_nCommandSearchWidth = -1;
        CString m_strCommandSearchPrompt;
        CString m_strCommandSearchToolTip;
        CString m_strCommandSearchDescription;
        CString m_strCommandSearchKeys;
        XCommandSearchOptions m_CommandSearchOptions;
        BOOL m_bBackstageMode = FALSE;
        std::unique_ptr<XCategoryBackstage> m_BackstageCategory;
        BOOL m_bBackstagePageCaptions = FALSE;
    };

    class XStatusBar : public XBase {
    public:
        // Three parallel lists, one entry per element.
        struct XStatusElements {
            XElementArray m_arElements;
            CStringArray m_arLabels;
            CArray<int> m_arVisible;

            // Takes ownership of the element and adds one entry for it. Going through here keeps
            // the lists in step: the element at index 3 has its label and visibility at index 3
            // too. An entry added to or removed from one list alone would shift the pairs after
            // it.
            void Add(std::unique_ptr<XElement> element, const CString& label, BOOL visible);
            BOOL FromTag(const CString& text);
            void ToTag(CString& text) const;
        };

        XStatusBar() : XBase("StatusBar") {}
        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        // Two independent sets, each with its own labels and visibility, so an index into one
        // means nothing in the other.
        XStatusElements m_Elements;
        XStatusElements m_ExElements;
        XImage m_Images;
    };

    // Stands outside XBase and has no kind name, so CreateRecord cannot return it; its owner must
    // create and read it directly.
    class XApplicationModes {
    public:
        virtual ~XApplicationModes() = default;
        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        CStringArray m_arModeNames;
    };

    // ---- factories ---------------------------------------------------------

    // A new element record of the kind, or null for a name that is no element kind.
    static std::unique_ptr<XElement> CreateElementRecord(const CString& elementName);
    // Container kinds first, then element kinds.
    static std::unique_ptr<XBase> CreateRecord(const CString& elementName);
    // The record the text's "ELEMENT_NAME" names, read from the whole text.
    static std::unique_ptr<XBase> CreateRecordFromTag(const CString& text);

protected:
    // Passes version and flags on to the base; the version stamp starts at 0 there.
    CKTBaseRibbonInfo(int version, DWORD flags) : CKTBaseInfo(version, flags) {}

    // "VERSION" and "VERSION_STAMP" of the "HEADER" item. The version is
    // always written: a fresh description starts at 1, so an omitted 0
    // would not read back.
    void ReadVersions(CKTTagManager& header);
    void WriteVersions(CString& header) const;
};
