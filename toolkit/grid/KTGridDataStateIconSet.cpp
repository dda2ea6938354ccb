#include "toolkit/grid/KTGridDataStateIconSet.h"

#include <algorithm>

int CKTGridDataStateIconSet::GetIconIndex(int count, int state, BOOL reversed)
{
    if (count <= 0) return -1;
    const int index = std::clamp(count * state / 100, 0, count - 1);
    return reversed ? count - 1 - index : index;
}
