// Installations and private PostgreSQL servers for the data service's tests.
#include "tests/e2e/dsv_support.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace dsvtest {

namespace {

// The newest PostgreSQL server programs of the Debian layout.
std::string postgres_bin() {
  std::string best;
  std::error_code ec;
  // The error_code overload does not throw when the folder is missing: the loop then runs no times
  // and the empty result tells start_postgres that nothing is installed.
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    std::string bin = e.path().string() + "/bin";
    if (std::filesystem::exists(bin + "/initdb") && bin > best) best = bin;
  }
  return best;
}

// As root the server runs as the postgres user (it refuses to run as root).
std::string as_server_user(const std::string& command) {
  // Everything run on the server's behalf goes through here, so initdb, start and stop all act as
  // the same user and agree on who owns the data folder.
  if (::getuid() != 0) return command;
  return "runuser -u postgres -- " + command;
}

int shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

}  // namespace

Server::Server(Server&& o) noexcept
    : running(o.running), why(std::move(o.why)), dir(std::move(o.dir)), url(std::move(o.url)) {
  // Only one object may own the running server. Without this the moved-from one would stop it in
  // its destructor while the new owner still uses it.
  o.running = false;
}

Server::~Server() {
  if (!running) return;
  // The data is thrown away, so an immediate stop without a shutdown checkpoint is enough; -w
  // waits until the stop is done.
  shell(as_server_user(postgres_bin() + "/pg_ctl -D " + dir + "/data -m immediate -w stop"));
}

Server start_postgres(const std::string& tag) {
  Server s;
  const std::string bin = postgres_bin();
  if (bin.empty()) {
    s.why = "no initdb under /usr/lib/postgresql (the postgresql package)";
    return s;
  }
  // Checked before any folder is made, and it is also what lets the lookup further down use its
  // result without a null test.
  if (::getuid() == 0 && ::getpwnam("postgres") == nullptr) {
    s.why = "running as root without a postgres user to run the server";
    return s;
  }
  s.dir = testsupport::make_temp_dir(tag);
  if (::getuid() == 0) {
    const struct passwd* pw = ::getpwnam("postgres");
    // The folder was made by root, and initdb, run as postgres, must be able to create data inside
    // it.
    if (::chown(s.dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      s.why = "cannot hand " + s.dir + " to the postgres user";
      return s;
    }
  }
  // With TCP off the port only names the socket file in the server's folder. Process 45123 gets
  // 20000 + 5123 = 25123; the range is 20000 to 39999.
  const int port = 20000 + int(::getpid() % 20000);
  // The superuser is named dsv and needs no password, which is why the url built below carries
  // user=dsv and nothing more.
  if (shell(as_server_user(bin + "/initdb -D " + s.dir + "/data -A trust -U dsv")) != 0) {
    s.why = "initdb failed (can the server's user reach " + s.dir + "?)";
    return s;
  }
  const std::string options = "-k " + s.dir + " -c listen_addresses= -p " + std::to_string(port);
  if (shell(as_server_user(bin + "/pg_ctl -D " + s.dir + "/data -l " + s.dir + "/log -o \"" +
                           options + "\" -w -t 30 start")) != 0) {
    s.why = "the server did not start (see " + s.dir + "/log)";
    return s;
  }
  // Set only once pg_ctl has seen the server accept connections; each earlier return leaves it
  // false, so the destructor has nothing to stop.
  s.running = true;
  s.url = "postgresql:///postgres?host=" + s.dir + "&port=" + std::to_string(port) + "&user=dsv";
  return s;
}

Office sqlite_office() { return Office{"sqlite", {"COMPSDB="}}; }

Office postgres_office(const Server& server) {
  return Office{"postgres", {"COMPSDB=" + server.url}};
}

Suite make_suite(const std::string& tag, const Office& office) {
  Suite s;
  s.inst = e2e::make_install(tag);
  s.root = s.inst.dir + "/root";
  s.env = office.env;
  // A fixed day for the programs, so that what they work out from today's date is the same on
  // every run.
  s.env.push_back("X1007_TODAY=2027-01-04");
  e2e::RunOptions o;
  o.with_block = false;
  o.env = s.env;
  // This run makes the installation under root and leaves at once; its result is not looked at
  // here, so a failure shows up in the first test step that uses the suite.
  e2e::run(s.inst, "xshell", {"--root", s.root}, "{Esc}", o);
  return s;
}

testsupport::RunResult run_dsv(const Suite& suite, const std::vector<std::string>& args,
                               const std::string& script) {
  std::vector<std::string> env = suite.env;
  const std::string keys = suite.inst.dir + "/dsv-keys.txt";
  // The key and screen files have other names than those of e2e::run in the same folder, so
  // neither kind of run overwrites the other's. The position and screen files of an earlier dsv
  // run are removed, so the script starts at its first key and old snapshots are not taken for new
  // ones.
  testsupport::write_file(keys, script);
  ::unlink((keys + ".pos").c_str());
  env.push_back("X1007_KEYS=" + keys);
  ::unlink((suite.inst.dir + "/dsv-screen.txt").c_str());
  env.push_back("X1007_SCREEN=" + suite.inst.dir + "/dsv-screen.txt");
  env.push_back("XSHELL_BLOCK=" + suite.root + "/XSHELL.BLK");
  env.push_back("XSHELL_DRIVES=C=" + suite.root);
  return testsupport::run_program(std::string(X1007_BIN_DIR) + "/dsv", args, env, suite.inst.dir);
}

std::vector<e2e::Snapshot> dsv_snapshots(const Suite& suite) {
  const std::string screen = suite.inst.dir + "/dsv-screen.txt";
  if (!testsupport::file_exists(screen)) return {};
  return e2e::parse_snapshots(testsupport::read_file(screen));
}

e2e::RunResult run_xshell(const Suite& suite, const std::string& keys) {
  e2e::RunOptions o;
  o.with_block = false;
  o.env = suite.env;
  return e2e::run(suite.inst, "xshell", {"--root", suite.root}, keys, o);
}

}  // namespace dsvtest
