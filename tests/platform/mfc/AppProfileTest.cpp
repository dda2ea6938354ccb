// The application profile in the registry: where values go, defaults for
// what is missing, reads that create nothing, and deleting entries and sections.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>

#include "platform/mfc/AppProfile.h"
#include "platform/registry/RegistryStore.h"

namespace {

class AppProfileTest : public ::testing::Test {
protected:
    // The registry store is one instance shared by the whole process, so it is emptied before and
    // after each test. Otherwise the checks that a key does not exist could see another test's
    // values.
    void SetUp() override
    {
        CRegistryStore::Instance().Reset();
        m_profile.SetRegistryKey("Korvadel");
        m_profile.SetProfileName("Marlevo");
    }
    void TearDown() override { CRegistryStore::Instance().Reset(); }

    // Opens the key instead of creating it, so the check cannot bring about what it looks for.
    static bool KeyExists(const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

    CAppProfile m_profile;
};

TEST_F(AppProfileTest, ValuesLiveUnderTheApplicationsKey)
{
    EXPECT_EQ(m_profile.GetAppKeyPath(), CString("Software\\Korvadel\\Marlevo"));
    EXPECT_TRUE(m_profile.WriteProfileInt("Settings", "Look", 7));
    EXPECT_TRUE(m_profile.WriteProfileString("Settings", "Name", "Kan\xC3\xA1l"));
    const BYTE blob[] = {1, 2, 3};
    EXPECT_TRUE(m_profile.WriteProfileBinary("LastLayout", "State", blob, sizeof blob));

    HKEY key = nullptr;
    // Reads through the registry API rather than the profile, so this proves the path and the
    // value type, which a round trip through CAppProfile alone would not.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\Settings", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD look = 0;
    DWORD size = sizeof look;
    EXPECT_EQ(RegQueryValueExA(key, "Look", nullptr, &type, reinterpret_cast<BYTE*>(&look), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(look, 7u);
    RegCloseKey(key);

    EXPECT_EQ(m_profile.GetProfileInt("settings", "LOOK", 0), 7u) << "names ignore case";
    EXPECT_EQ(m_profile.GetProfileString("Settings", "Name"), CString("Kan\xC3\xA1l"));
    BYTE* data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(m_profile.GetProfileBinary("LastLayout", "State", &data, &bytes));
    ASSERT_EQ(bytes, 3u);
    EXPECT_EQ(std::memcmp(data, blob, 3), 0);
    // GetProfileBinary allocates the buffer with new[] and the caller owns it.
    delete[] data;
}

TEST_F(AppProfileTest, MissingValuesGiveDefaultsAndCreateNothing)
{
    EXPECT_EQ(m_profile.GetProfileInt("Nowhere", "Count", 42), 42u);
    EXPECT_EQ(m_profile.GetProfileString("Nowhere", "Text", "fallback"), CString("fallback"));
    // Starting from a non-null pointer proves that the failed read sets it to null itself, so a
    // caller may pass the result to delete[] either way.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT bytes = 9;
    EXPECT_FALSE(m_profile.GetProfileBinary("Nowhere", "State", &data, &bytes));
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(KeyExists("Software\\Korvadel\\Marlevo")) << "reading created no key";
    // The text "12" would parse as a number, yet the default of 5 comes back: the stored type
    // decides, and nothing is converted.
    m_profile.WriteProfileString("Settings", "Count", "12");
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "Count", 5), 5u) << "a value of another type is not an int";
}

TEST_F(AppProfileTest, DeletingEntriesAndSections)
{
    m_profile.WriteProfileString("Settings", "A", "1");
    m_profile.WriteProfileString("Settings", "B", "2");
    // A null value deletes the one entry and leaves its neighbour B. A null entry name, further
    // down, deletes the whole section key.
    EXPECT_TRUE(m_profile.WriteProfileString("Settings", "A", nullptr));
    EXPECT_EQ(m_profile.GetProfileString("Settings", "A", "gone"), CString("gone"));
    EXPECT_EQ(m_profile.GetProfileString("Settings", "B"), CString("2"));
    EXPECT_TRUE(m_profile.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_FALSE(KeyExists("Software\\Korvadel\\Marlevo\\Settings"));
}

TEST(AppProfileWithoutKey, HasNoStore)
{
    // Without SetRegistryKey the profile has nowhere to write, so writes report failure and reads
    // fall back to the default.
    CAppProfile profile;
    profile.SetProfileName("Marlevo");
    EXPECT_FALSE(profile.WriteProfileInt("Settings", "Look", 1));
    EXPECT_EQ(profile.GetProfileInt("Settings", "Look", 3), 3u);
}

}  // namespace
