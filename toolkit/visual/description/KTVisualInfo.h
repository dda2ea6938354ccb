// The description of a visual container as tagged text: a document object
// holding one container record, which owns one record per element. The
// records carry data only; readers take a record's own items (never one
// nested inside a sub-block) and writers leave out values equal to their
// defaults. A description lives for one load or one save.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/visual/KTScrollBarCustomColors.h"
#include "toolkit/ribbon/description/KTBaseInfo.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/visual/KTEditColors.h"
#include "toolkit/visual/KTVisualContainerColorTheme.h"
#include "toolkit/visual/KTWndHostColors.h"

class CKTTagManager;

class CKTVisualInfo : public CKTBaseInfo {
public:
    static constexpr int kVersion = 1;
    static constexpr int kDefaultDpi = 96;

    // The base of every element kind: id, rectangle and three flags.
    class XElement : public CKTBaseInfo::XBase {
    public:
        explicit XElement(LPCSTR elementName);

        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        // The current colour set ("COLORS") and the stored themes; kinds
        // without colours read nothing, write nothing and have no themes.
        virtual BOOL ColorsFromTag(const CString& text);
        virtual void ColorsToTag(CString& text) const;
        virtual int GetColorThemeCount() const;
        // Parses one theme and appends it; the index is not used.
        virtual BOOL ColorThemeFromTag(const CString& text, int index);
        // An index outside the themes raises the invalid-argument exception.
        virtual void ColorThemeToTag(CString& text, int index) const;

        // Takes "VISUAL_THEMES" out of the manager's text and hands each
        // "VISUAL_THEME" in it to ColorThemeFromTag.
        void ReadColorThemes(CKTTagManager& manager);
        // "VISUAL_THEMES" with every theme, nothing without themes.
        void WriteColorThemes(CString& text) const;

        XID m_ID;
        CRect m_rect;
        BOOL m_bIsVisible = TRUE;
        BOOL m_bIsEnabled = TRUE;
        BOOL m_bIsAutoDestroy = TRUE;
    };

    // The root of the value-carrying sub-records; the kind word is chosen by
    // the derived class and written, never read back.
    class XData {
    public:
        explicit XData(LPCSTR dataName) : m_strDataName(dataName) {}
        virtual ~XData() = default;
        XData(const XData&) = delete;
        XData& operator=(const XData&) = delete;

        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        const CString& GetDataName() const { return m_strDataName; }

        CString m_strDataName;
        double m_dblValue = 0.0;
    };

    // A picture from a resource or a file.
    class XImage {
    public:
        XImage() = default;
        virtual ~XImage() = default;

        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        XID m_ID;
        CString m_strType;
        CString m_strPath;
        CSize m_sizeIcon;
        BOOL m_bIsAlphaIcon = FALSE;
        BOOL m_bIsIgnoreAlphaBitmap = FALSE;
        BOOL m_bMapTo3D = FALSE;
        double m_dblLightRatio = 1.0;
        CKTColor m_clrTheme;
        double m_dblDestWidth = 0.0;
        double m_dblDestHeight = 0.0;
    };

    // The container's own scroll bars.
    class XScrollBars {
    public:
        XScrollBars() = default;
        virtual ~XScrollBars() = default;

        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        BOOL m_bIsEnabled = FALSE;
        int m_nAutoHide = 2;
        int m_nStyle = 0;  // 0..4
        CKTVisualScrollBarColorTheme m_ColorTheme;
    };

    // Window-style scroll bars of a hosted grid.
    class XWinScrollBars {
    public:
        XWinScrollBars() = default;
        virtual ~XWinScrollBars() = default;

        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        int m_nStyle = 1;  // 0..4
        CKTScrollBarCustomColors m_Colors;
    };

    // The container: its look, its scroll bars, its elements (owned) and its
    // named colour themes.
    class XContainer : public CKTBaseInfo::XBase {
    public:
        XContainer();
        ~XContainer() override;

        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;
        // Parses one named theme and appends it; the index is not used.
        virtual BOOL ColorThemeFromTag(const CString& text, int index);
        virtual void ColorThemeToTag(CString& text, int index) const;

        // Deletes every element, in order.
        void RemoveElements();

        BOOL m_bDynamicObjectsOnTop = TRUE;
        CRect m_rect;
        CKTBrush m_brFill;
        CKTBrush m_brOutline;
        XScrollBars m_ScrollBars;
        CArray<XElement*, XElement*> m_arElements;
        CArray<CKTVisualContainerColorTheme, const CKTVisualContainerColorTheme&> m_arColorThemes;
        CStringArray m_arThemeNames;
        int m_nSelectedTheme = -1;
        int m_nDPI = kDefaultDpi;
    };

    // An element that hosts a child window.
    class XControlElement : public XElement {
    public:
        explicit XControlElement(LPCSTR elementName);

        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;

        CKTTextFormat m_fmtText;
        CString m_strRTCName;
    };

    class XElementControlHost : public XControlElement {
    public:
        XElementControlHost();

        BOOL ColorsFromTag(const CString& text) override;
        void ColorsToTag(CString& text) const override;
        int GetColorThemeCount() const override;
        BOOL ColorThemeFromTag(const CString& text, int index) override;
        void ColorThemeToTag(CString& text, int index) const override;

