#include "toolkit/controls/customize/ButtonsList.h"

#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNAMIC(CButtonsList, CButton)

void CButtonsList::Redraw()
{
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CButtonsList::SetImageList(CKTToolBarImages* images)
{
    m_pImages = images;
    Redraw();
}

void CButtonsList::AddButton(CKTToolbarButton* button)
{
    if (button == nullptr) return;
    m_buttons.push_back(button);
    Redraw();
}

void CButtonsList::RemoveAllButtons()
{
    m_buttons.clear();
    m_pSelected = nullptr;
    Redraw();
}

CKTToolbarButton* CButtonsList::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)] : nullptr;
}

BOOL CButtonsList::SelectImageByIndex(int image)
{
    m_pSelected = nullptr;
    if (image >= 0)
        for (CKTToolbarButton* button : m_buttons)
            if (button->GetImage() == image) {
                m_pSelected = button;
                break;
            }
    Redraw();
    return m_pSelected != nullptr || image < 0;
}
