// The running program as the system sees it: its arguments, its own file and the processors
// it may run on.
#pragma once

#include <string>
#include <vector>

// Makes a write past the user's file size limit fail like one to a full disk, with the file's
// message and nothing left behind, instead of ending the program. Acts for the whole process.
void FailWritesPastTheFileSizeLimit();

// Remembers the arguments the system started the program with; main() calls it first.
void InitProcess(int argc, char** argv);

// The arguments after the program's name, in order. An empty argument gives no item.
std::vector<std::string> ProgramArguments();

// The full path of the program's own file as the system reports it for the running program,
// never the command line as typed nor the current folder.
std::string ProgramFilePath();

// How many processors the system lets the process run on: its affinity, which a tool such as
// taskset, a container's CPU set or a job object may narrow to fewer than the machine has.
// Falls back to the machine's count when the system does not tell; never 0.
unsigned UsableProcessorCount();
