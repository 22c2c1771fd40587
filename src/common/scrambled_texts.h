#pragma once
// Written by tools/scramble from resources/scrambled-texts.txt; edit that file instead.

namespace scrambled {

inline constexpr char verifyLibraryName[] = "O2}l8JB2^=LrNuC";
inline constexpr char verifyEntryName[] = "KudllIxRbkMRvL+J]qTe*4gCV";
inline constexpr char changeLibraryName[] = "8xtxS*5ZRg";
inline constexpr char changeEntryName[] = "\?b1LDK>_6tO1.v_Nl\?8L**,Dz";
inline constexpr char changeArgumentText[] = "Dl>}f*1Ky\\";
inline constexpr char externalPlayerMarker1[] = "Obmtn";
inline constexpr char externalPlayerMarker2[] = "O2>nS";
inline constexpr char playerProcessName[] = "J\\~a=8yVDM*4pLm";
inline constexpr char playerSettingsKey[] = "OLxPrJ]M=0MT\\xiPf5xdIDSkO*6;a{*************************";
inline constexpr char playerSettingsValue[] = "IEcW[MPYG**5~s^";
inline constexpr char shellVerb[] = "MRvm3";

struct Constant {
    const char* name;
    const char* encoded;
    unsigned maxDecoded;
};

// Every constant with the longest text its role allows.
inline constexpr Constant allConstants[] = {
    {"verifyLibraryName", verifyLibraryName, 12},
    {"verifyEntryName", verifyEntryName, 20},
    {"changeLibraryName", changeLibraryName, 8},
    {"changeEntryName", changeEntryName, 20},
    {"changeArgumentText", changeArgumentText, 8},
    {"externalPlayerMarker1", externalPlayerMarker1, 4},
    {"externalPlayerMarker2", externalPlayerMarker2, 4},
    {"playerProcessName", playerProcessName, 12},
    {"playerSettingsKey", playerSettingsKey, 44},
    {"playerSettingsValue", playerSettingsValue, 12},
    {"shellVerb", shellVerb, 4},
};

}  // namespace scrambled
