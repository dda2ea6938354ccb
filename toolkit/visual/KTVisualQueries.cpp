/*
 * Keeps one pointer to the installed answers and falls back on a shared default object while it is
 * null.
 */
#include "toolkit/visual/KTVisualQueries.h"

namespace {

CKTVisualQueries* g_installedVisualQueries = nullptr;

}  // namespace

void KTSetVisualQueries(CKTVisualQueries* queries)
{
    g_installedVisualQueries = queries;
}

CKTVisualQueries& KTGetVisualQueries()
{
    static CKTVisualQueries nothing;
    return g_installedVisualQueries != nullptr ? *g_installedVisualQueries : nothing;
}
