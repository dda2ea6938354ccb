// The COM support classes: _variant_t ownership, extraction and equality
// rules, and CComPtr reference counting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/com/ComSupport.h"
#include "platform/com/Decimal.h"

namespace {

_variant_t Decimal(ULONGLONG digits, BYTE scale)
{
    DECIMAL value{};
    value.scale = scale;
    value.Lo64 = digits;
    VARIANT v;
    VariantInit(&v);
    VariantSetDecimal(&v, value);
    return _variant_t(v);
}

struct EqualityCase {
    const char* why;
    _variant_t a;
    _variant_t b;
    bool equal;
};

// Equality here means the same type and the same stored value, with no conversion: a long 1 is not
// a short 1, and a date is not the double with the same number.
TEST(VariantT, EqualityFollowsTheSupportLibrary)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Set up by hand as a raw VARIANT, because a default _variant_t is VT_EMPTY and not VT_NULL.
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    // The 5 given as VT_BOOL is expected to hold the same bits as true. The narrow and the wide
    // "abc" match because both are stored as wide strings. 0.1 + 0.2 differs from 0.3 in its last
    // bits, which shows that no tolerance is applied.
    const EqualityCase cases[] = {
        {"empty and empty", _variant_t(), _variant_t(), true},
        {"null and null", _variant_t(null), _variant_t(null), true},
        {"types differ", _variant_t(static_cast<LONG>(1)), _variant_t(static_cast<short>(1)), false},
        {"same long", _variant_t(static_cast<LONG>(7)), _variant_t(static_cast<LONG>(7)), true},
        {"booleans by bits", _variant_t(true), _variant_t(static_cast<short>(5), VT_BOOL), true},
        {"doubles exactly", _variant_t(0.1 + 0.2), _variant_t(0.3), false},
        {"NaN is unequal even to itself", _variant_t(nan), _variant_t(nan), false},
        {"dates exactly", _variant_t(45356.5, VT_DATE), _variant_t(45356.5, VT_DATE), true},
        {"date against double", _variant_t(45356.5, VT_DATE), _variant_t(45356.5), false},
        {"strings by bytes", _variant_t("abc"), _variant_t(u"abc"), true},
        {"strings of other length", _variant_t("abc"), _variant_t("abcd"), false},
        {"64-bit", _variant_t(static_cast<LONGLONG>(1) << 40), _variant_t(static_cast<LONGLONG>(1) << 40), true},
        {"decimals of the same 16 bytes", Decimal(12345, 2), Decimal(12345, 2), true},
        {"decimals of one value at two scales are unequal bytes", Decimal(12345, 2), Decimal(123450, 3), false},
        {"decimals of other digits", Decimal(12345, 2), Decimal(12346, 2), false},
    };
    for (const EqualityCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

// A type the library has no comparison for raises its invalid-argument
// error instead of answering "unequal"; types that differ are unequal first.
TEST(VariantT, EqualityOfATypeWithoutAComparisonRaises)
{
    VARIANT unnamed;
    VariantInit(&unnamed);
    unnamed.vt = VT_VARIANT;  // a plain VT_VARIANT: no comparison defined for it
    _variant_t a, b;
    // Assigns through the base structure, which copies the fields as they are and bypasses the
    // assignment of _variant_t, which might refuse this type.
    static_cast<VARIANT&>(a) = unnamed;
    static_cast<VARIANT&>(b) = unnamed;
    try {
        (void)(a == b);
        ADD_FAILURE() << "no error raised";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_INVALIDARG);
    }
    // The differing types settle this comparison before any value is looked at, so it answers
    // false and does not throw.
    EXPECT_FALSE(a == _variant_t(static_cast<LONG>(1)));
    static_cast<VARIANT&>(a).vt = VT_EMPTY;  // nothing of its own to free
    static_cast<VARIANT&>(b).vt = VT_EMPTY;
}

TEST(VariantT, ExtractionConvertsOrThrows)
{
    // Numeric text converts to each requested type while the variant itself stays a string; text
    // that is no number has to throw a type mismatch.
    _variant_t text("42");
    EXPECT_EQ(static_cast<LONG>(text), 42);
    EXPECT_EQ(static_cast<double>(text), 42.0);
    EXPECT_TRUE(static_cast<bool>(text));
    EXPECT_EQ(text.vt, VT_BSTR) << "extraction converts a copy";
    const _variant_t word("many");
    try {
        (void)static_cast<LONG>(word);
        FAIL() << "no exception";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), DISP_E_TYPEMISMATCH);
    }
    // The string changes owner without being copied, and the source must become empty, or both
    // destructors would free the same string.
    _variant_t moved(std::move(text));
    EXPECT_EQ(moved.vt, VT_BSTR);
    EXPECT_EQ(text.vt, VT_EMPTY) << "moving leaves the source empty";
}

// Release never deletes, so the object can live on the stack and its count can still be read after
// the last pointer has gone.
class Counted : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    ULONG references = 1;
};

TEST(ComPtr, HoldsOneReferencePerOwner)
{
    Counted object;
    {
        // Wrapping a raw pointer adds a reference to the one the object starts with, giving 2. The
        // copy makes it 3, and the move leaves it at 3 because the reference changes hands.
        CComPtr<IUnknown> first(&object);
        EXPECT_EQ(object.references, 2u);
        CComPtr<IUnknown> second = first;
        EXPECT_EQ(object.references, 3u);
        CComPtr<IUnknown> third(std::move(second));
        EXPECT_EQ(object.references, 3u);
        EXPECT_TRUE(!second);
        // Assigning null releases at once and does not wait for the end of the scope.
        first = nullptr;
        EXPECT_EQ(object.references, 2u);
    }
    // Only the starting reference is left: third gave back its own at the closing brace, while the
    // emptied first and second had nothing to release.
    EXPECT_EQ(object.references, 1u);
}

}  // namespace
