// Host paths and the process's own surroundings, for the launcher: its
// installation folder (created folder by folder), the links to the programs
// in it, the folder the executables live in, the working directory and the
// environment the programs it runs inherit. These are host paths, not DOS
// paths; the folder and link calls go through the host call table
// (platform/dosfs.h), so that the fault loops reach them.
#pragma once
#include <string>

#include "platform/environment.h"  // the environment the programs inherit

namespace plat {

// Creates every missing folder of an absolute or relative host path; a
// folder that is there already is fine (and costs one look when the whole
// path is). False when one cannot be made.
bool make_host_directories(const std::string& path);
// True when something (a file, a folder, a link that leads somewhere) is there.
bool host_path_exists(const std::string& path);
// What a path itself is, links not followed: nothing, a symbolic link (its
// target into link_target, when given) or anything else.
enum class HostEntry { none, link, other };
HostEntry host_entry(const std::string& path, std::string* link_target = nullptr);
// Points link at target with a symbolic link, replacing what the link's name
// held; a link that points there already is left as it is. False when the
// link cannot be made.
bool link_host_file(const std::string& target, const std::string& link);

// The folder of the running executable ("." when the host does not say).
std::string executable_dir();
// The process's working directory; empty when the host does not say.
std::string host_working_directory();
// Makes a host folder the working directory.
bool enter_host_directory(const std::string& path);

}  // namespace plat
