// The texts and images of the inputs tree: stream-type and ES-kind names, the
// input item's text with and without its bitrate, and the image of an input
// by its state.
#pragma once

#include <string>

namespace inputtree {

// Images of the tree's normal image list (bitmap 167).
enum EImage : int {
    kImageClosed = 0,
    kImageOpen = 1,
    kImageSubtitle = 2,
    kImageVideo = 3,
    kImageVideoPcr = 4,
    kImageAudio = 5,
    kImageAudioPcr = 6,
    kImageNoStreams = 7,
    kImageScrambledClosed = 11,
    kImageScrambledOpen = 12,
    kImageStopped = 13,
    kImageRunning = 16,
    kImageAudioVideo = 18,
    kImageInputLost = 19,
    kImagePmtPid = 22,
    kImageEnabled = 30,
    kImageMonitored = 31,
};
// State images (bitmap 168) of a program item.
constexpr int kStateScrambled = 1;
constexpr int kStateFree = 9;

constexpr int kKindAc3 = 2;
constexpr int kKindSubtitle = 1;
constexpr int kKindTeletext = 0;
constexpr int kKindCount = 9;  // codes 0 to 8 have names

// The stream type's name; type 0x80 counts as 0x180 ("Private") outside ATSC mode.
const char* StreamTypeName(int streamType, bool atscMode);
// The name of an ES kind code, or null for a code outside 0 to 8.
const char* EsKindName(int code);
// ", name" for each code in order; ", Incorrect (Please check!)" for an unknown one.
std::string EsKindSuffix(const int* codes, int count);

// "%04d %s"
std::string InputItemText(int id, const std::string& name);
// "%04d %s (%s)" with the bitrate text.
std::string InputItemTextWithBitrate(int id, const std::string& name, const std::string& bitrate);
// "%04d %s ^02(%s)^": the marked-up display text, the bitrate in colour slot 2.
std::string InputDisplayTextWithBitrate(int id, const std::string& name, const std::string& bitrate);

// Running (its thread exists) and lost 19, running 16, stopped and enabled 30, else 13.
int InputImage(bool running, bool lost, bool enabled);

// "Inputs (%d)"
std::string InputsHeaderText(size_t count);

}  // namespace inputtree