        CKTWndHostColors m_Colors;
        CArray<CKTWndHostColors, const CKTWndHostColors&> m_arColorThemes;
    };

    class XElementControlEdit : public XControlElement {
    public:
        XElementControlEdit();

        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;
        BOOL ColorsFromTag(const CString& text) override;
        void ColorsToTag(CString& text) const override;
        int GetColorThemeCount() const override;
        BOOL ColorThemeFromTag(const CString& text, int index) override;
        void ColorThemeToTag(CString& text, int index) const override;

        CString m_strText;
        CString m_strPrompt;
        CKTEditColors m_Colors;
        CArray<CKTEditColors, const CKTEditColors&> m_arColorThemes;
    };

    class XElementControlGrid : public XControlElement {
    public:
        // The grid's header options.
        struct XHeader {
            BOOL m_bIsEnabled = TRUE;
            BOOL m_bSelectAllMarker = TRUE;
            BOOL m_bDragItems = TRUE;
            int m_nFlags = -1;  // -1: the grid's default set
        };

        XElementControlGrid();

        BOOL FromTag(const CString& text) override;
        void ToTag(CString& text) const override;
        // The current set without its scroll-bar part, which travels in
        // the grid's "SCROLLBARS".
        BOOL ColorsFromTag(const CString& text) override;
        void ColorsToTag(CString& text) const override;
        int GetColorThemeCount() const override;
        BOOL ColorThemeFromTag(const CString& text, int index) override;
        void ColorThemeToTag(CString& text, int index) const override;

        CKTGridColors m_Colors;
        CArray<CKTGridColors, const CKTGridColors&> m_arColorThemes;
        XHeader m_Header;
    };

    // Gauge elements and the parts of gauges with scales
    // (KTVisualInfoGauges.h).
    class XGaugeElement;
    class XGaugeScale;
    class XCircularScale;
    class XLinearScale;
    class XGaugeData;
    class XCircularPointer;
    class XKnobPointer;
    class XLinearPointer;
    class XGaugeColoredRange;
    class XCircularColoredRange;
    class XLinearColoredRange;
    class XGaugeLevelBar;
    class XElementCircular;
    class XElementKnob;
    class XElementAnalogClock;
    class XElementLinear;
    class XStaticGaugeElement;
    class XElementFrame;
    class XElementImage;
    class XElementColor;
    class XElementText;
    class XElementSwitch;
    class XElementNumeric;
    class XElementNumericDateTime;
    class XElementDigitalClock;
    class XElementCircularProgress;
    // Tag clouds and tree maps (KTVisualInfoClouds.h).
    class XElementTagCloud;
    class XTagCloudData;
    class XElementTreeMap;
    class XTreeMapData;
    class XTreeMapNode;
    class XTreeMapGroup;
    // Charts (KTVisualInfoChart.h).
    class XElementChart;
    // Diagram items (KTVisualInfoDiagrams.h).
    class XDiagramID;
    class XDiagramAnchorPoint;
    class XDiagramArrow;
    class XDiagramTextData;
    class XDiagramElement;
    class XElementDiagramCustom;
    class XElementDiagramShape;
    class XElementDiagramTable;
    class XElementDiagramImage;
    class XDiagramElementConnector;
    class XElementDiagramConnector;
    class XElementDiagramConnectorShelf;
    class XElementDiagramConnectorElbow;
    // Tile boards (KTVisualInfoTiles.h).
    class XWinUIBaseElement;
    class XWinUICaptionButton;
    class XWinUIGroupCaption;
    class XWinUITile;
    class XElementWinUITiles;

    CKTVisualInfo();
    ~CKTVisualInfo() override;

    // A whole document (an XML declaration before the root is ignored),
    // read under the description's damage check (CKTBaseInfo::FromTag);
    // false without the root or its "HEADER", and for a damaged text.
    virtual BOOL ReadFromXml(const CString& text) { return FromTag(text); }
    // Appends the whole document, without a declaration.
    virtual void WriteToXml(CString& text) const;

    void ToTag(CString& text) const override;

    XContainer& GetContainer() { return m_Container; }
    const XContainer& GetContainer() const { return m_Container; }
    void SetVersion(int version) { m_nVersion = version; }

    // Factories: a new record for a kind word, or null for a word the
    // factory does not know (words are compared exactly).
    static XElement* CreateElement(const CString& text);
    static XBase* CreateElementByName(const CString& name);
    static XElement* CreateGaugeElementByName(const CString& name);
    static XElement* CreateDiagramElementByName(const CString& name);
    static XElement* CreateControlElementByName(const CString& name);
    static XData* CreateData(const CString& text);
    static XData* CreateDataByName(const CString& name);
    // Tree-map items by their "NAME": "TreeMapNode" or "TreeMapGroup".
    static XTreeMapData* CreateTreeMapData(const CString& text);
    static XTreeMapData* CreateTreeMapDataByName(const CString& name);

protected:
    BOOL ReadDocument(const CString& text) override;

private:
    XContainer m_Container;
};
