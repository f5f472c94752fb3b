/*
 * Program entry: passes the command-line arguments straight to the shell's run.
 */
#include "shell/run.hpp"

int main(int argc, char** argv) { velmora::shell::run(argc, argv); }
