#include <CLI/CLI.hpp>

#include <iostream>

#include "Version.h"

int main(int argc, char** argv) {
  CLI::App app{"Crystal Siege"};
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");
  CLI11_PARSE(app, argc, argv);
  if (version) std::cout << "siege " << siege::kVersion << "\n";
  return 0;
}
