/*
 * Supplies the run-time class data for CHtmlView, derived from CView.
 */
#include "platform/afxframe/CHtmlView.h"

IMPLEMENT_DYNCREATE(CHtmlView, CView)
