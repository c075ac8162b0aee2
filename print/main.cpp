// k1007: the print program.
#include "print/program.h"

int main(int argc, char** argv) { return print::run(argc, argv); }
