// Setting or removing a variable of the program's environment (the programs
// it starts inherit it).
#pragma once
#include <string>

namespace plat {

void set_environment(const std::string& name, const std::string& value);
void unset_environment(const std::string& name);

}  // namespace plat
