// Builds a live ribbon from its description: the bar's settings, its
// application button, main and backstage categories, categories, context
// categories, panels and elements, the quick access toolbar's default
// state and the tab row; and a ribbon status bar's elements. Every step is
// virtual so that a derived constructor can change how one kind of record
// becomes an object. The description is only read.
#pragma once

#include "toolkit/ribbon/description/KTRibbonInfo.h"

class CKTBaseRibbonElement;
class CKTRibbonBar;
class CKTRibbonButton;
class CKTRibbonCategory;
class CKTRibbonMainPanel;
class CKTRibbonPanel;
class CKTRibbonStatusBar;
class CKTToolBarImages;

class CKTRibbonConstructor {
public:
    explicit CKTRibbonConstructor(const CKTRibbonInfo& info) : m_Info(info) {}
    virtual ~CKTRibbonConstructor() = default;
    CKTRibbonConstructor(const CKTRibbonConstructor&) = delete;
    CKTRibbonConstructor& operator=(const CKTRibbonConstructor&) = delete;

    virtual void ConstructRibbonBar(CKTRibbonBar& bar) const;
    virtual void ConstructStatusBar(CKTRibbonStatusBar& bar) const;

protected:
    using XElement = CKTBaseRibbonInfo::XElement;

    // A new element for the record (the caller owns it); null for a kind it does not know.
    virtual CKTBaseRibbonElement* CreateElement(const XElement& info) const;
    virtual CKTRibbonPanel* CreatePanel(CKTRibbonCategory& category, const CKTBaseRibbonInfo::XPanel& info) const;
    virtual CKTRibbonCategory* CreateCategory(CKTRibbonBar& bar, const CKTBaseRibbonInfo::XCategory& info) const;
    virtual CKTRibbonCategory* CreateContextCategory(CKTRibbonBar& bar, const CKTBaseRibbonInfo::XContext& context,
                                                     const CKTBaseRibbonInfo::XCategory& info) const;
    virtual CKTRibbonMainPanel* CreateMainCategory(CKTRibbonBar& bar,
                                                   const CKTBaseRibbonInfo::XCategoryMain& info) const;
    virtual CKTRibbonMainPanel* CreateBackstageCategory(CKTRibbonBar& bar,
                                                        const CKTBaseRibbonInfo::XCategoryBackstage& info) const;
    virtual CKTBaseRibbonElement* CreateMainButton(CKTRibbonBar& bar) const;
    virtual void SetID(CKTBaseRibbonElement& element, const CKTBaseInfo::XID& id) const;
    // An icon from the list in the button's large or small slot, at its large or small image index.
    virtual HICON SetButtonIcon(CKTRibbonButton& button, BOOL largeSlot, const CKTToolBarImages& images,
                                BOOL largeIndex) const;
    virtual void ConstructElement(CKTBaseRibbonElement& element, const XElement& info, BOOL subItems = TRUE) const;
    virtual void ConstructCompoundElement(CKTBaseRibbonElement& element, const XElement& info) const;
    virtual void ConstructQAT(CKTRibbonBar& bar, const CKTBaseRibbonInfo::XRibbonBar& info) const;
    virtual void ConstructTabElements(CKTRibbonBar& bar, const CKTBaseRibbonInfo::XRibbonBar& info) const;
    virtual void ConstructPanel(CKTRibbonPanel& panel, const CKTBaseRibbonInfo::XPanel& info) const;
    virtual void ConstructCategory(CKTRibbonCategory& category, const CKTBaseRibbonInfo::XCategory& info) const;
    virtual void ConstructMainCategory(CKTRibbonBar& bar, const CKTBaseRibbonInfo::XCategoryMain& info) const;
    virtual void ConstructBackstageCategory(CKTRibbonBar& bar, const CKTBaseRibbonInfo::XCategoryBackstage& info) const;

    const CKTRibbonInfo& GetInfo() const { return m_Info; }

private:
    const CKTRibbonInfo& m_Info;
};
