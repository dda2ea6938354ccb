/*
 * Derives per-PID video and audio parameters from PES packets and keeps the latest record of each.
 * FromPmt condenses a PMT entry into the context AnalysePes needs; AnalysePes checks the packet,
 * picks a parser by stream id and stream type, and the Store methods publish a record only when it
 * differs in a way that counts. The analysing thread reads its own state without a lock but
 * changes records and flags under m_recordLock, which the query methods also hold while copying.
 * Parser carry-over and the audio memo stay outside that lock and belong to the analysing thread
 * alone.
 */
#include "engine/EsAnalyser.h"

#include "core/AppSettings.h"
#include "core/MessageIds.h"
#include "engine/AudioEsParsers.h"
#include "engine/EsLogText.h"
#include "core/LogEntry.h"

namespace {

constexpr size_t kPesHeaderBytes = 6;
constexpr size_t kPesOptionalHeaderBytes = 9;
constexpr uint8_t kPrivateStream1 = 0xBD;
constexpr uint8_t kExtendedStreamId = 0xFD;
constexpr int kFirstStreamTypeCode = 0x100;
constexpr int kLastStreamTypeCode = 0x1FF;

constexpr int kStreamTypeMpeg1Audio = 0x03;
constexpr int kStreamTypeMpeg2Audio = 0x04;
constexpr int kStreamTypePrivateData = 0x06;
constexpr int kStreamTypeAdts = 0x0F;
constexpr int kStreamTypeLatm = 0x11;
constexpr int kStreamTypeH264 = 0x1B;
constexpr int kStreamTypeAtscAc3 = 0x81;
constexpr int kStreamTypeAtscEac3 = 0x87;
constexpr int kStreamTypeSdiVideo = 0xE8;

constexpr uint8_t kTagVbiTeletext = 0x46;
constexpr uint8_t kTagTeletext = 0x56;
constexpr uint8_t kTagSubtitling = 0x59;
constexpr uint8_t kTagAc3 = 0x6A;
constexpr uint8_t kTagEac3 = 0x7A;
constexpr uint8_t kTagAtscAc3 = 0x81;

constexpr size_t kAc3SyncBytes = 2;
// This many bytes must remain before a frame's size is read from its header.
constexpr size_t kAc3HeaderBytes = 6;

// Stream ids whose PES header has no optional fields.
bool HasOptionalPesHeader(uint8_t streamId)
{
    // For these ids the payload starts right after the six fixed bytes; reading a header length
    // from byte 8 would take payload for header.
    switch (streamId) {
    case 0xBC: case 0xBE: case 0xBF: case 0xF0: case 0xF1: case 0xF2: case 0xF8: case 0xFF: return false;
    default: return true;
    }
}

bool IsVideoStreamId(uint8_t streamId) { return streamId >= 0xE0 && streamId <= 0xEF; }
bool IsAudioStreamId(uint8_t streamId) { return streamId >= 0xC0 && streamId <= 0xDF; }

bool MayCarryAc3(int streamType)
{
    return streamType == kStreamTypePrivateData || streamType == kStreamTypeAtscAc3 ||
           streamType == kStreamTypeAtscEac3;
}

bool IsAc3Sync(const uint8_t* p) { return p[0] == 0x0B && p[1] == 0x77; }

int SubKindOfDescriptor(uint8_t tag)
{
    switch (tag) {
    case kTagVbiTeletext: case kTagTeletext: return kEsSubKindTeletext;
    case kTagSubtitling: return kEsSubKindSubtitle;
    case kTagAc3: case kTagAtscAc3: return kEsSubKindAc3;
    case kTagEac3: return kEsSubKindEac3;
    default: return kEsSubKindNone;
    }
}

// E-AC-3 interleaves the frames of dependent substreams (extra channels) and of
// further programmes with those of the first programme; its frames alone make
// the record, which would otherwise change from frame to frame.
bool IsFirstProgramFrame(const CAc3Header& header)
{
    // Plain AC-3 passes at once. In E-AC-3, strmtyp 1 fails whatever its substreamid, and strmtyp
    // 0 with substreamid 1 fails as a further programme.
    constexpr int kDependentSubstream = 1;
    return !header.enhanced || (header.strmtyp != kDependentSubstream && header.substreamid == 0);
}

// The fields of an MPEG audio header that change from frame to frame in a
// steady stream; a difference in these alone is no new stream information.
CMpegAudioHeader WithoutFrameVariations(CMpegAudioHeader header)
{
    // The header is a copy, so the caller's stays whole. A 128 kbit/s Layer III stream at 44.1 kHz
    // mixes frames of 417 and 418 bytes through padding alone, and would otherwise look new again
    // and again.
    header.paddingBit = 0;
    header.privateBit = 0;
    header.modeExtension = 0;
    header.frameLength = 0;
    return header;
}

}  // namespace

