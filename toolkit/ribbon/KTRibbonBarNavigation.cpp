// The ribbon's keyboard navigation: the next element for Tab and the
// arrow keys, found in the order of the elements or by their places.
#include <algorithm>

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"

namespace {

constexpr int kProbe = 5;

bool KeyDown(int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; }

bool IsTab(const CKTBaseRibbonElement* element) { return dynamic_cast<const CKTRibbonTab*>(element) != nullptr; }

bool Takes(const CKTBaseRibbonElement* element) { return element->IsFocusable() && !element->GetRect().IsRectEmpty(); }

CKTBaseRibbonElement* NextByTab(const CKTRibbonElementArray& elements, int current, BOOL leftScroll,
                                BOOL rightScroll, int& code, BOOL wrap)
{
    const int count = int(elements.size());
    const bool backwards = KeyDown(VK_SHIFT);
    const bool fromTab = IsTab(elements[size_t(current)]);
    int index = current;
    for (;;) {
        index += backwards ? -1 : 1;
        if (index >= count) {
            if (rightScroll) code = CKTRibbonBar::kNavScrollRight;
            else if (leftScroll) code = CKTRibbonBar::kNavFirst;
            if (code != 0 || !wrap) return nullptr;
            index = 0;
        } else if (index < 0) {
            if (leftScroll) code = CKTRibbonBar::kNavScrollLeft;
            else if (rightScroll) code = CKTRibbonBar::kNavLast;
            if (code != 0 || !wrap) return nullptr;
            index = count - 1;
        }
        if (index == current) return nullptr;
        CKTBaseRibbonElement* element = elements[size_t(index)];
        if (fromTab && IsTab(element)) continue;
        if (Takes(element)) return element;
    }
}

CKTBaseRibbonElement* FirstOfPanel(const CKTRibbonElementArray& elements, const CKTRibbonPanel* panel)
{
    for (CKTBaseRibbonElement* element : elements)
        if (element->GetParentPanel() == panel && Takes(element)) return element;
    return nullptr;
}

CKTBaseRibbonElement* NextSideways(const CKTRibbonElementArray& elements, const CRect& area,
                                   CKTBaseRibbonElement* current, bool right, bool byPanel, BOOL leftScroll,
                                   BOOL rightScroll, int& code)
{
    const CRect& from = current->GetRect();
    int top = from.top, bottom = from.bottom;
    if (current->IsLargeButton()) {
        top += from.Height() / 3;
        bottom -= from.Height() / 3;
    }
    const CKTRibbonPanel* ownPanel = current->GetParentPanel();
    int x = right ? from.right + 1 : from.left - kProbe - 1;
    bool wrapped = false;
    for (;;) {
        if (right && x > area.right) {
            if (rightScroll) code = CKTRibbonBar::kNavScrollRight;
            else if (leftScroll) code = CKTRibbonBar::kNavFirst;
            // One full pass over the area is all: an element outside it never ends the scan otherwise.
            if (code != 0 || wrapped) return nullptr;
            wrapped = true;
            x = area.left;
        } else if (!right && x + kProbe < area.left) {
            if (leftScroll) code = CKTRibbonBar::kNavScrollLeft;
            else if (rightScroll) code = CKTRibbonBar::kNavLast;
            if (code != 0 || wrapped) return nullptr;
            wrapped = true;
            x = area.right - kProbe;
        }
        const CRect strip(x, top, x + kProbe, bottom);
        CRect meet;
        if (meet.IntersectRect(strip, from)) return nullptr;
        for (CKTBaseRibbonElement* element : elements) {
            if (element == current || !Takes(element) || !meet.IntersectRect(strip, element->GetRect())) continue;
            if (!byPanel) return element;
            const CKTRibbonPanel* panel = element->GetParentPanel();
            if (panel == ownPanel) continue;
            return FirstOfPanel(elements, panel);
        }
        x += right ? kProbe : -kProbe;
    }
}

CKTBaseRibbonElement* NextVertically(const CKTRibbonElementArray& elements, const CRect& area,
                                     CKTBaseRibbonElement* current, bool down)
{
    const CRect& from = current->GetRect();
    const int centre = from.CenterPoint().x;
    for (int spread = 0;; spread += kProbe) {
        const CPoint leftStart(centre - spread, 0), rightStart(centre + spread, 0);
        if (leftStart.x < area.left && rightStart.x > area.right) return nullptr;
        for (int y = down ? from.bottom + 1 : from.top - 1; down ? y <= area.bottom : y >= area.top;
             y += down ? kProbe : -kProbe) {
            for (const CPoint point : {CPoint(leftStart.x, y), CPoint(rightStart.x, y)}) {
                if (!area.PtInRect(point)) continue;
                for (CKTBaseRibbonElement* element : elements) {
                    if (element == current || element->GetRect().IsRectEmpty() || !element->GetRect().PtInRect(point))
                        continue;
                    if (element->IsFocusable()) return element;
                }
            }
        }
    }
}

}  // namespace

CKTBaseRibbonElement* CKTRibbonBar::FindNextFocusElement(int key, const CKTRibbonElementArray& elements, CRect area,
                                                         CKTBaseRibbonElement* current, BOOL leftScroll,
                                                         BOOL rightScroll, int& code, BOOL wrap)
{
    code = kNavNone;
    const auto at = std::find(elements.begin(), elements.end(), current);
    if (current == nullptr || at == elements.end()) return nullptr;
    if (key == VK_TAB)
        return NextByTab(elements, int(at - elements.begin()), leftScroll, rightScroll, code, wrap);
    const bool byPanel = KeyDown(VK_CONTROL) && (key == VK_LEFT || key == VK_RIGHT);
    if (current->HandlesArrowKeys() && !byPanel) return nullptr;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        return NextSideways(elements, area, current, key == VK_RIGHT, byPanel, leftScroll, rightScroll, code);
    case VK_UP:
    case VK_DOWN: return NextVertically(elements, area, current, key == VK_DOWN);
    default: return nullptr;
    }
}
