#pragma once
// Copies of the stand-in player (fake_player.exe, built beside the tests) under
// the player's image name, started in folders of their own and ended and removed
// again with the object.

#include <windows.h>

#include <string>
#include <vector>

extern const char* const playerName;

// The folder of the running test program.
std::string testsDirectory();

// How many processes with the player's image name run now.
int runningPlayers();

class Players {
public:
    Players();
    ~Players();
    Players(const Players&) = delete;
    Players& operator=(const Players&) = delete;

    // Returns the process once it has its window, or once it is in the process list.
    PROCESS_INFORMATION start(const char* subdirectory, bool withWindow);

private:
    std::vector<PROCESS_INFORMATION> started_;
    std::vector<std::string> directories_;
};
