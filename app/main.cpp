#include <string>
#include <vector>

#include "entry.h"

int main(int argc, char** argv) { return gladewend::main(std::vector<std::string>(argv, argv + argc)); }
