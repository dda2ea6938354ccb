// The registry: keys and values under the predefined roots, names compared
// without regard to case, the documented results for sizes, access and stale
// handles, and the seeded common-files folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Module.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"

namespace {

// Exercises the registry through the same calls a program makes, and touches the store behind them
// only to reset it. That store is one process-wide instance shared by the tests here, so the
// fixture resets it after each test to keep keys and values from leaking into the next. Checks on
// stored text go through QueryText, which opens, reads and closes in one step and turns a failure
// into a marker string. Tests about sizes, types, access or handle lifetime call the API directly,
// because they need the status codes.
constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

class RegistryTest : public ::testing::Test {
protected:
    // The variable is removed before the reset because the reset seeds the common-files folder
    // from it. In the other order the next test would start with the folder named here.
    void TearDown() override {
        ::unsetenv("MARLEVO_COMMON_FILES");
        CRegistryStore::Instance().Reset();
    }

    // Returns the stored text or a marker naming the step that failed, so a single comparison
    // shows whether the key, the value or the type was wrong. An empty stored string comes back as
    // "", distinct from the markers.
    static std::string QueryText(HKEY root, const char* path, const char* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<no key>";
        char text[512] = {};
        // One byte is held back, so at most 511 of the 512 zeroed bytes can be filled and the text
        // stays terminated even if the value was stored without its NUL.
        DWORD size = sizeof text - 1;
        DWORD type = REG_NONE;
        const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
        // Closed before the status is examined, so neither return below leaves the key open.
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return "<no value>";
        return type == REG_SZ ? std::string(text) : "<not text>";
    }
};

}  // namespace

TEST_F(RegistryTest, CommonFilesDirIsTheExecutablesFolder) {
    char module[1024] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    const std::string path(module, length);
    // Keeps what precedes the last backslash, without the backslash itself: \dir\app gives \dir.
    const std::string folder = path.substr(0, path.find_last_of('\\'));
    EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir"), folder);
    EXPECT_EQ(folder.find('/'), std::string::npos) << "written the platform's way, with backslashes";
}

TEST_F(RegistryTest, EnvironmentNamesAnotherCommonFilesDir) {
    ::setenv("MARLEVO_COMMON_FILES", "/opt/marlevo/common", 1);
    // Each change of the variable is followed by a reset, since the folder is seeded then.
    CRegistryStore::Instance().Reset();
    EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir"), "/opt/marlevo/common");
    ::setenv("MARLEVO_COMMON_FILES", "", 1);
    CRegistryStore::Instance().Reset();
    EXPECT_NE(QueryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir"), "") << "empty means unset";
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCase) {
    EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, "software\\MICROSOFT\\windows\\currentversion", "commonfilesdir"),
              QueryText(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir"));
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const char look[] = "Office 2007";
    // The size of REG_SZ data counts the terminator: 11 characters and the NUL make 12 bytes.
    ASSERT_EQ(RegSetValueExA(key, "Look", 0, REG_SZ, reinterpret_cast<const BYTE*>(look), sizeof look), ERROR_SUCCESS);
    RegCloseKey(key);
    // The same path in other casing must reach the key made above, and the disposition tells
    // opening from creating.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\korvadel\\MARLEVO\\settings", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    EXPECT_EQ(QueryText(HKEY_CURRENT_USER, "software\\korvadel\\marlevo\\SETTINGS", "LOOK"), "Office 2007");
    EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, "Software\\Korvadel\\Marlevo\\Settings", "Look"), "<no key>")
        << "roots are separate trees";
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD number = 0x12345678;
    // The leading zero would cut the value short if it were handled as text.
    const BYTE blob[] = {0, 1, 2, 0xFF};
    ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // A null name writes the default value, which is read back below through an empty name.
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("d"), 2), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD read = 0;
    DWORD size = sizeof read;
    EXPECT_EQ(RegQueryValueExA(key, "number", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(read, number);

    size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS) << "size only";
    EXPECT_EQ(size, sizeof blob);
    BYTE small[2] = {};
    // The size is both input and output, so it is set again before each read. Here 2 goes in and 4
    // comes out.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof blob) << "the size needed";
    BYTE whole[8] = {};
    size = sizeof whole;
    EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, whole, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // After the call the size is 4, not 8, so only the bytes actually returned are compared.
    EXPECT_EQ(std::vector<BYTE>(whole, whole + size), std::vector<BYTE>(blob, blob + sizeof blob));

    char text[4] = {};
    size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS)
        << "the default value answers to an empty name";
    EXPECT_STREQ(text, "d");
    EXPECT_EQ(RegQueryValueExA(key, "Absent", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, whole, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesAnswerForTheirAccessAndGoStaleWhenClosed) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "No\\Such\\Key", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersion, 0, KEY_READ, &key), ERROR_SUCCESS);
    const DWORD value = 1;
    EXPECT_EQ(RegSetValueExA(key, "X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_ACCESS_DENIED)
        << "a key opened for reading is not written";
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // RegCloseKey takes the handle by value, so the variable still holds the closed handle and can
    // be used to test stale use.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "CommonFilesDir", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);

    HKEY reused = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &reused), ERROR_SUCCESS);
    EXPECT_NE(reused, key) << "a new handle never equals a closed one";
    // Asked again while another key is open: a store that recycled handle values would let the
    // stale handle reach the new key.
    EXPECT_EQ(RegQueryValueExA(key, "CommonFilesDir", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    RegCloseKey(reused);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "closing a root does nothing";
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}
