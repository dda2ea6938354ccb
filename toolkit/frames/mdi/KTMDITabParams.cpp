/*
 * Reads the border size at construction, replacing the header's -1 default.
 */
#include "toolkit/frames/mdi/KTMDITabParams.h"

#include "toolkit/themes/KTVisualManager.h"

CKTMDITabParams::CKTMDITabParams() : m_nTabBorderSize(CKTVisualManager::Current()->GetMDITabsBordersSize()) {}
