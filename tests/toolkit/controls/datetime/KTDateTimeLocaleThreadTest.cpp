// The date-time control reads its names from the user locale's tables and
// never switches the process-wide C locale: a worker formatting and parsing
// numbers while controls lay out and paint under the German locale sees
// the C locale's decimal point throughout.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DateTimeFixture.h"
#include "platform/testkit/AppSpy.h"

namespace kt_datetime_locale_thread_test {

using namespace datetimetest;

TEST(KTDateTimeLocaleThreadTest, NumbersOnAnotherThreadKeepTheCLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        char text[32];
        while (!stop.load()) {
            std::snprintf(text, sizeof text, "%.2f", 1234.5);
            if (std::strcmp(text, "1234.50") != 0) ++wrong;
            if (std::strtod("2.25", nullptr) != 2.25) ++wrong;
            ++rounds;
        }
    });
    for (int round = 0; round < 20; ++round) {
        Stage stage(round % 2 == 0 ? 96 : 144, Locale::kGerman);
        auto* control = new CKTDateTimeCtrl;
        control->m_monthFormat = round % 3;
        stage.Create(control);
        control->SetDate(Local(2024, 3, 15, 14, 5, 9));
        control->RecalcLayout();
        stage.Picture();
        EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
    }
    while (rounds.load() < 1000) std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

}  // namespace kt_datetime_locale_thread_test
