#include "sysinfo/processor_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

uint32_t fourCharacters(const char* text) {
    uint32_t value;
    std::memcpy(&value, text, 4);
    return value;
}

// Leaf 0 of a vendor text given as EBX, EDX, ECX.
CpuidRegisters vendorLeaf(const char* vendor) {
    CpuidRegisters leaf;
    leaf.eax = 1;
    leaf.ebx = fourCharacters(vendor);
    leaf.edx = fourCharacters(vendor + 4);
    leaf.ecx = fourCharacters(vendor + 8);
    return leaf;
}

// Leaf 1 with a stepping and extended family and model fields that must not count.
CpuidRegisters signatureLeaf(uint32_t type, uint32_t family, uint32_t model, uint32_t brand) {
    CpuidRegisters leaf;
    leaf.eax = 0x0FF00007 | (type << 12) | (family << 8) | (model << 4);
    leaf.ebx = 0x12340000 | brand;
    return leaf;
}

std::string nameOf(const char* vendor, uint32_t type, uint32_t family, uint32_t model, uint32_t brand) {
    ProcessorInfo info;
    info.identifyFrom(vendorLeaf(vendor), signatureLeaf(type, family, model, brand));
    return info.name;
}

struct Row {
    uint32_t family;
    uint32_t model;
    uint32_t brand;
    const char* name;
};

