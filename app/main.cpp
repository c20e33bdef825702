/*
 * Hands the command line to brindelor::app::run and returns its exit code.
 */
#include "startup.h"

int main(int argc, char** argv) { return brindelor::app::run(argc, argv); }
