#include "app/StoredValueCheck.h"

#include <cstdio>
#include <cstring>

#include "core/ConfigXml.h"

namespace {

std::string WithArticle(const std::string& key)
{
    const bool vowel = !key.empty() && std::strchr("AEIOUaeiou", key[0]) != nullptr;
    return (vowel ? "an " : "a ") + key;
}

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

CStoredValueCheck CStoredValueCheck::Part(const std::string& part) const
{
    return CStoredValueCheck(m_owner + ", " + part, m_report);
}

std::string CStoredValueCheck::Range(long long lowest, long long highest)
{
    return "from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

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
    if (!node.ReadInt(key, read))
        return false;
    if (read < lowest || read > highest) {
        Refuse(key, std::to_string(read), "a number " + Range(lowest, highest),
               "the default " + std::to_string(value) + " is used");
        return false;
    }
    value = read;
    return true;
}

bool CStoredValueCheck::ReadFloatWithin(const CConfigNode& node, const char* key, float lowest, float highest,
                                        float& value) const
{
    float read = 0.0f;
    if (!node.ReadFloat(key, read))
        return false;
    // NaN fails both comparisons, so it is tested the other way round.
    if (!(read >= lowest && read <= highest)) {
        Refuse(key, FloatText(read), "a number from " + FloatText(lowest) + " to " + FloatText(highest),
               "the default " + FloatText(value) + " is used");
        return false;
    }
    value = read;
    return true;
}

bool CStoredValueCheck::ReadPidOrZero(const CConfigNode& node, const char* key, int lowest, int highest,
                                      int& value) const
{
    int read = 0;
    if (!node.ReadInt(key, read))
        return false;
    if (read != 0 && (read < lowest || read > highest)) {
        Refuse(key, std::to_string(read), "0 or a PID " + Range(lowest, highest),
               "the default " + std::to_string(value) + " is used");
        return false;
    }
    value = read;
    return true;
}
