/*
 * Checks the rules by which user input and window messages end a screen saver, as plain calls with
 * no window. The tests fill in an ExitRules by hand, feed events to respond and compare the
 * answer, which depends on the run mode, the escape-only setting and an open password dialog.
 * Mouse moves also depend on state kept from call to call: a move count and the last position.
 * decideClose is tested apart, as a function of two flags and two tick counts.
 */
#include "host/exit_rules.h"

#include <gtest/gtest.h>

namespace {

using E = InputEvent;
using R = InputResponse;

TEST(ExitRules, InputEndsEachModeAsItShould) {
    struct Case {
        RunMode mode;
        bool escapeOnly, passwordDialogOpen;
        E event;
        R expected;
    };
    const Case cases[] = {
        {FullScreen, false, false, E::KeyOrButtonDown, R::RequestClose},
        {FullScreen, false, false, E::Deactivated, R::RequestClose},
        {FullScreen, false, false, E::EscapeReleased, R::None},  // the key press already asked
        {FullScreen, true, false, E::KeyOrButtonDown, R::None},
        {FullScreen, true, false, E::EscapeReleased, R::RequestClose},
        {FullScreen, true, false, E::Deactivated, R::RequestClose},
        {FullScreen, false, true, E::KeyOrButtonDown, R::None},
        {FullScreen, false, true, E::Deactivated, R::None},
        {FullScreen, true, true, E::EscapeReleased, R::None},
        {Windowed, false, false, E::KeyOrButtonDown, R::None},
        {Windowed, false, false, E::Deactivated, R::None},
        {Windowed, false, false, E::EscapeReleased, R::Quit},
        {Windowed, true, false, E::EscapeReleased, R::Quit},
        {Preview, false, false, E::KeyOrButtonDown, R::None},
        {Preview, false, false, E::EscapeReleased, R::None},
        {Preview, true, false, E::EscapeReleased, R::Quit},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so no state carries over from one case to the next.
        ExitRules rules;
        rules.mode = c.mode;
        rules.escapeOnly = c.escapeOnly;
        rules.passwordDialogOpen = c.passwordDialogOpen;
        EXPECT_EQ(rules.respond(c.event), c.expected)
            << "mode " << c.mode << " escapeOnly " << c.escapeOnly << " password " << c.passwordDialogOpen << " event "
            << int(c.event);
    }
}

TEST(ExitRules, TheSixthMoveToANewPositionEndsAFullScreenSaver) {
    ExitRules rules;
    rules.mode = FullScreen;
    // The first move to (7, 7) counts and the nine repeats do not.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rules.respond(E::MouseMoved, 7, 7), R::None);
    EXPECT_EQ(rules.mouseMoveCount, 1);  // repeats at one position count once
    // Four new positions bring the count from 1 to 5, still one short of closing.
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(rules.respond(E::MouseMoved, x, 0), R::None);
    EXPECT_EQ(rules.respond(E::MouseMoved, 40, -3), R::RequestClose);
    EXPECT_EQ(rules.lastMouseX, 40);
    EXPECT_EQ(rules.lastMouseY, -3);
    // The count is never reset: after a refused password the next move asks again.
    EXPECT_EQ(rules.respond(E::MouseMoved, 41, -3), R::RequestClose);
}

TEST(ExitRules, MouseMovesDoNotCountWhereTheyCannotEndTheSaver) {
    for (RunMode mode : {Windowed, Preview}) {
        ExitRules rules;
        rules.mode = mode;
        // Ten different positions would be more than enough in full screen, so the None answers
        // come from the mode.
        for (int x = 0; x < 10; ++x) EXPECT_EQ(rules.respond(E::MouseMoved, x, x), R::None);
        EXPECT_EQ(rules.mouseMoveCount, 0);
    }
    ExitRules escapeOnly;
    escapeOnly.mode = FullScreen;
    escapeOnly.escapeOnly = true;
    // Escape-only holds back mouse moves even in full screen, past the sixth new position.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(escapeOnly.respond(E::MouseMoved, x, x), R::None);
}

TEST(ExitRules, CloseIsGrantedWithinTheGracePeriodAndCheckedAfterIt) {
    struct Case {
        bool requested, passwordOpen;
        uint32_t now, created;
        CloseDecision expected;
    };
    // The limit is inclusive: 3000 ms after creation still closes at once, 3001 asks for the
    // password. In the wrapped row, 500 - 0xFFFFFF00 in unsigned 32-bit arithmetic is 756 ms,
    // within the limit; with the two swapped the difference is over four billion, so the password
    // is asked.
    const Case cases[] = {
        {false, false, 1000, 0, CloseDecision::Ignore},
        {true, true, 1000, 0, CloseDecision::Ignore},
        {true, false, 1000, 0, CloseDecision::DestroyNow},
        {true, false, 3000, 0, CloseDecision::DestroyNow},
        {true, false, 3001, 0, CloseDecision::AskPassword},
        {true, false, 500, 0xFFFFFF00u, CloseDecision::DestroyNow},  // the tick count wrapped
        {true, false, 0xFFFFFF00u, 500, CloseDecision::AskPassword},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideClose(c.requested, c.passwordOpen, c.now, c.created), c.expected)
            << c.requested << " " << c.passwordOpen << " " << c.now << " " << c.created;
}

}  // namespace
