// The data service's end-to-end set-up: an installation made by xshell, the
// store on SQLite or on a PostgreSQL server of the test's own.
#pragma once
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace dsvtest {

// A PostgreSQL server in a temporary folder, on a private socket in that
// folder (no TCP port), stopped when this goes.
struct Server {
  bool running = false;
  std::string why;  // why it could not start
  std::string dir;
  std::string url;  // postgresql:///postgres?host=DIR&port=N&user=dsv
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  Server(Server&& other) noexcept;
  ~Server();
};
Server start_postgres(const std::string& tag);

// Where the store is: nothing set (COMPS.DB) or COMPSDB naming a server.
struct Office {
  std::string name;
  std::vector<std::string> env;
};
Office sqlite_office();
Office postgres_office(const Server& server);

struct Suite {
  e2e::Install inst;
  std::string root;  // the installation xshell made (drive C:)
  std::vector<std::string> env;
};
Suite make_suite(const std::string& tag, const Office& office);
// dsv on its own, in the installation, with the keys given.
testsupport::RunResult run_dsv(const Suite& suite, const std::vector<std::string>& args,
                               const std::string& keys = "");
// The snapshots of the last run_dsv.
std::vector<e2e::Snapshot> dsv_snapshots(const Suite& suite);
// xshell on the installation with the key script.
e2e::RunResult run_xshell(const Suite& suite, const std::string& keys);

}  // namespace dsvtest
