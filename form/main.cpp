// form1007: the form-entry program.
#include "form/frame.h"

int main(int argc, char** argv) { return form::run(argc, argv); }
