#pragma once
// Written by tools/scramble from resources/scrambled-texts.txt; edit that file instead.

namespace scrambled {

inline constexpr char versionFormat[] = "Jqkwj";
inline constexpr char verifyLibraryName[] = "O2}l8JB2^=LrNuC";
inline constexpr char verifyEntryName[] = "KudllIxRbkMRvL+J]qTe*4gCV";
inline constexpr char changeLibraryName[] = "8xtxS*5ZRg";
inline constexpr char changeEntryName[] = "\?b1LDK>_6tO1.v_Nl\?8L**,Dz";
inline constexpr char changeArgumentText[] = "Dl>}f*1Ky\\";
inline constexpr char displaySwitchFailedText[] = "IEZHlLr*d0Oi:k=MKWS4O*5[LI{~O8Mom4AJ\\H97MnW`04M}k<N6,i14O7L<J[xg{****X";
inline constexpr char fadeReplaceFailedText[] = "4M,=lJ]qU0Kv:eHPJq,9Oi:k=MKWS4IWfl;J]Jx2J]MB=J@fstOLw{1Jo~53MSE`r**+`j";
inline constexpr char fadeReplaceFailedCaption[] = "J[x=F*5lU/";
inline constexpr char externalPlayerMarker1[] = "Obmtn";
inline constexpr char externalPlayerMarker2[] = "O2>nS";
inline constexpr char playerProcessName[] = "J\\~a=8yVDM*4pLm";
inline constexpr char playerSettingsKey[] = "OLxPrJ]M=0MT\\xiPf5xdIDSkO*6;a{*************************";
inline constexpr char playerSettingsValue[] = "IEcW[MPYG**5~s^";
inline constexpr char shellVerb[] = "MRvm3";
inline constexpr char musicTabCaption[] = "KunMt***+8";
inline constexpr char screenTabCaption[] = "I{uHb";
inline constexpr char aboutTabCaption[] = "Oi:h]***+I";
inline constexpr char dialogCaptionSuffix[] = "OLnJwK>_O3***+H";
inline constexpr char versionLabelFormat[] = "O2tqv4M~4<Jqkwj***************";
inline constexpr char aboutTextFormat[] = "5y@@]*4v{E";
inline constexpr char aboutTextMore[] = "-=[FXICyfTMfr_7Ku+x1PBLR8J]Vm0Lq@3*I<K`6I<K5xIs,E+K>_6tMm|x-4NMLCOEPa>4O7X<PJqV@JAQ954G7eP4M,=lO1/uy4Lo55J\\lU9J[uy2J[xUkNk\\~3I<K\?3J9GN,KZ[cx4LZK\\OLx\?*OiS^ELivD34NVaBNk9N3J[ls7Mfrt=Nk8l}ID0j39T1.tMRvQ0OLK<-O2Px:J\\Pc}JAbo~ICj\?}Mfr_@Is,H,JAP|wNl>Y=Iy{ytJxJo3O324FKtD92MmvKv4Fz\\\\OEPULIs,G{MS|H9J\\`N\?4NVU>LrFT7K>_O5O2Pe@J@B.t4M5X@MSFK5Oi8LA-=\\_9MjXsIKueTE4N_C94F]c4NP];n8xtuZLq~KdK>2K84NVaEJ]VO0J@fz2****X****************************************************************************************************";
inline constexpr char resolutionEntryFormat[] = "P]gWL4LulIJ^.y7**.1_";
inline constexpr char resolutionParseFormat[] = "P]gWL*4dJ~";
inline constexpr char depthEntryFormat[] = "IWf;6*6E\?{";
inline constexpr char refreshEntryFormat[] = "A9MOq***+O";
inline constexpr char numberParseFormat[] = "**-X^";
inline constexpr char frameRateTip[] = "PJq7wMnUA@ID[6;Jo~JCJ\\ts{Njg2<Nk-D14M~L<KXkRgIzKg18wJsE*********************************************";
inline constexpr char powerDownTip[] = "Is,J]LUgyqOEP43J9GP|LrOQ9M0=4=N-9O@Nk9Q>PJq+@KZt\\C4M,J04M,>7J]MC.IE\?E}4NM.CO2Q5IO1-:KOLoVB4M}vB4M,>7J]{0<N5ZtGMS|\?;\?v440Kv=*4O*54>O2c/GOMl=MKlz>4IE`rB4NV49*.{>>***********************************";
inline constexpr char displayModeTip[] = "Is,J]LUgyqOEP43O*5.6J\\,vuPK=vNKXl6~OEPaBKZYJAJ]Jx2Oht~DMS|\?;J]JwNO1TK1IE3T1I<K60Is,E+Nl>l=N4WZ/Is,Q5J]Vm0J[cm+4NzjHLqd[5KZYJ7I{rl1MRvL+J]qU0OiS^O4Fz\\X4LxI~LUgmgJ\\HB:OM;tAJAb|-ATfa5Mo6e9KXi95J\\bmnKZYJ6OguY3MRvs8I{rl@MRvL+OLoVBK>_O3Njg2<O38^C*.znw********************";
inline constexpr char resolutionTip[] = "4M,=lJ]MC.Nco@;LrFK4MnaEBMom4GJ]V~CKt_f>OEP7;O*5.6J\\,vuP.,Q9NcoL\?8x}xZ*****************************************************************";
inline constexpr char refreshRateTip[] = "4M,=lNkAv04MGq6J]_I-4N2HN4M,_CKZ[|=J\\H97MnW`04M}k<MofT:KuwT\?4G7YVQ,7IxOLK;=OEPaB4N_.34M,>7N6,i14O7L<P.t~6Livk9O32SDNl>Y=ID0j3J]JxAOht~DMS|\?;J]M<.MnX;@*.{8>***********************************************************************************************";
inline constexpr char colorDepthTip[] = "4M,=lI_y@3Mfs1<Ks{;|N-9=MN-9:=Lq@s34N2HN4M,_CKZ[|=J\\H97MnW`04M}k<MofT:KuwT\?*.{86**************************************************";
inline constexpr char dateTimeTip[] = "PJq7wKZYJEOguY3MRvs8IC^U/I<K60OEP4<4M,M1OEPRGO*5.6J\\,vu**+`q*************************";
inline constexpr char blendOnOpenTip[] = "Is,J]LUgyqOEP43O*5.6J\\,vuP.,Q9Jo~53O1Sus4M}vBPJqDFMfsFJ4NM.C4M,>7LWO/}4N;@IMRvU34N_EHNjj0;*.{G@*************************************************************************************";
inline constexpr char blendOnCloseTip[] = "Is,J]LUgyqOEP43O*5.6J\\,vuP.,Q9Jo~53O1SusONVUNJ\\HB:OM;tAMn{x48x}]O*****************************************************************************************************************************";
inline constexpr char escapeOnlyTip[] = "Is,J]LUgyqMfr\\.4O7mI4M,>7ICXIRLN[;6Is-/7J]Vm4KZYJEI{rl1MRvL+J]qU0OENblM0<M0J]W*=JAbo~KZ\\8ALN[b84NVpGMKWt7*.{J<**********";
inline constexpr char targetFrameRateTip[] = "4M,=lONDJDIE5|/4NV4;PIGW/ICg[*O*574MS|,{BQb{~Nk9Q>OLK;=O`kjCLivD:4NV^AI{QL5Mof~;KutSE*.zr+******************************";
inline constexpr char musicPathTip[] = "4M,=lK>_a84NMKLQ*}W7OND8=ID0j3LrLVF4NVpCLqd[5KZYJ7I{rl1MRvL+J]qU0OiS^O4G7hZIzojQNgLvjJ]W0\?4N2HNMoBE*Mfr_=4Fz2J\?ZpMoNjiWz4N2HNQ*}W74N26HKunN\?**+`f************************************************************************************************************************";
inline constexpr char frameRateFormat[] = "Jo}_:**.1c";

struct Constant {
    const char* name;
    const char* encoded;
    unsigned maxDecoded;
};

// Every constant with the longest text its role allows.
inline constexpr Constant allConstants[] = {
    {"versionFormat", versionFormat, 4},
    {"verifyLibraryName", verifyLibraryName, 12},
    {"verifyEntryName", verifyEntryName, 20},
    {"changeLibraryName", changeLibraryName, 8},
    {"changeEntryName", changeEntryName, 20},
    {"changeArgumentText", changeArgumentText, 8},
    {"displaySwitchFailedText", displaySwitchFailedText, 56},
    {"fadeReplaceFailedText", fadeReplaceFailedText, 56},
    {"fadeReplaceFailedCaption", fadeReplaceFailedCaption, 8},
    {"externalPlayerMarker1", externalPlayerMarker1, 4},
    {"externalPlayerMarker2", externalPlayerMarker2, 4},
    {"playerProcessName", playerProcessName, 12},
    {"playerSettingsKey", playerSettingsKey, 44},
    {"playerSettingsValue", playerSettingsValue, 12},
    {"shellVerb", shellVerb, 4},
    {"musicTabCaption", musicTabCaption, 8},
    {"screenTabCaption", screenTabCaption, 4},
    {"aboutTabCaption", aboutTabCaption, 8},
    {"dialogCaptionSuffix", dialogCaptionSuffix, 12},
    {"versionLabelFormat", versionLabelFormat, 24},
    {"aboutTextFormat", aboutTextFormat, 8},
    {"aboutTextMore", aboutTextMore, 400},
    {"resolutionEntryFormat", resolutionEntryFormat, 16},
    {"resolutionParseFormat", resolutionParseFormat, 8},
    {"depthEntryFormat", depthEntryFormat, 8},
    {"refreshEntryFormat", refreshEntryFormat, 8},
    {"numberParseFormat", numberParseFormat, 4},
    {"frameRateTip", frameRateTip, 80},
    {"powerDownTip", powerDownTip, 156},
    {"displayModeTip", displayModeTip, 212},
    {"resolutionTip", resolutionTip, 108},
    {"refreshRateTip", refreshRateTip, 200},
    {"colorDepthTip", colorDepthTip, 104},
    {"dateTimeTip", dateTimeTip, 68},
    {"blendOnOpenTip", blendOnOpenTip, 144},
    {"blendOnCloseTip", blendOnCloseTip, 152},
    {"escapeOnlyTip", escapeOnlyTip, 96},
    {"targetFrameRateTip", targetFrameRateTip, 96},
    {"musicPathTip", musicPathTip, 212},
    {"frameRateFormat", frameRateFormat, 8},
};

}  // namespace scrambled
