// Which file a failure stopped at, for the line a script reads on stderr.
//
// The failures themselves carry only the text the user reads, and most are raised where no file
// name is known (the JPEG library's codes). Rather than have the batch run catch and rethrow
// them with a name, which the program's code never does, the batch run marks the file it works
// on; a failure that leaves the mark's scope leaves the name behind, and the toolkit takes it
// when it reports that failure.
#pragma once

#include <string>

class TFileAtWork {
public:
    // Marks path as the file at work; a name left behind by an earlier failure is forgotten.
    explicit TFileAtWork(std::string path);
    // Leaves the name behind only when a failure is leaving the scope.
    ~TFileAtWork();
    TFileAtWork(const TFileAtWork&) = delete;
    TFileAtWork& operator=(const TFileAtWork&) = delete;

private:
    std::string path;
    int failuresBefore;
};

// The file that the last failure left, forgotten once taken; empty when the failure came from
// outside any file's work.
std::string TakeFailedFile();
