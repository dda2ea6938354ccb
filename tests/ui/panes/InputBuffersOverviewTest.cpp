// The input buffers overview on the virtual clock: a row per list position
// made at the first tick, "-" without a source or capacity, the fill now and
// its lowest and highest since the input started, and many inputs.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "PaneFixture.h"
#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"
#include "ui/panes/InputBuffersOverview.h"

namespace {

using panetest::PaneFixture;

// Checks the buffers overview with sources that report a fixed capacity and a fill the test sets,
// so every percentage is known beforehand. A test adds inputs, opens some of them on such a
// source, creates the dialog and advances the virtual clock by one timer period; that tick makes
// the rows and reads the fills. The lowest and highest fill are kept on the input container, and
// starting the input resets them.
std::vector<uint8_t> NullPackets()
{
    constexpr int kPackets = 50;
    std::vector<uint8_t> packets;
    for (int i = 0; i < kPackets; ++i) {
        // PID 0x1FFF comes from 0x1F and 0xFF. The last byte marks a packet with payload only and
        // counts in its low four bits, so i = 17 gives 0x11; the remaining bytes are zero.
        const uint8_t packet[188] = {0x47, 0x1F, 0xFF, static_cast<uint8_t>(0x10 | (i & 0x0F))};
        packets.insert(packets.end(), packet, packet + sizeof packet);
    }
    return packets;
}

// A source whose buffer holds `available` of `capacity` bytes; it is opened
// but no thread reads it.
class CFillSource : public CMemorySource {
public:
    CFillSource(int capacity, unsigned available)
        : CMemorySource(NullPackets()), m_available(available), m_capacity(capacity)
    {
        SetLive(true);
    }
    int GetBufferSize() override { return m_capacity; }
    // Until MarkOpened is called the base class answers, so opening the input sees what the
    // packets really offer; the fixed fill applies only afterwards.
    unsigned GetAvailable() override { return m_opened ? m_available : CMemorySource::GetAvailable(); }
    void MarkOpened() { m_opened = true; }
    // Public so that a test can change the fill between two ticks.
    unsigned m_available;

private:
    int m_capacity;
    bool m_opened = false;
};

class InputBuffersOverviewTest : public ::testing::Test {
protected:
    // The destructor body runs before the members go, so the window is destroyed while its parent
    // pane still exists. The check covers a dialog that was never opened or has no window left.
    ~InputBuffersOverviewTest() override
    {
        if (m_dialog != nullptr && ::IsWindow(m_dialog->GetSafeHwnd()))
            m_dialog->DestroyWindow();
    }
    CInputBuffersOverview& Open()
    {
        m_dialog = std::make_unique<CInputBuffersOverview>(pane.App(), &pane.Inputs());
        EXPECT_TRUE(m_dialog->Create(CInputBuffersOverview::kTemplateId, &pane.Inputs()));
        return *m_dialog;
    }
    static void Tick()
    {
        // Time moves only here, by exactly one timer period; pumping afterwards delivers the timer
        // message before the test reads the list.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(CInputBuffersOverview::kTimerMs);
        marlevo::testkit::PumpUntilIdle();
    }
    CFillSource* OpenWithFill(CTSInputContainer& input, int capacity, unsigned available)
    {
        auto source = std::make_unique<CFillSource>(capacity, available);
        // The input takes ownership of the source, so the returned pointer is borrowed and valid
        // only while the input keeps that source.
        CFillSource* fill = source.get();
        EXPECT_EQ(input.Open(pane.Owner(), std::move(source), false), 1);
        fill->MarkOpened();
        return fill;
    }
    std::string Cell(int row, int column)
    {
        return static_cast<const char*>(m_dialog->List().GetItemText(row, column));
    }
    // The columns are the input's ID, the fill now, the lowest and the highest.
    std::vector<std::string> Row(int row) { return {Cell(row, 0), Cell(row, 1), Cell(row, 2), Cell(row, 3)}; }

    PaneFixture pane;
    std::unique_ptr<CInputBuffersOverview> m_dialog;
};

TEST_F(InputBuffersOverviewTest, RowsShowTheFillNowAndItsBoundsByListPosition)
{
    // The IDs are added as 3, 1, 2, 4, so rows sorted by ID instead of list position would fail.
    pane.AddInput(3, "Never opened");
    CTSInputContainer& empty = pane.AddInput(1, "Empty");
    CTSInputContainer& filling = pane.AddInput(2, "Filling");
    CTSInputContainer& unknown = pane.AddInput(4, "No capacity");
    OpenWithFill(empty, 1000, 0);
    CFillSource* fill = OpenWithFill(filling, 1000, 250);
    OpenWithFill(unknown, 0, 100);
    CInputBuffersOverview& overview = Open();
    EXPECT_EQ(overview.List().GetItemCount(), 0) << "empty until the first tick";

    Tick();
    ASSERT_EQ(overview.List().GetItemCount(), 4);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"3", "-", "-", "-"})) << "no source";
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "0%", "0.00 %", "0.00 %"})) << "nothing available";
    EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "25.00 %", "25.00 %", "25.00 %"}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"4", "-", "-", "-"})) << "a capacity of 0 has no fill";

    // 500 of 1000 bytes is 50 %, which raises the highest and leaves the lowest at 25 %; the later
    // 100 bytes, 10 %, lower the lowest and leave the highest at 50 %.
    fill->m_available = 500;
    Tick();
    EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "50.00 %", "25.00 %", "50.00 %"}));
    fill->m_available = 100;
    Tick();
    EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "10.00 %", "10.00 %", "50.00 %"}));
}

TEST_F(InputBuffersOverviewTest, BoundsStartAgainWhenTheInputRestarts)
{
    CTSInputContainer& input = pane.AddInput(1, "Live");
    input.m_lowestFillPercent = 5.0;
    input.m_highestFillPercent = 90.0;
    pane.Run(input);
    // The bounds start reversed, lowest at 100 and highest at 0, so the first fill measured
    // replaces both: 25 % gives 25 and 25.
    EXPECT_EQ(input.m_lowestFillPercent, 100.0);
    EXPECT_EQ(input.m_highestFillPercent, 0.0);
}

TEST_F(InputBuffersOverviewTest, TheOverviewGrowsWithTheInputs)
{
    constexpr int kManyInputs = 250;
    for (int id = 1; id <= kManyInputs; ++id)
        pane.AddInput(id, "Input");
    CInputBuffersOverview& overview = Open();
    Tick();
    ASSERT_EQ(overview.List().GetItemCount(), kManyInputs);
    EXPECT_EQ(Cell(kManyInputs - 1, 0), "250");
    // Added while the dialog is open; the next tick must append the row without the dialog being
    // created again.
    pane.AddInput(251, "Late");
    Tick();
    EXPECT_EQ(overview.List().GetItemCount(), kManyInputs + 1) << "an input at a new position gets its row";
}

}  // namespace
