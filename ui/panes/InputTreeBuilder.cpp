/*
 * Turns an input's program tables into CTreeNodePlan values that describe tree items, without
 * touching a tree control. BuildInputChildren takes the PSI lock, sets up the context and finds
 * each program's title and scrambling state; BuildProgramNode then adds the PMT item and asks
 * BuildStreamNode about each stream. Building is not read-only: classifying a type 6 stream writes
 * to its PID record, and the stream's text is then completed from that record.
 */
#include "ui/panes/InputTreeBuilder.h"

#include <algorithm>
#include <cstdio>

#include "engine/PidRecord.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "ui/panes/InputTreeTexts.h"

namespace inputtree {
namespace {

constexpr COLORREF kInvalidPmtColour = RGB(200, 40, 40);
constexpr COLORREF kValidPmtColour = 0;

constexpr int kTagAc3 = 0x6A;
constexpr int kTagEnhancedAc3 = 0x7A;
constexpr int kTagAtscAc3 = 0x81;
constexpr int kTagSubtitling = 0x59;
constexpr int kTagTeletext = 0x56;

// None means the stream gets no item. Subtitle also covers teletext and does not count towards the
// program's image.
enum class EStreamClass { None, Video, Audio, Subtitle };

// Types are decimal here but hexadecimal in the name table: 27 is 0x1B and 128 is 0x80. Type 6
// yields None, which BuildStreamNode replaces with the result from the descriptors.
EStreamClass ClassOfType(int streamType, bool atscMode)
{
    switch (streamType) {
    case 1: case 2: case 27: case 232:
        return EStreamClass::Video;
    case 3: case 4: case 15: case 17: case 129:
        return EStreamClass::Audio;
    case 128:
        return atscMode ? EStreamClass::Video : EStreamClass::None;
    default:
        return EStreamClass::None;
    }
}

// The first known tag of a type-6 stream's descriptor loop decides its class;
// the walk stops at a descriptor that does not fit in what is left of the loop.
EStreamClass ClassifyPrivateStream(const CStreamEntry& stream, CPidRecord& record)
{
    const std::vector<uint8_t>& loop = stream.descriptors;
    // The walk is bounded by both the bytes held and the declared length; a negative length
    // becomes 0, so the loop does not start.
    const size_t length = std::min(loop.size(), size_t(std::max(stream.esInfoLength, 0)));
    // A descriptor is a tag byte, a length byte and that many payload bytes. The first test makes
    // loop[at + 1] readable for the second. In a 9-byte loop starting 0x0A 0x04, the step is 6; a
    // following 0x6A 0x01 needs 6 + 2 + 1 = 9 bytes, so it just fits and decides the class.
    for (size_t at = 0; at + 2 <= length && at + 2 + loop[at + 1] <= length; at += 2 + loop[at + 1]) {
        switch (loop[at]) {
        case kTagAc3: case kTagEnhancedAc3: case kTagAtscAc3:
            AddKind(record, kKindAc3);
            record.ac3Audio = 1;
            record.esKnown = 1;
            MarkListedInPmt(record);
            return EStreamClass::Audio;
        case kTagSubtitling:
            AddKind(record, kKindSubtitle);
            MarkListedInPmt(record);
            return EStreamClass::Subtitle;
        case kTagTeletext:
            AddKind(record, kKindTeletext);
            MarkListedInPmt(record);
            return EStreamClass::Subtitle;
        default:
            break;
        }
    }
    return EStreamClass::None;
}

}  // namespace

bool HasKind(const CPidRecord& record, int code)
{
    for (int i = 0; i < record.tableTypeCount; ++i)
        if (record.tableTypes[i] == code)
            return true;
    return false;
}

// Each rebuild classifies the same streams again, so without the duplicate test one code would
// fill the list. When the list is full, a new code is dropped silently.
void AddKind(CPidRecord& record, int code)
{
    if (!HasKind(record, code) && record.tableTypeCount < kMaxPidTableTypes)
        record.tableTypes[record.tableTypeCount++] = code;
}

// Only a presence of 0 changes, so a PID that already has another state is not set back to
// announced.
void MarkListedInPmt(CPidRecord& record)
{
    if (record.presence == 0)
        record.presence = 3;  // announced, not seen yet
}

namespace {

std::string StreamText(const CStreamEntry& stream, const CInputTreeContext& context)
{
    char text[128];
    // PID 256 with type 2 gives "PID: 0x0100  Type: 02 - Video MPEG-2", or "PID: 0256" in decimal
    // mode; the type is printed in decimal either way.
    std::snprintf(text, sizeof text, context.hexadecimal ? "PID: 0x%.4X  Type: %.2d - %s" : "PID: %.4d  Type: %.2d - %s",
                  stream.elementaryPid, stream.streamType, StreamTypeName(stream.streamType, context.atscMode));
    return text;
}

std::string PmtPidText(int pid, bool hexadecimal)
{
    char text[32];
    std::snprintf(text, sizeof text, hexadecimal ? "PMT_PID: 0x%.4X" : "PMT_PID: %.4d", pid);
    return text;
}

int ProgramImage(bool audio, bool video)
{
    if (audio && video)
        return kImageAudioVideo;
    if (audio)
        return kImageAudio;
    return video ? kImageVideo : kImageNoStreams;
}

}  // namespace

bool IsPmtParsed(const CProgramEntry& program)
{
    for (const CSectionCrc& crc : program.crcs)
        if (crc.has_value())
            return true;
    return false;
}

bool BuildStreamNode(const CProgramEntry& program, const CStreamEntry& stream, const CInputTreeContext& context,
                     CTreeNodePlan& node, bool& audio, bool& video)
{
    // The mask keeps the 13 bits of a PID, so the record index stays within 0 to 8191.
    const int pid = stream.elementaryPid & 0x1FFF;
    const bool carriesPcr = stream.elementaryPid == program.pcrPid;
    EStreamClass kind = ClassOfType(stream.streamType, context.atscMode);
    // This has to precede the suffix step at the end, which reads the kinds entered here. It also
    // writes to the record, so the caller must hold the PSI lock.
    if (stream.streamType == 6)
        kind = ClassifyPrivateStream(stream, (*context.pids)[pid]);
    node = CTreeNodePlan{};
    node.text = StreamText(stream, context);
    switch (kind) {
    case EStreamClass::None:
        return false;
    case EStreamClass::Video:
        node.image = carriesPcr ? kImageVideoPcr : kImageVideo;
        // The flags are only ever set here, never cleared, so they add up over all streams of a
        // program; the caller starts them at false.
        video = true;
        break;
    case EStreamClass::Audio:
        node.image = carriesPcr ? kImageAudioPcr : kImageAudio;
        audio = true;
        break;
    case EStreamClass::Subtitle:
        node.image = kImageSubtitle;
        break;
    }
    node.selectedImage = node.image;
    const CPidRecord& record = (*context.pids)[pid];
    // The suffix names every kind in the PID's record, not just the one found in this pass.
    if (stream.streamType == 6 && record.tableTypeCount > 0)
        node.text += EsKindSuffix(record.tableTypes, record.tableTypeCount);
    return true;
}

CTreeNodePlan BuildProgramNode(const CProgramEntry& program, const std::string& title, int freeCaMode,
                               const CInputTreeContext& context)
{
    CTreeNodePlan node;
    node.text = title;
    node.bold = true;
    node.colour = IsPmtParsed(program) ? kValidPmtColour : kInvalidPmtColour;

    CTreeNodePlan pmt;
    pmt.text = PmtPidText(program.pmtPid, context.hexadecimal);
    pmt.image = pmt.selectedImage = kImagePmtPid;
    // The PMT item comes first and is present even when no stream earns an item.
    node.children.push_back(std::move(pmt));

    bool audio = false;
    bool video = false;
    for (const CStreamEntry& stream : program.streams) {
        CTreeNodePlan child;
        if (BuildStreamNode(program, stream, context, child, audio, video))
            node.children.push_back(std::move(child));
    }
    // The image can be chosen only after the loop, once both flags are final. A program with
    // nothing but subtitles gets kImageNoStreams.
    node.image = node.selectedImage = ProgramImage(audio, video);
    node.stateImage = freeCaMode != 0 ? kStateScrambled : kStateFree;
    return node;
}

std::vector<CTreeNodePlan> BuildInputChildren(CTSInputContainer& input, bool hexadecimal)
{
    CPsiTableSet& tables = input.PsiTables();
    // Held until the return, since the loop refers directly to the program entries and SDT tables.
    // The result is handed back by value, so the caller can use it after the lock is released.
    CPsiLockGuard guard(tables.PsiLock());
    CInputTreeContext context;
    context.atscMode = tables.PsipMode() == kPsipAtsc;
    context.hexadecimal = hexadecimal;
    context.pids = &input.PidRecords();
    const bool sdtReceived = !tables.SdtTables().empty();
    const int transportStreamId = tables.Pat().transportStreamId;

    std::vector<CTreeNodePlan> programs;
    programs.reserve(tables.Programs().size());
    for (const CProgramEntry& program : tables.Programs()) {
        // This title remains when no SDT has arrived or FormatServiceName returns a negative
        // result.
        std::string title = "Program " + std::to_string(program.programNumber);
        int freeCaMode = 0;
        if (sdtReceived) {
            char name[CPsiTableSet::kServiceNameSize] = {};
            if (tables.FormatServiceName(transportStreamId, program.programNumber, name, false) >= 0)
                title = name;
            int table = -1;
            int service = -1;
            // The two indexes are used only on a result of 1; otherwise they could still be -1,
            // which the conversion to size_t would turn into a huge index.
            if (tables.FindStreamIndex(transportStreamId, program.programNumber, &table, &service) == 1)
                freeCaMode = tables.SdtTables()[size_t(table)].services[size_t(service)].freeCaMode;
        }
        programs.push_back(BuildProgramNode(program, title, freeCaMode, context));
    }
    return programs;
}

}  // namespace inputtree