CEsStreamContext CEsStreamContext::FromPmt(int streamType, const uint8_t* descriptors, size_t length)
{
    CEsStreamContext context;
    // The offset marks a code as set: type 0x1B becomes 0x11B, and the mask keeps the result
    // within the range AnalysePes accepts.
    context.streamTypeCode = kFirstStreamTypeCode + (streamType & 0xFF);
    switch (streamType) {
    case kStreamTypeMpeg1Audio: case kStreamTypeMpeg2Audio: case kStreamTypeAdts: case kStreamTypeLatm:
    case kStreamTypeAtscAc3:
        context.declaredAudio = true;
        break;
    case kStreamTypeSdiVideo:
        context.firstSubKind = kEsSubKindSdiVideo;
        break;
    default:
        break;
    }
    // Each step moves past one whole descriptor; one that does not fit ends the walk.
    for (size_t at = 0; descriptors != nullptr && at + 2 <= length && at + 2 + descriptors[at + 1] <= length;
         at += 2 + descriptors[at + 1]) {
        const int subKind = SubKindOfDescriptor(descriptors[at]);
        if (subKind == kEsSubKindNone)
            continue;
        // The first recognised descriptor wins, and a kind already set from the stream type is
        // kept. Later AC-3 descriptors still set the flags below.
        if (context.firstSubKind == kEsSubKindNone)
            context.firstSubKind = subKind;
        if (subKind == kEsSubKindAc3 || subKind == kEsSubKindEac3) {
            context.ac3SubKind = true;
            // Type 0x06 says nothing about its content, so only the descriptor can declare it
            // audio. With tag 0x6A it yields code 0x106, ac3SubKind and declaredAudio.
            if (streamType == kStreamTypePrivateData)
                context.declaredAudio = true;
        }
    }
    return context;
}

CEsAnalyser::CEsAnalyser(CTSInputContainer* owner) : m_owner(owner) {}

CEsAnalyser::~CEsAnalyser()
{
    // Relaxed order suffices only because no other thread may still be using the analyser here.
    for (auto& slot : m_pids)
        delete slot.load(std::memory_order_relaxed);
}

// Creates a PID's state on its first valid packet. The pid must already be range-checked, and only
// one thread may call this, since two creators could overwrite each other's pointer.
CEsAnalyser::CPidState& CEsAnalyser::StateOf(int pid)
{
    CPidState* state = m_pids[pid].load(std::memory_order_relaxed);
    if (state == nullptr) {
        state = new CPidState;
        // Release pairs with the acquire in FindState, so a reader that sees the pointer also sees
        // a fully constructed state.
        m_pids[pid].store(state, std::memory_order_release);
    }
    return *state;
}

// The pointer stays valid until the destructor, but the record and flags behind it may be read
// from other threads only under m_recordLock.
const CEsAnalyser::CPidState* CEsAnalyser::FindState(int pid) const
{
    if (pid < 0 || pid >= kPidCount)
        return nullptr;
    return m_pids[pid].load(std::memory_order_acquire);
}

// States are cleared in place, not deleted, so pointers already loaded stay valid. This also wipes
// the carry-over and memo that AnalysePes uses without the lock, so the two must not overlap.
void CEsAnalyser::Reset()
{
    CLockHold guard(m_recordLock);
    for (auto& slot : m_pids) {
        CPidState* state = slot.load(std::memory_order_relaxed);
        if (state != nullptr)
            *state = CPidState{};
    }
}

