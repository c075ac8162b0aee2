// form1007: the form-entry program.
#include "form/editor/frame.h"

int main(int argc, char** argv) { return form::run(argc, argv); }
