// Sounds: this platform plays none. PlaySound and MessageBeep are recorded
// instead (what was asked, in order), so that tests can check that a menu
// or a message box made its sound; the calls succeed as on a system whose
// sound is switched off.
// Safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_MEMORY 0x0004u
#define SND_LOOP 0x0008u
#define SND_NOSTOP 0x0010u
#define SND_NOWAIT 0x00002000u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u
#define SND_RESOURCE 0x00040004u
#define SND_PURGE 0x0040u
#define SND_APPLICATION 0x0080u
#define SND_SYSTEM 0x00200000u


struct SoundRecord {
    bool beep = false;     // MessageBeep, else PlaySound
    UINT type = 0;         // the beep's type
    std::string sound;     // PlaySound's name or alias ("" for a stop, "#id" for a resource id)
    DWORD flags = 0;       // PlaySound's flags
};

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
BOOL MessageBeep(UINT type);
#define PlaySound PlaySoundA

// What was recorded since the last clear, oldest first.
std::vector<SoundRecord> RecordedSounds();
void ClearRecordedSounds();
