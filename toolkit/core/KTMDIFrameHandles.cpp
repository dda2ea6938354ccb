/*
 * Holds one shared pair, created on first call and returned by reference.
 */
#include "toolkit/core/KTMDIFrameHandles.h"

KTMDIFrameHandles& KTGetMDIFrameHandles()
{
    static KTMDIFrameHandles handles;
    return handles;
}
