// Sorvane: listening-comprehension quizzes. Takes no arguments.

#include "app/Program.h"

int main(int argc, char* argv[]) { return sorvane::runSorvane(argc, argv); }
