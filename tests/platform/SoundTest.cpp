// Sounds are recorded, not played: the calls succeed and tests read back
// what was asked for.
#include <gtest/gtest.h>

#include "platform/base/Sound.h"

namespace {

// Checks the recorder behind PlaySoundA and MessageBeep. Both add to one shared list, so each test
// clears it first, makes its calls, reads the list back and clears it again.
TEST(Sound, PlaySoundAndBeepsAreRecordedInOrder)
{
    ClearRecordedSounds();
    EXPECT_TRUE(PlaySoundA("MenuPopup", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(MessageBeep(0x30));
    // A number passed in place of the name pointer is recorded as # and its decimal digits, so 120
    // becomes "#120".
    EXPECT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(120)), nullptr, SND_RESOURCE));
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    const std::vector<SoundRecord> sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].sound, "MenuPopup");
    EXPECT_EQ(sounds[0].flags, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
    EXPECT_TRUE(sounds[1].beep);
    EXPECT_EQ(sounds[1].type, 0x30u);
    EXPECT_EQ(sounds[2].sound, "#120");
    EXPECT_EQ(sounds[3].sound, "") << "a null sound stops what plays";
    ClearRecordedSounds();
    EXPECT_TRUE(RecordedSounds().empty());
}

TEST(Sound, TheRecordKeepsTheLatestThousand)
{
    ClearRecordedSounds();
    // Beeps 0 to 1004 exceed the limit by five, so 0 to 4 are dropped.
    for (int i = 0; i < 1005; ++i) MessageBeep(static_cast<UINT>(i));
    const std::vector<SoundRecord> sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 1000u);
    EXPECT_EQ(sounds.front().type, 5u);
    EXPECT_EQ(sounds.back().type, 1004u);
    ClearRecordedSounds();
}

}  // namespace
