// Umbrella header of the MFC-shaped face of the platform layer.
// Each class-library module adds its public header here as it is built.
#pragma once

#include <windows.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/COleDateTimeSpan.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CTimeSpan.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/COleVariant.h"
#include "platform/mfc/Sync.h"
#include "platform/mfc/CFileException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CStdioFile.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/TypedPtr.h"
#include "platform/mfc/AppProfile.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/CImageList.h"
#include "platform/afxgdi/Dc.h"
