// The loaded report's path and the paths of the files named after it.
#include "print/start/report_paths.h"

#include "common/launcher.h"
#include "common/text.h"
#include "print/pak/replace.h"

namespace print {

std::string g_report_path;

namespace {

std::string base_name(std::string_view name) { return std::string(x1007::cut_at_dot(name)); }

}  // namespace

std::string report_path(std::string_view name) {
  return x1007::build_path(x1007::report_pair(name),
                           base_name(name) + "." + x1007::report_extension());
}

std::string report_companion_path(char last) {
  if (g_report_name.empty()) return {};
  return x1007::build_path(x1007::report_pair(g_report_name),
                           base_name(g_report_name) + "." + x1007::derived_extension(last));
}

bool is_queue_path(std::string_view path) {
  return !path.empty() && x1007::to_upper(path.back()) == 'Q';
}

}  // namespace print
