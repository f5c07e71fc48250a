#pragma once
// The command line and the standard streams of a program run from a console or by another
// program, the same on every system.

#include <string>
#include <vector>

namespace korvald {

// The program's arguments, its own name first, in UTF-8 whatever the system hands the program,
// so that a file name in any language reaches the files as it was typed.
std::vector<std::string> program_arguments(int argc, char** argv);

// Standard input delivers the bytes as they were sent: no line end rewritten and no byte taken
// for the end of the input. Whoever reads lines drops a "\r" before the "\n" itself.
void read_standard_input_as_bytes();

// Standard output and error lead to the console the program was started from, where the system
// gives a window program none (Windows); elsewhere they already do.
void answer_in_console();

}  // namespace korvald
