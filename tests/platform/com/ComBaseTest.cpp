// Initialisation per thread, the class registry and GUID text.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace {

// Checks COM initialisation per thread, creation through the class registry and the conversion
// between GUIDs and text. A small reference-counted object and its factory stand in for a
// registered class, so the tests can follow a class from unknown to registered and back. All
// digits of the test id are spelled out in a recognisable order, so swapped fields or bytes would
// show in the text form.
const CLSID kClsidTest = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

class CountingObject : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    // Keeps the new count in a local, because the member is gone once the object has deleted
    // itself. The destructor is private, so this is the only way to destroy it.
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

private:
    virtual ~CountingObject() = default;
    ULONG m_references = 1;
};

// The object starts with one reference. QueryInterface adds the caller's, and Release then drops
// the first one. If the interface is refused, that same Release destroys the object, so nothing
// leaks.
HRESULT CreateCounting(REFIID iid, void** object)
{
    auto* created = new CountingObject;
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

TEST(ComInitialisation, CountsPerThreadAndKeepsItsModel)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // S_FALSE still counts as a successful initialisation and needs its own CoUninitialize, hence
    // the two at the end. The refused change of model does not count and gets none.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    std::thread other([] {
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(kClsidTest, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED)
            << "each thread initialises for itself";
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    });
    other.join();
    CoUninitialize();
    CoUninitialize();
}

TEST(ComClasses, UnregisteredClassesAreAbsent)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Starts as a pointer that is not null, so the later check proves that a failed creation
    // clears the output.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsidTest, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    RegisterComClass(kClsidTest, CreateCounting);
    ASSERT_EQ(CoCreateInstance(kClsidTest, nullptr, CLSCTX_ALL, IID_IUnknown, &object), S_OK);
    ASSERT_NE(object, nullptr);
    // A count of 0 shows that the caller held the only reference and the factory kept none.
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(CoCreateInstance(kClsidTest, nullptr, CLSCTX_ALL, other, &object), E_NOINTERFACE);
    EXPECT_TRUE(UnregisterComClass(kClsidTest));
    EXPECT_EQ(CoCreateInstance(kClsidTest, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    CoUninitialize();
}

TEST(ComGuids, TextRoundTrip)
{
    WCHAR text[40];
    // The text has 38 characters, and the terminating null makes 39. That is why the buffer of 38
    // at the end is too small and returns 0.
    ASSERT_EQ(StringFromGUID2(kClsidTest, text, 40), 39);
    EXPECT_EQ(std::u16string(text), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    CLSID back{};
    EXPECT_EQ(CLSIDFromString(u"{12345678-9abc-def0-0123-456789abcdef}", &back), S_OK);
    EXPECT_TRUE(back == kClsidTest);
    // One digit short here and no braces in the next check: neither form may be accepted.
    EXPECT_TRUE(FAILED(CLSIDFromString(u"{12345678-9abc-def0-0123-456789abcde}", &back)));
    EXPECT_TRUE(FAILED(CLSIDFromString(u"12345678-9abc-def0-0123-456789abcdef", &back)));
    EXPECT_EQ(StringFromGUID2(kClsidTest, text, 38), 0);
}

}  // namespace
