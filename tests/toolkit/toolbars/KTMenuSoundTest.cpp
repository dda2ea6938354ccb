// The menu sound player against the platform's sound recorder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Sound.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/toolbars/KTMenuSound.h"

namespace {

// Leaves out beeps and records with an empty name. A purge is recorded with an empty name, so it
// is never counted as a sound played.
std::vector<std::string> Played()
{
    std::vector<std::string> names;
    for (const SoundRecord& record : RecordedSounds())
        if (!record.beep && !record.sound.empty()) names.push_back(record.sound);
    return names;
}

// The player works on its own thread: wait (bounded) until it has played
// `count` sounds and gone idle again.
bool WaitForPlayed(size_t count)
{
    // Both conditions are needed: a sound may be on record while the player is still busy with it.
    // With a sleep of 1 ms each, 4000 passes allow for about four seconds or more before giving
    // up.
    for (int pass = 0; pass < 4000; ++pass) {
        if (Played().size() >= count && MenuSoundState() == kMenuSoundIdle) return true;
        Sleep(1);
    }
    return false;
}

// The player, its on/off switch and the recorder are shared by the whole process, so each test
// puts them back both before and after.
class KTMenuSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The player is stopped before the recorder is cleared, because stopping it can record a
        // purge. In the other order that record would be counted by the test.
        StopMenuSoundPlayer();
        EnableMenuSounds(TRUE);
        ClearRecordedSounds();
    }
    void TearDown() override
    {
        StopMenuSoundPlayer();
        EnableMenuSounds(TRUE);
        ClearRecordedSounds();
    }
};

TEST_F(KTMenuSoundTest, ThePlayerPlaysEachRequestAsASystemAlias)
{
    EXPECT_EQ(MenuSoundState(), kMenuSoundNeverStarted);
    PlayMenuSound(kMenuSoundPopup);
    // Waiting after each request settles the order of the two records, as they are made on another
    // thread.
    ASSERT_TRUE(WaitForPlayed(1));
    PlayMenuSound(kMenuSoundCommand);
    ASSERT_TRUE(WaitForPlayed(2));

    const std::vector<SoundRecord> records = RecordedSounds();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sound, "MenuPopup");
    EXPECT_EQ(records[1].sound, "MenuCommand");
    for (const SoundRecord& record : records) EXPECT_EQ(record.flags, 0x12002u);
}

TEST_F(KTMenuSoundTest, AStopIsFinalAndPurgesTheSound)
{
    PlayMenuSound(kMenuSoundPopup);
    ASSERT_TRUE(WaitForPlayed(1));
    PlayMenuSound(kMenuSoundStop);
    // Asked for after the stop, this must leave no trace: the records below are the popup sound
    // and the purge, two in all.
    PlayMenuSound(kMenuSoundCommand);
    EXPECT_EQ(MenuSoundState(), kMenuSoundStop) << "a request after the stop must not revive the player";

    // The purge is recorded by the player's thread, so the records are complete only once that
    // thread has been joined.
    KTGetCleanUpHooks().stopMenuSounds();  // joins the ended thread
    const std::vector<SoundRecord> records = RecordedSounds();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].sound, "");
    EXPECT_EQ(records[1].flags, DWORD(SND_PURGE));
}

TEST_F(KTMenuSoundTest, AStopBeforeAnyRequestStartsNothing)
{
    // With no player running there is nothing to stop, and the request must not start a thread
    // just to end it.
    PlayMenuSound(kMenuSoundStop);
    EXPECT_EQ(MenuSoundState(), kMenuSoundNeverStarted);
    EnableMenuSounds(FALSE);
    PlayMenuSound(kMenuSoundPopup);
    EXPECT_EQ(MenuSoundState(), kMenuSoundNeverStarted) << "disabled sounds start no player";
}

TEST_F(KTMenuSoundTest, CleanUpWaitsForThePlayer)
{
    // Nothing waits for this sound, so it may or may not be played before the stop. The test
    // therefore checks only the last record and not how many there are.
    PlayMenuSound(kMenuSoundCommand);
    EXPECT_NE(MenuSoundState(), kMenuSoundNeverStarted);
    StopMenuSoundPlayer();
    // The thread has ended: its last act, the purge, is already recorded.
    const std::vector<SoundRecord> records = RecordedSounds();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().flags, DWORD(SND_PURGE));
    // A clean-up resets the state, unlike a stop request, so a later request can start a new
    // player.
    EXPECT_EQ(MenuSoundState(), kMenuSoundNeverStarted);
}

}  // namespace
