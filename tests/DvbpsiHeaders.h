// The reference PSI decoder's headers stop with an error when a translation
// unit includes them twice, as a unity batch of tests may: every test
// includes them through this one guarded header.
#pragma once

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/sdt.h>
// after the descriptor types they use
#include <dvbpsi/atsc_mgt.h>
#include <dvbpsi/atsc_vct.h>
}
