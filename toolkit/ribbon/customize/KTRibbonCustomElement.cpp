/*
 * Records one command by id and name, and later makes a fresh element from it by copying the one
 * the bar finds for that id.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomElement.h"

#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"

CKTRibbonCustomElement::CKTRibbonCustomElement(const CKTBaseRibbonElement& element)
    : m_nID(int(element.GetID()))
{
    SetName(element.GetText());
}

CKTRibbonCustomElement::CKTRibbonCustomElement(const CKTRibbonCustomElement& other)
    : CObject(), m_nID(other.m_nID), m_nCustomIcon(other.m_nCustomIcon)
{
    SetName(other.m_strName);
}

void CKTRibbonCustomElement::SetName(LPCSTR name)
{
    m_strName = name != nullptr ? name : "";
    // "Cu&t" is kept as "Cut".
    m_strName.Remove('&');
}

CKTBaseRibbonElement* CKTRibbonCustomElement::CreateElement(CKTRibbonBar& bar) const
{
    CKTBaseRibbonElement* original = bar.FindElementByID(UINT(m_nID), FALSE, TRUE);
    if (original == nullptr) return nullptr;
    CKTBaseRibbonElement* copy = original->CreateCopy();
    if (copy == nullptr) return nullptr;
    // A copy without a text takes its tooltip first, so that the record is applied last.
    if (copy->GetText().IsEmpty()) copy->SetText(copy->GetToolTipText());
    copy->ApplyCustomElement(*this);
    return copy;
}