TEST(ProcessorInfo, IntelNamesByFamilyModelAndBrandIndex) {
    const Row rows[] = {
        {3, 0, 0, "Intel i386"},
        {3, 9, 5, "Intel i386"},
        {4, 0, 0, "Intel i486 DX-25/33"},
        {4, 1, 0, "Intel i486 DX-50"},
        {4, 2, 0, "Intel i486 SX"},
        {4, 3, 0, "Intel i486 DX2 with i487 numeric coprocessor"},
        {4, 4, 0, "Intel i486 SL"},
        {4, 5, 0, "Intel i486 SX2"},
        {4, 6, 0, "Intel i486 (Unknown model)"},
        {4, 7, 0, "Intel i486 write-back enhanced DX2"},
        {4, 8, 0, "Intel i486 DX4"},
        {4, 9, 0, "Intel i486 DX4"},
        {4, 10, 0, "Intel i486 (Unknown model)"},
        {5, 0, 0, "Intel Pentium (P5 A-Step core)"},
        {5, 1, 0, "Intel Pentium 60/66 (P5 core)"},
        {5, 2, 0, "Intel Pentium 75-200 (P54C core)"},
        {5, 3, 0, "Intel Pentium for 486 (P24T overdrive core)"},
        {5, 4, 0, "Intel Pentium MMX (P55C core)"},
        {5, 5, 0, "Intel Pentium (Unknown P5-model)"},
        {5, 7, 0, "Intel Pentium (P54C core)"},
        {5, 8, 0, "Intel Pentium MMX (P55C core), 0.25 \xB5m"},
        {5, 9, 0, "Intel Pentium (Unknown P5-model)"},
        {6, 0, 0, "Intel Pentium Pro (P6 A-Step core)"},
        {6, 1, 0, "Intel Pentium Pro (P6 core)"},
        {6, 2, 0, "Intel Pentium Pro (Unknown model)"},
        {6, 3, 0, "Intel Pentium II Model 3 core, 0.28\xB5m"},
        {6, 5, 0, "Intel Pentium II/Xeon/Celeron Model 5 core, 0.25\xB5m"},
        {6, 6, 0, "Intel Pentium II"},
        {6, 7, 0, "Intel Pentium III/Pentium III Xeon 0.25\xB5m with external L2 cache"},
        {6, 8, 1, "Intel Celeron"},
        {6, 8, 2, "Intel Pentium III"},
        {6, 8, 3, "Intel Pentium III Xeon"},
        {6, 8, 0, "Intel Pentium III core unknown model,"},
        {6, 8, 4, "Intel Pentium III core unknown model,"},
        {6, 9, 1, "Intel Pentium Pro (Unknown model)"},
        {6, 10, 1, "Intel Celeron"},
        {6, 10, 2, "Intel Pentium III"},
        {6, 10, 3, "Intel Pentium III Xeon"},
        {6, 10, 4, "Intel Pentium III core unknown model"},
        {6, 11, 3, "Intel Celeron Tualatin core 0.13\xB5m"},
        {6, 11, 4, "Intel Pentium III Tualatin core 0.13\xB5m"},
        {6, 11, 7, "Intel Celeron mobile Tualatin core 0.13\xB5m"},
        {6, 11, 5, "Intel Pentium III Tualatin core unknown model 0.13\xB5m"},
        {6, 12, 0, "Intel Pentium Pro (Unknown model)"},
        {15, 0, 8, "Intel Pentium 4 Willamette (A-Step)"},
        {15, 0, 9, "Intel Pentium 4 Willamette Xeon (A-Step)"},
        {15, 1, 8, "Intel Pentium 4 Willamette"},
        {15, 1, 7, "Intel Pentium 4 Willamette Xeon"},
        {15, 2, 9, "Intel Pentium 4 Northwood"},
        {15, 2, 10, "Intel Pentium 4 Northwood"},
        {15, 2, 8, "Intel Pentium 4 Northwood Xeon"},
        {15, 2, 11, "Intel Pentium 4 Northwood Xeon"},
        {15, 3, 9, "Intel Pentium 4 (Unknown model)"},
        {2, 0, 0, "Intel (Unknown model)"},
        {7, 0, 0, "Intel (Unknown model)"},
        {14, 0, 0, "Intel (Unknown model)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nameOf("GenuineIntel", 3, row.family, row.model, row.brand), row.name)
            << row.family << "/" << row.model << "/" << row.brand;
}

TEST(ProcessorInfo, AmdNamesByFamilyAndModel) {
    const Row rows[] = {
        {4, 3, 0, "AMD 80486 DX2"},
        {4, 7, 0, "AMD 80486 write-back enhanced DX2"},
        {4, 8, 0, "AMD 80486 DX4"},
        {4, 9, 0, "AMD 80486 write-back enhanced DX4"},
        {4, 14, 0, "AMD 5x86"},
        {4, 15, 0, "AMD 5x86 write-back enhanced"},
        {4, 0, 0, "AMD 80486 or 5x86 (Unknown model)"},
        {4, 10, 0, "AMD 80486 or 5x86 (Unknown model)"},
        {5, 0, 0, "AMD K5 SSA5 (PR75, PR90, PR100)"},
        {5, 1, 0, "AMD K5 5k86 (PR120, PR133)"},
        {5, 2, 0, "AMD K5 5k86 (PR166)"},
        {5, 3, 0, "AMD K5 5k86 (PR200)"},
        {5, 4, 0, "AMD K5 or K6 (Unknown model)"},
        {5, 6, 0, "AMD K6 0.30 \xB5m"},
        {5, 7, 0, "AMD K6 0.25 \xB5m"},
        {5, 8, 0, "AMD K6-2"},
        {5, 9, 0, "AMD K6-III"},
        {5, 10, 0, "AMD K5 or K6 (Unknown model)"},
        {5, 13, 0, "AMD K6-2+ or K6-III+ 0.18 \xB5m"},
        {6, 0, 0, "AMD K7 (Unknown model)"},
        {6, 1, 0, "AMD Athlon 0.25 \xB5m"},
        {6, 2, 0, "AMD Athlon 0.18 \xB5m"},
        {6, 3, 0, "AMD Duron (Spitfire core)"},
        {6, 4, 0, "AMD Athlon (Thunderbird core)"},
        {6, 5, 0, "AMD K7 (Unknown model)"},
        {6, 6, 0, "AMD Athlon MP/Mobile Athlon (Palomino core)"},
        {6, 7, 0, "AMD Mobile Duron (Morgan core)"},
        {6, 8, 0, "AMD K7 (Unknown model)"},
        {3, 0, 0, "AMD (Unknown model)"},
        {15, 1, 0, "AMD (Unknown model)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nameOf("AuthenticAMD", 3, row.family, row.model, row.brand), row.name)
            << row.family << "/" << row.model;
}

TEST(ProcessorInfo, TypePrefixesVendorMatchAndBrandIndexBits) {
    EXPECT_EQ(nameOf("GenuineIntel", 0, 6, 6, 0), "Original OEM Intel Pentium II");
    EXPECT_EQ(nameOf("GenuineIntel", 1, 6, 6, 0), "Overdrive Intel Pentium II");
    EXPECT_EQ(nameOf("AuthenticAMD", 2, 5, 8, 0), "Dual-capable AMD K6-2");
    EXPECT_EQ(nameOf("AuthenticAMD", 3, 5, 8, 0), "AMD K6-2");
    // Only the first four characters of the vendor decide.
    EXPECT_EQ(nameOf("GenuXXXXXXXX", 3, 3, 0, 0), "Intel i386");
    EXPECT_EQ(nameOf("AuthXXXXXXXX", 3, 4, 3, 0), "AMD 80486 DX2");
    EXPECT_EQ(nameOf("GENUINEINTEL", 0, 6, 6, 0), "Unknown");
    EXPECT_EQ(nameOf("CyrixInstead", 0, 5, 2, 0), "Unknown");
    // A brand index above 15 counts with its low four bits: 0x12 is 2.
    EXPECT_EQ(nameOf("GenuineIntel", 3, 6, 8, 0x12), "Intel Pentium III");
    EXPECT_EQ(nameOf("GenuineIntel", 3, 6, 8, 0xF0), "Intel Pentium III core unknown model,");
}

TEST(ProcessorInfo, SignatureFieldsAndVendorText) {
    ProcessorInfo info;
    info.identifyFrom(vendorLeaf("GenuineIntel"), signatureLeaf(2, 15, 4, 0xAB));
    EXPECT_EQ(std::string(info.vendor, 12), "GenuineIntel");
    EXPECT_EQ(info.processorType, 2u);
    EXPECT_EQ(info.family, 15u);
    EXPECT_EQ(info.model, 4u);
    EXPECT_EQ(info.brandIndex, 0xBu);
    EXPECT_EQ(info.clockHz, 0);
}

TEST(ProcessorInfo, ClockFromTicksAndDescription) {
    // 100 million ticks in 0.05 s on a 10 MHz counter.
    EXPECT_EQ(clockFromTicks(100000000, 500000, 10000000), 2000000000);
    EXPECT_EQ(clockFromTicks(123456789, 3579545 / 20, 3579545), 2469139228);  // truncated
    EXPECT_EQ(clockFromTicks(1000, 0, 10000000), 0);
    EXPECT_EQ(clockFromTicks(1000, 10, 0), 0);

    EXPECT_EQ(std::string(processorDescription("Intel Pentium III", 733216000).text()), "Intel Pentium III 733 MHz");
    EXPECT_EQ(std::string(processorDescription("AMD K6-2", 2499600000).text()), "AMD K6-2 2500 MHz");
    EXPECT_EQ(std::string(processorDescription("", 0).text()), " 0 MHz");
}

}  // namespace
