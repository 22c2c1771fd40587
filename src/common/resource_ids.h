/* The numbers of the program's resources and of its dialogs' controls. The
   resource script (resources/) and the code both take them from here, so this
   file holds nothing but #define: the resource compiler reads only the
   preprocessor. */
#pragma once

#define IDS_DISPLAY_NAME 1 /* the name that the Screen Saver Settings list */
#define IDI_SAVER 100

/* The settings dialog and its pages. */
#define IDD_SETTINGS 2003
#define IDD_EFFECT_PAGE 111
#define IDD_RULES_PAGE 113
#define IDD_MUSIC_PAGE 2007
#define IDD_SCREEN_PAGE 110
#define IDD_ABOUT_PAGE 102

#define IDC_TABS 1001
#define IDC_VERSION_LABEL 1054

/* The effect's page. */
#define IDC_YOUNG_SWATCH 1006
#define IDC_MID_SWATCH 1008
#define IDC_OLD_SWATCH 1010
#define IDC_BACKGROUND_SWATCH 1011
#define IDC_YOUNG_LABEL 1034
#define IDC_MID_LABEL 1035
#define IDC_OLD_LABEL 1036
#define IDC_OUTLINED 1013
#define IDC_RANDOM_COLOURS 1014
#define IDC_ROUNDED 1015
#define IDC_RULES 1033
#define IDC_SPEED_SLIDER 1098
#define IDC_SPEED_VALUE 1099
#define IDC_SIZE_SLIDER 1102
#define IDC_SIZE_VALUE 1103

/* The effect's rules page. */
#define IDC_RULE 1201
#define IDC_RULE_TEXT 1202
#define IDC_RULE_MESSAGE 1203
#define IDC_RULE_FOR_PATTERNS 1204
#define IDC_BURSTING 1205
#define IDC_PATTERNS_BURST 1215
#define IDC_SEED_SOUP 1206
#define IDC_SEED_GALLERY 1207
#define IDC_SEED_FOLDER 1208
#define IDC_GALLERY_PATTERN 1209
#define IDC_PATTERN_FOLDER 1210
#define IDC_BROWSE_FOLDER 1211
#define IDC_FOLDER_MESSAGE 1212
#define IDC_MINUTES_PER_PATTERN 1213
#define IDC_RULE_PREVIEW 1220
#define IDC_RULE_FOLDER 1230
#define IDC_BROWSE_RULE_FOLDER 1231
#define IDC_SHOW_PATTERN_NAMES 1214
#define IDC_NAME_OBJECTS 1216

/* The music page. */
#define IDC_MUSIC_PATH 1060
#define IDC_BROWSE 1062
#define IDC_CLEAR 1063

/* The screen options page. */
#define IDC_POWER_DOWN 1002
#define IDC_SHOW_FRAME_RATE 1003
#define IDC_SHOW_DATE_TIME 1004
#define IDC_BLEND_ON_OPEN 1006
#define IDC_ESCAPE_ONLY 1007
#define IDC_BLEND_ON_CLOSE 1008
#define IDC_RESOLUTION 1022
#define IDC_REFRESH_RATE 1023
#define IDC_COLOR_DEPTH 1024
#define IDC_USE_DISPLAY_MODE 1070
#define IDC_OTHER_OPTIONS 1072
#define IDC_TARGET_FRAME_RATE 1147

/* The about page. */
#define IDC_ABOUT_TEXT 1054
#define IDC_SYSTEM_INFO 1053

/* The System Info box, whose template the program makes in memory. */
#define IDC_SYSTEM_REPORT 3001
