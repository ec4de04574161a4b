// What the files of a batch hold in memory together, against a cap: each file being cropped its
// need, and each encoded crop that waits to be written its bytes.
#pragma once

#include <cstddef>

class TBatchMemory {
public:
    explicit TBatchMemory(std::size_t cap) : cap(cap) {}

    // Whether a file that needs this much may start beside what is held now. It may whenever no
    // other file is being cropped: a file that needs more than the cap then runs alone, and the
    // oldest file never waits for crops that can only be written after its own.
    bool MayStart(std::size_t need) const;
    void Started(std::size_t need);
    // The file is cut; its encoded crop is held until it is written.
    void Finished(std::size_t need, std::size_t encodedBytes);
    void Written(std::size_t encodedBytes);

private:
    std::size_t cap;
    std::size_t filesCropping = 0;
    std::size_t cropping = 0;  // the needs of the files being cropped
    std::size_t waiting = 0;   // the encoded crops not yet written
};
