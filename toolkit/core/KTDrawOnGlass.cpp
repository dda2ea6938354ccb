#include "toolkit/core/KTDrawOnGlass.h"

namespace {
BOOL g_drawOnGlass = FALSE;
}  // namespace

CKTDrawOnGlass::CKTDrawOnGlass(BOOL set) : m_previous(g_drawOnGlass)
{
    g_drawOnGlass = set;
}

CKTDrawOnGlass::~CKTDrawOnGlass()
{
    g_drawOnGlass = m_previous;
}

BOOL CKTDrawOnGlass::IsDrawOnGlass()
{
    return g_drawOnGlass;
}
