/*
 * Searches a group tree depth first, left branch before right, ending at the first slider whose
 * IsDefault answers true.
 */
#include "toolkit/docking/KTBarContainerTree.h"

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTSlider.h"

bool HoldsGroupSlider(const CKTBarContainer* node)
{
    if (node == nullptr) return false;
    if (node->GetSlider() != nullptr && node->GetSlider()->IsDefault()) return true;
    return HoldsGroupSlider(node->GetLeftContainer()) || HoldsGroupSlider(node->GetRightContainer());
}
