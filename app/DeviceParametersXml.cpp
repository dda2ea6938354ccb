/*
 * Moves a device parameter record to and from configuration keys by walking one table of key name,
 * byte offset and text size. Reading and writing share the table, so a new entry works in both
 * directions and its position sets the order in the written file. Number entries must name 32-bit
 * fields, because four bytes are copied at the offset whatever the field's type.
 */
#include "app/DeviceParametersXml.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

struct CParameterKey {
    const char* name;
    size_t offset;
    size_t textSize;  // 0 for a 32-bit number
};

// The field's own name becomes the key in the file, so renaming a field in the record changes the
// file format.
#define MARLEVO_NUMBER_KEY(field) {#field, offsetof(CDeviceParameters, field), 0}
#define MARLEVO_TEXT_KEY(field) {#field, offsetof(CDeviceParameters, field), sizeof(CDeviceParameters::field)}

constexpr CParameterKey kParameterKeys[] = {
    MARLEVO_NUMBER_KEY(Actdevice),
    MARLEVO_TEXT_KEY(szLastChannel),
    MARLEVO_NUMBER_KEY(Frequency),
    MARLEVO_NUMBER_KEY(SatLnbFrequency),
    MARLEVO_NUMBER_KEY(Symbolrate),
    MARLEVO_NUMBER_KEY(ModulationIndex),
    MARLEVO_NUMBER_KEY(GuardIntervalIndex),
    MARLEVO_NUMBER_KEY(BandwidthIndex),
    MARLEVO_NUMBER_KEY(SatDiseqcIndex),
    MARLEVO_NUMBER_KEY(SatFECIndex),
    MARLEVO_NUMBER_KEY(SatLnbSelectionIndex),
    MARLEVO_NUMBER_KEY(SatPolarityIndex),
    MARLEVO_NUMBER_KEY(UseHighVoltage),
    MARLEVO_NUMBER_KEY(IsDVBS2),
    MARLEVO_TEXT_KEY(szLastTSFile),
    MARLEVO_NUMBER_KEY(Deviceserial),
    MARLEVO_NUMBER_KEY(Deviceport),
    MARLEVO_TEXT_KEY(szIPAddress),
    MARLEVO_NUMBER_KEY(IPPort),
    MARLEVO_TEXT_KEY(szBindAddress),
    MARLEVO_NUMBER_KEY(BindPort),
    MARLEVO_NUMBER_KEY(Looped),
    MARLEVO_NUMBER_KEY(Lock2FixedBitrate),
    MARLEVO_NUMBER_KEY(FixedBitrate),
};

#undef MARLEVO_NUMBER_KEY
#undef MARLEVO_TEXT_KEY

char* FieldAt(CDeviceParameters& record, size_t offset)
{
    return reinterpret_cast<char*>(&record) + offset;
}

const char* FieldAt(const CDeviceParameters& record, size_t offset)
{
    return reinterpret_cast<const char*>(&record) + offset;
}

// The limit named is one less than the field size, because the terminator takes a byte.
std::string CutText(const std::string& owner, const CParameterKey& key, size_t wholeLength)
{
    return "gives " + owner + " a " + key.name + " of " + std::to_string(wholeLength) + " bytes, more than the " +
           std::to_string(key.textSize - 1) + " it can hold";
}

}  // namespace

void ReadDeviceParameters(const CConfigNode& parameters, CDeviceParameters& record, const std::string& owner,
                          CConfigReadReport* report)
{
    for (const CParameterKey& key : kParameterKeys) {
        char* field = FieldAt(record, key.offset);
        if (key.textSize != 0) {
            size_t wholeLength = 0;
            // Equality already means a cut: a 16-byte text in a 16-byte field leaves room for only
            // 15 and the terminator.
            if (parameters.ReadChars(key.name, field, key.textSize, &wholeLength) && wholeLength >= key.textSize &&
                report != nullptr)
                report->NoteCut(CutText(owner, key, wholeLength));
            continue;
        }
        int32_t value = 0;
        // When no number is read the field keeps the value the caller put there, so defaults must
        // be set beforehand.
        if (parameters.ReadInt(key.name, value))
            std::memcpy(field, &value, sizeof value);
    }
}

void WriteDeviceParameters(CConfigWriter& writer, const CDeviceParameters& record)
{
    for (const CParameterKey& key : kParameterKeys) {
        const char* field = FieldAt(record, key.offset);
        if (key.textSize != 0) {
            // The length is bounded by the field, so a text filling it without a terminator does
            // not run into the next field.
            writer.Key(key.name, std::string(field, strnlen(field, key.textSize)));
            continue;
        }
        int32_t value = 0;
        std::memcpy(&value, field, sizeof value);
        writer.Key(key.name, static_cast<int>(value));
    }
}
