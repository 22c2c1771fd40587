#include "music/music_route.h"

#include <gtest/gtest.h>

namespace {

TEST(MusicRoute, MusicWaitsForAPathAWindowModeAndTheEndOfTheFade) {
    EXPECT_TRUE(musicMayStart("a.wav", Windowed, false, 0));
    EXPECT_TRUE(musicMayStart("a.wav", FullScreen, true, 255));
    EXPECT_FALSE(musicMayStart("", Windowed, false, 0));
    EXPECT_FALSE(musicMayStart("a.wav", Preview, false, 0));
    EXPECT_FALSE(musicMayStart("a.wav", FullScreen, true, 254));
}

TEST(MusicRoute, EitherMarkerSendsThePathToTheExternalPlayer) {
    EXPECT_TRUE(selectsExternalPlayer("C:\\music\\list.m3u", ".m3u", ".pls"));
    EXPECT_TRUE(selectsExternalPlayer("C:\\music\\list.pls", ".m3u", ".pls"));
    EXPECT_TRUE(selectsExternalPlayer("C:\\a.m3u.pls", ".m3u", ".pls"));
    EXPECT_FALSE(selectsExternalPlayer("C:\\music\\list.M3U", ".m3u", ".pls"));  // case-sensitive
    EXPECT_FALSE(selectsExternalPlayer("C:\\music\\song.wav", ".m3u", ".pls"));
}

}  // namespace
