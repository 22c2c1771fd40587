/*
 * Turns raw CPUID registers and clock counts into a printable processor name and speed, without
 * touching the machine itself. identifyFrom cuts the registers into vendor, family, model, type
 * and brand index, then finds a name through a vendor lookup that switches on family and a family
 * lookup that switches on model. A number without a case gets the unknown-model text of its level,
 * so these lookups do not return null. clockFromTicks supplies the hertz that processorDescription
 * prints as megahertz after the name.
 */
#include "sysinfo/processor_info.h"

#include <cstdio>
#include <cstring>

// "\xB5" is the micro sign of the Windows ANSI code page; the report is 8-bit text.

namespace {

// Models 8 and 9 share one name; 6 has no case and takes the default, as does everything above 9.
const char* intelFamily4(uint32_t model) {
    switch (model) {
        case 0:
            return "Intel i486 DX-25/33";
        case 1:
            return "Intel i486 DX-50";
        case 2:
            return "Intel i486 SX";
        case 3:
            return "Intel i486 DX2 with i487 numeric coprocessor";
        case 4:
            return "Intel i486 SL";
        case 5:
            return "Intel i486 SX2";
        case 7:
            return "Intel i486 write-back enhanced DX2";
        case 8:
        case 9:
            return "Intel i486 DX4";
        default:
            return "Intel i486 (Unknown model)";
    }
}

const char* intelFamily5(uint32_t model) {
    switch (model) {
        case 0:
            return "Intel Pentium (P5 A-Step core)";
        case 1:
            return "Intel Pentium 60/66 (P5 core)";
        case 2:
            return "Intel Pentium 75-200 (P54C core)";
        case 3:
            return "Intel Pentium for 486 (P24T overdrive core)";
        case 4:
            return "Intel Pentium MMX (P55C core)";
        case 7:
            return "Intel Pentium (P54C core)";
        case 8:
            // The \xB5 escape ends here because m is not a hexadecimal digit. A digit or a letter
            // from a to f directly after it would be read as part of the escape.
            return "Intel Pentium MMX (P55C core), 0.25 \xB5m";
        default:
            return "Intel Pentium (Unknown P5-model)";
    }
}

// Models 8, 10 and 11 each cover several product lines, so the brand index picks the name there.
// The other models ignore it.
const char* intelFamily6(uint32_t model, uint32_t brandIndex) {
    switch (model) {
        case 0:
            return "Intel Pentium Pro (P6 A-Step core)";
        case 1:
            return "Intel Pentium Pro (P6 core)";
        case 3:
            return "Intel Pentium II Model 3 core, 0.28\xB5m";
        case 5:
            return "Intel Pentium II/Xeon/Celeron Model 5 core, 0.25\xB5m";
        case 6:
            return "Intel Pentium II";
        case 7:
            return "Intel Pentium III/Pentium III Xeon 0.25\xB5m with external L2 cache";
        case 8:
        case 10:
            switch (brandIndex) {
                case 1:
                    return "Intel Celeron";
                case 2:
                    return "Intel Pentium III";
                case 3:
                    return "Intel Pentium III Xeon";
                default:
                    return model == 8 ? "Intel Pentium III core unknown model,"
                                      : "Intel Pentium III core unknown model";
            }
        // The same index means something else here than for models 8 and 10: 3 is a Pentium III
        // Xeon there but a Celeron here, so the two inner switches cannot be merged.
        case 11:
            switch (brandIndex) {
                case 3:
                    return "Intel Celeron Tualatin core 0.13\xB5m";
                case 4:
                    return "Intel Pentium III Tualatin core 0.13\xB5m";
                case 7:
                    return "Intel Celeron mobile Tualatin core 0.13\xB5m";
                default:
                    return "Intel Pentium III Tualatin core unknown model 0.13\xB5m";
            }
        default:
            return "Intel Pentium Pro (Unknown model)";
    }
}

// Within a known model, every brand index other than the listed desktop ones gives the Xeon name:
// model 1 with index 8 is a Willamette, with 14 a Willamette Xeon.
const char* intelFamily15(uint32_t model, uint32_t brandIndex) {
    switch (model) {
        case 0:
            return brandIndex == 8 ? "Intel Pentium 4 Willamette (A-Step)" : "Intel Pentium 4 Willamette Xeon (A-Step)";
        case 1:
            return brandIndex == 8 ? "Intel Pentium 4 Willamette" : "Intel Pentium 4 Willamette Xeon";
        case 2:
            return brandIndex == 9 || brandIndex == 10 ? "Intel Pentium 4 Northwood" : "Intel Pentium 4 Northwood Xeon";
        default:
            return "Intel Pentium 4 (Unknown model)";
    }
}

const char* intelModelName(uint32_t family, uint32_t model, uint32_t brandIndex) {
    switch (family) {
        case 3:
            return "Intel i386";
        case 4:
            return intelFamily4(model);
        case 5:
            return intelFamily5(model);
        case 6:
            return intelFamily6(model, brandIndex);
        case 15:
            return intelFamily15(model, brandIndex);
        default:
            return "Intel (Unknown model)";
    }
}

const char* amdFamily4(uint32_t model) {
    switch (model) {
        case 3:
            return "AMD 80486 DX2";
        case 7:
            return "AMD 80486 write-back enhanced DX2";
        case 8:
            return "AMD 80486 DX4";
        case 9:
            return "AMD 80486 write-back enhanced DX4";
        case 14:
            return "AMD 5x86";
        case 15:
            return "AMD 5x86 write-back enhanced";
        default:
            return "AMD 80486 or 5x86 (Unknown model)";
    }
}

// Models 0 to 3 are K5 parts and the listed ones from 6 up are K6 parts, which is why the default
// names both.
const char* amdFamily5(uint32_t model) {
    switch (model) {
        case 0:
            return "AMD K5 SSA5 (PR75, PR90, PR100)";
        case 1:
            return "AMD K5 5k86 (PR120, PR133)";
        case 2:
            return "AMD K5 5k86 (PR166)";
        case 3:
            return "AMD K5 5k86 (PR200)";
        case 6:
            return "AMD K6 0.30 \xB5m";
        case 7:
            return "AMD K6 0.25 \xB5m";
        case 8:
            return "AMD K6-2";
        case 9:
            return "AMD K6-III";
        case 13:
            return "AMD K6-2+ or K6-III+ 0.18 \xB5m";
        default:
            return "AMD K5 or K6 (Unknown model)";
    }
}

const char* amdFamily6(uint32_t model) {
    switch (model) {
        case 1:
            return "AMD Athlon 0.25 \xB5m";
        case 2:
            return "AMD Athlon 0.18 \xB5m";
        case 3:
            return "AMD Duron (Spitfire core)";
        case 4:
            return "AMD Athlon (Thunderbird core)";
        case 6:
            return "AMD Athlon MP/Mobile Athlon (Palomino core)";
        case 7:
            return "AMD Mobile Duron (Morgan core)";
        default:
            return "AMD K7 (Unknown model)";
    }
}

const char* amdModelName(uint32_t family, uint32_t model) {
    switch (family) {
        case 4:
            return amdFamily4(model);
        case 5:
            return amdFamily5(model);
        case 6:
            return amdFamily6(model);
        default:
            return "AMD (Unknown model)";
    }
}

// The type is a two-bit field, so it can be 3, which has no entry in the table; the bounds test
// turns that into an empty prefix.
const char* typePrefix(uint32_t processorType) {
    static const char* const prefixes[] = {"Original OEM ", "Overdrive ", "Dual-capable "};
    return processorType < 3 ? prefixes[processorType] : "";
}

// Writes the lowest byte first and adds no terminator: 0x756E6547 becomes the bytes 47 6E 65 75 in
// reverse order of its digits, that is 47 65 6E 75, "Genu".
void copyRegister(char* target, uint32_t value) {
    for (int i = 0; i < 4; ++i) target[i] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

void ProcessorInfo::identifyFrom(const CpuidRegisters& leaf0, const CpuidRegisters& leaf1) {
    // CPUID spreads the vendor text over EBX, EDX and ECX in that order. The twelve characters
    // fill the array completely and leave no room for a terminator, so vendor must not be used as
    // a C string.
    copyRegister(vendor, leaf0.ebx);
    copyRegister(vendor + 4, leaf0.edx);
    copyRegister(vendor + 8, leaf0.ecx);
    // Worked example: EAX 0x0F29 gives family 15, model 2 and type 0. With brand index 9 and an
    // Intel vendor the name becomes "Original OEM Intel Pentium 4 Northwood".
    family = (leaf1.eax >> 8) & 0xF;
    model = (leaf1.eax >> 4) & 0xF;
    processorType = (leaf1.eax >> 12) & 0x3;
    brandIndex = leaf1.ebx & 0xF;

    // Only the first four characters of the vendor decide.
    const char* modelName = nullptr;
    if (std::memcmp(vendor, "Genu", 4) == 0)
        modelName = intelModelName(family, model, brandIndex);
    else if (std::memcmp(vendor, "Auth", 4) == 0)
        modelName = amdModelName(family, model);
    // Null can only mean that neither vendor matched. The numeric fields are already set by then
    // and keep their values.
    if (modelName == nullptr) {
        std::snprintf(name, sizeof name, "Unknown");
        return;
    }
    std::snprintf(name, sizeof name, "%s%s", typePrefix(processorType), modelName);
}

// With a frequency of 1,000,000, a counter advance of 50,000 is 0.05 seconds; 150,000,000 ticks in
// that time give 3,000,000,000 Hz.
int64_t clockFromTicks(uint64_t timeStampTicks, int64_t counterTicks, int64_t frequency) {
    // Also keeps the divisions below away from zero and from a counter that ran backwards.
    if (counterTicks <= 0 || frequency <= 0) return 0;
    double seconds = double(counterTicks) / double(frequency);
    double hertz = double(timeStampTicks) / seconds;
    // Converting a double beyond the int64_t range is undefined behaviour. The limit lies just
    // under the largest value, about 9.22e18, and anything at or above it is reported as 0.
    return hertz < 9.2e18 ? int64_t(hertz) : 0;
}

ByteString processorDescription(const char* name, int64_t clockHz) {
    char text[192];
    // The float constant widens to slightly less than 0.000001, but %.0f rounds to the nearest
    // whole number, so 3,000,000,000 Hz still prints as 3000. A clock of 0 prints as "0 MHz".
    std::snprintf(text, sizeof text, "%s %.0f MHz", name, double(clockHz) * double(1e-6f));
    return ByteString(text);
}
