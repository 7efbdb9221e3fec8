// The command line of the lasso program: play, --headless, prefs list/reset, and the tools.
#pragma once

namespace lasso {
int RunCli(int argc, char** argv);
}
