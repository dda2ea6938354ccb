// Works out the children of one input's item in the inputs tree: its programs,
// each with its PMT PID and the elementary streams worth showing, from the
// input's program table, SDT and PID records.
//
// Thread contract: user-interface thread. BuildInputChildren takes the input's
// PSI lock for the whole walk (the input thread changes the tables under it);
// the PID records' kind lists and flags are written under that lock. The other
// functions expect the caller to hold it.
#pragma once

#include <string>
#include <vector>

#include "engine/PsiRecords.h"
#include "ui/panes/TreeNodePlan.h"

struct CPidRecord;
class CPidRecordTable;
class CTSInputContainer;

struct CInputTreeContext {
    bool atscMode = false;
    bool hexadecimal = false;      // PIDs as 0x%.4X instead of %.4d
    CPidRecordTable* pids = nullptr;  // the input's PID records
};

namespace inputtree {

// The PID's kind list: whether it holds the code, and the code added when
// absent (while there is room).
bool HasKind(const CPidRecord& record, int code);
void AddKind(CPidRecord& record, int code);
// A PID a PMT lists counts as announced until a packet of it is seen.
void MarkListedInPmt(CPidRecord& record);

// A PMT counts as valid once a section of it was stored.
bool IsPmtParsed(const CProgramEntry& program);

// The stream's item, or false when the stream gets none (unknown type, type
// 0x80 outside ATSC mode, type 6 without a known descriptor). Type 6 streams
// enter their kind into the PID's record as they are classified.
// `audio`/`video` are set when the stream counts as such for the program's image.
bool BuildStreamNode(const CProgramEntry& program, const CStreamEntry& stream, const CInputTreeContext& context,
                     CTreeNodePlan& node, bool& audio, bool& video);

// The program's item with its PMT PID and stream items; `title` is its text
// and `freeCaMode` the SDT service's free_CA_mode (0 without a service).
CTreeNodePlan BuildProgramNode(const CProgramEntry& program, const std::string& title, int freeCaMode,
                               const CInputTreeContext& context);

// Every program of the input in table order, under the input's PSI lock.
std::vector<CTreeNodePlan> BuildInputChildren(CTSInputContainer& input, bool hexadecimal);

}  // namespace inputtree
