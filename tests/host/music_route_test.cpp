/*
 * Checks two decisions about music from plain argument values: whether it may start, and whether a
 * path goes to the external player.
 */
#include "music/music_route.h"

#include <gtest/gtest.h>

namespace {

// Each refusal changes one argument of an accepted call, so it shows that this condition alone
// stops the music.
TEST(MusicRoute, MusicWaitsForAPathAWindowModeAndTheEndOfTheFade) {
    EXPECT_TRUE(musicMayStart("a.wav", Windowed, false));
    EXPECT_TRUE(musicMayStart("a.wav", FullScreen, false));
    EXPECT_FALSE(musicMayStart("", Windowed, false));
    EXPECT_FALSE(musicMayStart("a.wav", Preview, false));
    EXPECT_FALSE(musicMayStart("a.wav", FullScreen, true));
}

TEST(MusicRoute, EitherMarkerSendsThePathToTheExternalPlayer) {
    EXPECT_TRUE(selectsExternalPlayer("C:\\music\\list.m3u", ".m3u", ".pls"));
    EXPECT_TRUE(selectsExternalPlayer("C:\\music\\list.pls", ".m3u", ".pls"));
    EXPECT_TRUE(selectsExternalPlayer("C:\\a.m3u.pls", ".m3u", ".pls"));
    EXPECT_FALSE(selectsExternalPlayer("C:\\music\\list.M3U", ".m3u", ".pls"));  // case-sensitive
    EXPECT_FALSE(selectsExternalPlayer("C:\\music\\song.wav", ".m3u", ".pls"));
}

}  // namespace
