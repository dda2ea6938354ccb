/*
 * Defines the runtime class through which MFC can create RecordingObject dynamically.
 */
#include "VisualTestKinds.h"

IMPLEMENT_DYNCREATE(RecordingObject, CKTBaseVisualObject)
