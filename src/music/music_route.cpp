/*
 * Decides whether music may start and which way it plays; the markers are matched anywhere in the
 * path, with regard to case.
 */
#include "music/music_route.h"

#include <cstring>

bool musicMayStart(const char* musicPath, RunMode mode, bool fading) {
    return musicPath[0] != '\0' && mode != Preview && !fading;
}

bool selectsExternalPlayer(const char* musicPath, const char* marker1, const char* marker2) {
    return std::strstr(musicPath, marker1) != nullptr || std::strstr(musicPath, marker2) != nullptr;
}