bool CEsAnalyser::VideoInfo(int pid, CVideoEsInfo& out) const
{
    CLockHold guard(m_recordLock);
    const CPidState* state = FindState(pid);
    if (state == nullptr || !state->flags.hasVideo)
        return false;
    // The whole record is copied under the lock, so a caller cannot get a mix of two records; on
    // false, `out` is left untouched.
    out = state->video;
    return true;
}

bool CEsAnalyser::AudioInfo(int pid, CAudioEsInfo& out) const
{
    CLockHold guard(m_recordLock);
    const CPidState* state = FindState(pid);
    if (state == nullptr || !state->flags.hasAudio)
        return false;
    out = state->audio;
    return true;
}

CEsPidFlags CEsAnalyser::Flags(int pid) const
{
    CLockHold guard(m_recordLock);
    const CPidState* state = FindState(pid);
    // A PID without state, or out of range, reports default flags instead of an error.
    return state != nullptr ? state->flags : CEsPidFlags{};
}

bool CEsAnalyser::TakeRefresh(int pid)
{
    CPidState* state = pid >= 0 && pid < kPidCount ? m_pids[pid].load(std::memory_order_acquire) : nullptr;
    // Only this thread sets the flag: while it is clear there is nothing to take, and no lock to take.
    if (state == nullptr || !state->flags.refresh)
        return false;
    CLockHold guard(m_recordLock);
    const bool refresh = state->flags.refresh;
    // Reading and clearing under one lock hands each raised flag out once; changes made between
    // two calls merge into one refresh.
    state->flags.refresh = false;
    return refresh;
}

void CEsAnalyser::AnalysePes(const uint8_t* pes, size_t length, int pid, const CEsStreamContext& stream)
{
    if (pes == nullptr || length < kPesHeaderBytes || pid < 0 || pid >= kPidCount)
        return;
    if (stream.streamTypeCode < kFirstStreamTypeCode || stream.streamTypeCode > kLastStreamTypeCode)
        return;
    if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
        return;
    const uint8_t streamId = pes[3];
    const size_t pesLength = (static_cast<size_t>(pes[4]) << 8) | pes[5];
    const bool video = IsVideoStreamId(streamId);
    // The declared length must match exactly: a 1000-byte packet has to say 994. Zero, meaning
    // unbounded, is accepted for video ids only.
    if (pesLength != length - kPesHeaderBytes && !(pesLength == 0 && video))
        return;
    size_t payloadAt = kPesHeaderBytes;
    if (HasOptionalPesHeader(streamId)) {
        if (length < kPesOptionalHeaderBytes)
            return;
        // Byte 8 counts the optional header bytes: with 5 there, the payload starts at 14. A start
        // equal to the length is allowed and gives an empty payload.
        payloadAt = kPesOptionalHeaderBytes + pes[8];
        if (payloadAt > length)
            return;
    }
    const uint8_t* payload = pes + payloadAt;
    const size_t payloadLength = length - payloadAt;
    const int streamType = stream.streamTypeCode - kFirstStreamTypeCode;

    CPidState& state = StateOf(pid);
    // A PID the PMT declares as audio is known before its first header parses. As a result
    // StoreMpegAudio may log even the first record, and StoreAc3Frame compares the first frame
    // with the default fields.
    if (stream.declaredAudio && !state.flags.known) {
        CLockHold guard(m_recordLock);
        state.flags.known = true;
    }
    // The stream id picks the branch, and the stream type only refines it within that branch.
    if (video) {
        AnalyseVideo(state, pid, streamType, payload, payloadLength);
    } else if (streamId == kPrivateStream1) {
        AnalysePrivateStream(state, pid, stream, payload, payloadLength);
    } else if (streamId == kExtendedStreamId) {
        // This id is not specific to AC-3, so the stream type or a descriptor must point to it
        // before the payload is searched.
        if (MayCarryAc3(streamType) || stream.ac3SubKind)
            ScanAc3Frames(state, payload, payloadLength);
    } else if (IsAudioStreamId(streamId)) {
        AnalyseAudio(state, pid, streamType, payload, payloadLength);
    }
}

