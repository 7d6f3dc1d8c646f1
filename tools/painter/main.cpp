/*
 * Hands the command-line arguments to run and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return painter::run(args, std::cout, std::cerr);
}
