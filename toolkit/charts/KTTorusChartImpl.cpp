/*
 * Makes the torus renderer creatable by run-time class, inheriting the pie renderer's behaviour.
 */
#include "toolkit/charts/KTTorusChartImpl.h"

IMPLEMENT_DYNCREATE(CKTTorusChartImpl, CKTPieChartImpl)