void CEsAnalyser::AnalyseVideo(CPidState& state, int pid, int streamType, const uint8_t* payload, size_t length)
{
    if (streamType == kStreamTypeSdiVideo)
        return;  // its record comes from the PMT's descriptor
    CVideoEsInfo record;
    // Types other than H.264 go to the MPEG-2 parser. The carry belongs to this PID and links its
    // successive packets, while m_scratch is shared by all PIDs. A negative result leaves the
    // stored record as it is.
    const int result = streamType == kStreamTypeH264 ? ParseH264Pes(state.carry, payload, length, m_scratch, record)
                                                     : ParseMpeg2VideoPes(state.carry, payload, length, record);
    if (result >= 0)
        StoreVideo(state, pid, streamType, record);
}

void CEsAnalyser::AnalysePrivateStream(CPidState& state, int pid, const CEsStreamContext& stream,
                                       const uint8_t* payload, size_t length)
{
    const int streamType = stream.streamTypeCode - kFirstStreamTypeCode;
    // AAC may also travel under the private stream id; the stream type then decides, before any
    // AC-3 search.
    if (streamType == kStreamTypeAdts || streamType == kStreamTypeLatm) {
        AnalyseAudio(state, pid, streamType, payload, length);
        return;
    }
    // Type 0x06 is shared by teletext, subtitles and AC-3, and the bytes 0B 77 in text data could
    // pass for a sync word. The first recognised descriptor therefore rules the search out.
    const bool textStream =
        stream.firstSubKind == kEsSubKindTeletext || stream.firstSubKind == kEsSubKindSubtitle;
    if (MayCarryAc3(streamType) && !textStream)
        ScanAc3Frames(state, payload, length);
}

void CEsAnalyser::AnalyseAudio(CPidState& state, int pid, int streamType, const uint8_t* payload, size_t length)
{
    CAudioEsInfo record;
    if (streamType == kStreamTypeAdts) {
        if (ParseAdtsHeader(payload, length, record) >= 0)
            StoreAac(state, record);
    } else if (streamType == kStreamTypeLatm) {
        // Any type other than the two AAC ones falls through to the MPEG audio parser, so the
        // header itself must prove the format.
        if (ParseLatmHeader(payload, length, record) >= 0)
            StoreAac(state, record);
    } else if (ParseMpegAudioHeader(payload, length, record, state.audioMemo) >= 0) {
        StoreMpegAudio(state, pid, record);
    }
}

void CEsAnalyser::StoreVideo(CPidState& state, int pid, int streamType, const CVideoEsInfo& record)
{
    // No lock is needed to read here, as this thread is the one that writes the record.
    if (state.flags.hasVideo && record == state.video)
        return;
    // The first record is stored without a log line; only a change from an earlier one is logged.
    // Logging comes before the lock, so readers do not wait for it.
    if (state.flags.known && state.flags.hasVideo) {
        // pic_struct may change from picture to picture; that alone is no new information.
        CVideoEsInfo other = record;
        other.pictureStructure = state.video.pictureStructure;
        // The stored record keeps its earlier pictureStructure in this case, and no refresh is
        // raised.
        if (other == state.video)
            return;
        if (AppSettings().m_logNewVideoInfo.Get() != 0)
            Log(pid, streamType == kStreamTypeH264 ? FormatH264VideoLine(record) : FormatMpeg2VideoLine(record));
    }
    CLockHold guard(m_recordLock);
    state.video = record;
    state.flags.hasVideo = true;
    state.flags.known = true;
    state.flags.refresh = true;
}

void CEsAnalyser::StoreAac(CPidState& state, const CAudioEsInfo& record)
{
    // Cleared even if the record is unchanged: were it left set, a later AC-3 memo hit would be
    // taken as already stored and skipped.
    state.audioIsMemo = false;
    if (state.flags.hasAudio && record == state.audio)
        return;
    CLockHold guard(m_recordLock);
    state.audio = record;
    state.flags.hasAudio = true;
    state.flags.known = true;
    state.flags.refresh = true;
}

