// The test harness's stop at a moment of program time: what the variable's
// text asks for (a wait of 0 to a day and TERM or INT, nothing else), and
// that the asked signal reaches the process at that program time, not before.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "platform/base/ProgramStop.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/ScopedProgramTime.h"

namespace {

namespace base = marlevo::base;
namespace edge = marlevo::testkit::edge;
using base::ProgramClock;
using std::chrono::milliseconds;

// One row of the table: `afterMs` and `signal` are compared only when `taken` is true, so refused
// rows leave them 0.
struct StopText {
    const char* text;
    bool taken;
    int64_t afterMs;
    int signal;
    const char* why;
};

const StopText kStopTexts[] = {
    {"12 TERM", true, 12000, SIGTERM, "the harness's usual stop"},
    {"9 INT", true, 9000, SIGINT, "Ctrl-C at the console"},
    {"0 TERM", true, 0, SIGTERM, "at once"},
    {"0.25 INT", true, 250, SIGINT, "a fraction of a second"},
    {"86400 TERM", true, 86400000, SIGTERM, "a day, the longest"},
    {" 3\tTERM  ", true, 3000, SIGTERM, "spaces and tabs around the words"},
    {"86400.001 TERM", false, 0, 0, "longer than a day"},
    {"-1 TERM", false, 0, 0, "a negative wait"},
    {"1e300 TERM", false, 0, 0, "a count no wait can hold"},
    {"nan TERM", false, 0, 0, "no number"},
    {"inf INT", false, 0, 0, "an infinity"},
    {"5 KILL", false, 0, 0, "a signal the program cannot shut down on"},
    {"5 term", false, 0, 0, "the signal's name as written"},
    {"5 TERMINATE", false, 0, 0, "a longer word"},
    {"5 TERM now", false, 0, 0, "more words"},
    {"5TERM", false, 0, 0, "no space between"},
    {"5", false, 0, 0, "no signal"},
    {"TERM", false, 0, 0, "no wait"},
    {"", false, 0, 0, "empty"},
};

TEST(ProgramStop, TheTextAsksForAWaitOfUpToADayAndTermOrInt)
{
    // Null is tested apart from the table, because the loop builds a std::string from each row's
    // text and that needs a real string.
    EXPECT_FALSE(base::ReadProgramStop(nullptr)) << "the variable not set";
    for (const StopText& row : kStopTexts) {
        SCOPED_TRACE(std::string(row.why) + ": \"" + row.text + "\"");
        const std::optional<base::ProgramStop> stop = base::ReadProgramStop(row.text);
        // Once this holds, a stop that is present belongs to a row marked as taken, so the checks
        // below may use its wait and signal.
        ASSERT_EQ(stop.has_value(), row.taken);
        if (!stop)
            continue;
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(stop->after).count(), row.afterMs);
        EXPECT_EQ(stop->signal, row.signal);
    }
}

// Every double at its type's edge, written as the harness would write it:
// taken exactly when it is a wait from 0 to a day.
TEST(ProgramStop, EdgeNumbersAreTakenOnlyAsWaitsOfUpToADay)
{
    for (const auto& row : edge::kDoubles) {
        SCOPED_TRACE(row.name);
        char text[64];
        // Seventeen significant digits bring a double back exactly, so a value just past 86400 is
        // not rounded onto the limit on its way through text.
        std::snprintf(text, sizeof text, "%.17g TERM", row.value);
        const std::optional<base::ProgramStop> stop = base::ReadProgramStop(text);
        // NaN fails both comparisons and so must be refused, while minus zero equals 0.0 and must
        // be taken.
        const bool wait = row.value >= 0.0 && row.value <= 86400.0;
        ASSERT_EQ(stop.has_value(), wait) << text;
        if (stop) {
            EXPECT_GE(stop->after.count(), 0);
            EXPECT_LE(stop->after, base::kLongestStopWait);
        }
    }
}

// The stop's signals, caught instead of ending the test: each handled one is
// written to a pipe the test waits on.
int g_caughtWrite = -1;

// Runs as a signal handler, so it keeps to write, which is async-signal-safe. The handler gets no
// context, hence the global descriptor. SIGTERM (15) and SIGINT (2) each fit in one byte.
void NoteSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_caughtWrite, &byte, 1);
}

// Lives as long as the signals are to be caught. Only one may exist at a time, since the handler
// writes through a single global descriptor that the destructor clears.
class CaughtStopSignals {
public:
    CaughtStopSignals()
    {
        if (::pipe2(m_pipe, O_CLOEXEC) != 0)
            return;
        // Set before the handlers are installed, so a signal arriving at once already finds the
        // pipe.
        g_caughtWrite = m_pipe[1];
        struct sigaction caught {};
        caught.sa_handler = NoteSignal;
        sigemptyset(&caught.sa_mask);
        sigaction(SIGTERM, &caught, &m_term);
        sigaction(SIGINT, &caught, &m_int);
    }
    ~CaughtStopSignals()
    {
        // The old handlers come back before the pipe is closed; otherwise a late signal would
        // write to a closed descriptor.
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_int, nullptr);
        g_caughtWrite = -1;
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    // A copy would close the same pipe and restore the same handlers a second time.
    CaughtStopSignals(const CaughtStopSignals&) = delete;
    CaughtStopSignals& operator=(const CaughtStopSignals&) = delete;

    // The signal caught within `wait` of program time, or 0.
    int WaitFor(ProgramClock::duration wait)
    {
        pollfd caught{m_pipe[0], POLLIN, 0};
        const int ms = static_cast<int>(std::chrono::duration_cast<milliseconds>(wait).count());
        if (base::PollFor(&caught, 1, ms) <= 0)
            return 0;
        char byte = 0;
        // Takes one byte per call, so a second signal stays in the pipe for the next call to find.
        return ::read(m_pipe[0], &byte, 1) == 1 ? byte : 0;
    }

private:
    int m_pipe[2] = {-1, -1};
    struct sigaction m_term {};
    struct sigaction m_int {};
};

TEST(ProgramStop, TheSignalComesAtItsProgramTimeAndNotBefore)
{
    for (const char* text : {"3 TERM", "1.5 INT", "0 TERM"}) {
        SCOPED_TRACE(text);
        const std::optional<base::ProgramStop> stop = base::ReadProgramStop(text);
        ASSERT_TRUE(stop);
        CaughtStopSignals caught;
        // Declared after `caught` and therefore destroyed first: program time ends while the
        // signals are still being caught.
        marlevo::testkit::ScopedProgramTime programTime;
        const ProgramClock::time_point start = ProgramClock::now();
        base::StopAtProgramTime(*stop);
        // For "3 TERM" this waits 2990 ms and must catch nothing, and the next wait then ends at
        // about 3000 ms. "0 TERM" skips it, as its wait would be negative.
        if (stop->after > milliseconds(10))
            EXPECT_EQ(caught.WaitFor(stop->after - milliseconds(10)), 0) << "before its time";
        EXPECT_EQ(caught.WaitFor(std::chrono::seconds(60)), stop->signal);
        const ProgramClock::duration arrived = ProgramClock::now() - start;
        EXPECT_GE(arrived, stop->after);
        EXPECT_LT(arrived, stop->after + milliseconds(100));
        // Five more seconds of program time, in which a repeated signal would show up as a second
        // byte.
        EXPECT_EQ(caught.WaitFor(std::chrono::seconds(5)), 0) << "one signal only";
    }
}

}  // namespace
