// lasso: the game's program. Everything it does is parsed and dispatched by Cli.
#include "src/Cli.h"

int main(int argc, char** argv) { return lasso::RunCli(argc, argv); }