void CEsAnalyser::StoreMpegAudio(CPidState& state, int pid, const CAudioEsInfo& record)
{
    state.audioIsMemo = false;
    // mpegValid comes first because the stored record may be AAC or AC-3, whose MPEG fields say
    // nothing about this stream.
    if (state.flags.hasAudio && state.audio.mpegValid &&
        WithoutFrameVariations(record.mpeg) == WithoutFrameVariations(state.audio.mpeg))
        return;
    if (state.flags.known && AppSettings().m_logNewAudioInfo.Get() != 0)
        Log(pid, FormatMpegAudioLine(record.mpeg));
    CLockHold guard(m_recordLock);
    state.audio = record;
    state.flags.hasAudio = true;
    state.flags.known = true;
    state.flags.refresh = true;
}

void CEsAnalyser::ScanAc3Frames(CPidState& state, const uint8_t* payload, size_t length)
{
    if (IsAes3AudioPayload(payload, length))
        return;
    const int carried = state.carry.ac3CarryOver;
    // Cleared before the search so that an offset serves one packet only; a packet without a frame
    // running to its end leaves none behind.
    state.carry.ac3CarryOver = -1;
    size_t at = 0;
    // The offset counts only if a sync word really stands there. After a lost packet it usually
    // does not, and the search starts from byte 0.
    if (carried >= 0 && static_cast<size_t>(carried) + kAc3SyncBytes <= length && IsAc3Sync(payload + carried))
        at = static_cast<size_t>(carried);
    // Every pass moves forward by at least one byte.
    while (at + kAc3HeaderBytes <= length) {
        if (!IsAc3Sync(payload + at)) {
            ++at;
            continue;
        }
        const int frameBytes = Ac3FrameBytes(payload + at);
        if (frameBytes <= 0) {
            ++at;
            continue;
        }
        const size_t next = at + static_cast<size_t>(frameBytes);
        // A sync word can occur by chance inside audio data, so a frame counts only if another
        // starts right behind it. When just one byte is left, 0x0B alone is enough.
        if (next < length) {
            const bool followed = payload[next] == 0x0B && (next + 1 == length || payload[next + 1] == 0x77);
            if (!followed) {
                ++at;
                continue;
            }
        } else {
            // A 768-byte frame at 1500 in a 2000-byte payload ends at 2268, so the next frame is
            // expected at 268 in the next payload. A frame ending exactly with the payload gives
            // 0.
            state.carry.ac3CarryOver = static_cast<int>(next - length);
        }
        CAudioEsInfo record;
        if (!ParseAc3Header(payload + at, length - at, record, state.audioMemo))
            return;
        // The remembered header, already stored: storing it again would change nothing.
        const bool stored = state.audioMemo.lastHit && state.audioIsMemo;
        // The memo no longer stands for the stored record, so a later hit must go through
        // StoreAc3Frame again.
        if (!state.audioMemo.lastHit)
            state.audioIsMemo = false;
        // Frames of other substreams are not stored, but they are still stepped over whole and
        // still set the carry-over.
        if (IsFirstProgramFrame(record.ac3) && !stored) {
            StoreAc3Frame(state, record);
            state.audioIsMemo = state.audioMemo.size != 0;
        }
        at = next;
    }
}

void CEsAnalyser::StoreAc3Frame(CPidState& state, const CAudioEsInfo& record)
{
    if (state.flags.hasAudio && record == state.audio)
        return;
    const CAc3Header& stored = state.audio.ac3;
    const CAc3Header& now = record.ac3;
    // Worked out before the assignment below, because `stored` refers into state.audio and would
    // then equal the new header. A change in any other field updates the record without raising a
    // refresh.
    const bool shownChange = !state.flags.known || stored.bsmod != now.bsmod || stored.acmod != now.acmod ||
                             stored.frameLength != now.frameLength || stored.bitRateKbps != now.bitRateKbps ||
                             stored.sampleRate != now.sampleRate;
    CLockHold guard(m_recordLock);
    state.audio = record;
    state.flags.hasAudio = true;
    state.flags.known = true;
    if (shownChange)
        state.flags.refresh = true;
}

void CEsAnalyser::Log(int pid, const std::string& text) const
{
    // The text is passed as an argument to "%s", so a percent sign in it is not read as a format.
    PostLogEntry(m_owner, UM_LOG_ENTRY, 0, pid, -1, 0, 0, "%s", text.c_str());
}
