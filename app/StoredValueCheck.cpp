/*
 * Takes numbers from a configuration node only when they lie within the given bounds. Each reader
 * parses into a local first and writes the caller's variable after the test, so a result of false
 * means that the earlier value still stands. Refused numbers go through Refuse, which words the
 * note for the report if there is one.
 */
#include "app/StoredValueCheck.h"

#include <cstdio>
#include <cstring>

#include "core/ConfigXml.h"

namespace {

std::string WithArticle(const std::string& key)
{
    // The test for empty is needed because strchr also finds the terminating null, so an empty key
    // would count as starting with a vowel.
    const bool vowel = !key.empty() && std::strchr("AEIOUaeiou", key[0]) != nullptr;
    return (vowel ? "an " : "a ") + key;
}

std::string IntText(int value)
{
    return std::to_string(value);
}

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

// NaN fails both comparisons, so the range is tested the other way round.
template <typename T>
bool CStoredValueCheck::TakeWithin(const char* key, T read, T lowest, T highest, T& value,
                                   std::string (*text)(T)) const
{
    if (!(read >= lowest && read <= highest)) {
        Refuse(key, text(read), "a number from " + text(lowest) + " to " + text(highest),
               "the default " + text(value) + " is used");
        return false;
    }
    value = read;
    return true;
}

CStoredValueCheck CStoredValueCheck::Part(const std::string& part) const
{
    return CStoredValueCheck(m_owner + ", " + part, m_report);
}

std::string CStoredValueCheck::Range(long long lowest, long long highest)
{
    return "from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// For the owner "a processor", a key Buffer of 900 with bounds 0 to 500 and a default of 10 reads:
// gives a processor a Buffer of 900, not a number from 0 to 500: the default 10 is used.
void CStoredValueCheck::Refuse(const std::string& key, const std::string& text, const std::string& allowed,
                               const std::string& outcome) const
{
    if (m_report != nullptr)
        m_report->NoteBadValue("gives " + m_owner + " " + WithArticle(key) + " of " + text + ", not " + allowed +
                               ": " + outcome);
}

bool CStoredValueCheck::ReadIntWithin(const CConfigNode& node, const char* key, int lowest, int highest,
                                      int& value) const
{
    int read = 0;
    return node.ReadInt(key, read) && TakeWithin(key, read, lowest, highest, value, IntText);
}

bool CStoredValueCheck::ReadFloatWithin(const CConfigNode& node, const char* key, float lowest, float highest,
                                        float& value) const
{
    float read = 0.0f;
    return node.ReadFloat(key, read) && TakeWithin(key, read, lowest, highest, value, FloatText);
}

bool CStoredValueCheck::ReadPidOrZero(const CConfigNode& node, const char* key, int lowest, int highest,
                                      int& value) const
{
    int read = 0;
    if (!node.ReadInt(key, read))
        return false;
    // Zero is let through before the range is tested, as it may lie below it: with 20 to 8190,
    // both 0 and 20 pass and 19 is refused.
    if (read != 0 && (read < lowest || read > highest)) {
        Refuse(key, std::to_string(read), "0 or a PID " + Range(lowest, highest),
               "the default " + std::to_string(value) + " is used");
        return false;
    }
    value = read;
    return true;
}
