// Binds the saver's libraries before any other static initialiser runs: seam
// tables copy entry points while they are initialised, and nothing may load a
// library before the search is restricted.

#include "common/startup_libraries.h"

namespace {

class StartupBinding {
public:
    StartupBinding() {
        restrictLibrarySearch();
        problem = bindStartupLibraries(startupLibraries);
    }
    ByteString problem;
};

StartupBinding binding __attribute__((init_priority(101)));

}  // namespace

const ByteString& startupLibraryProblem() { return binding.problem; }
