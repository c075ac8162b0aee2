// k1007: the print program.
#include "print/start/program.h"

int main(int argc, char** argv) { return print::run(argc, argv); }
