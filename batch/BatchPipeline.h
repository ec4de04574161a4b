// The files of a batch cropped on several threads, their outputs written on the calling thread
// in the order the files were handed over, exactly as one file after another would write them.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BatchMemory.h"
#include "CropRect.h"
#include "FileIdentity.h"

// One selected file's work: everything is decided before it is handed over.
struct TCropJob {
    std::string sourcePath;
    TCropTexts texts;
    bool paletteMode = false;
    std::string outputName;
    bool mayReplaceSource = false;  // the output may be written under the source's own name
};

// The file a job's output is written to, decided when it is written.
using TFileToWrite = std::string (*)(const TCropJob& job);

class TBatchPipeline {
public:
    // Crops up to threads files at once (none: each on the calling thread when its output is
    // due), and starts a file only while the memory the running files need and the crops
    // waiting to be written hold stays within memoryCap; a file that needs more than that runs
    // alone.
    TBatchPipeline(unsigned threads, std::size_t memoryCap, TFileToWrite fileToWrite);
    // Lets the files being cropped finish and writes nothing more.
    ~TBatchPipeline();
    TBatchPipeline(const TBatchPipeline&) = delete;
    TBatchPipeline& operator=(const TBatchPipeline&) = delete;

    // Hands the job over, after writing the oldest outputs while four jobs a thread are
    // unwritten. A thread cuts one file at a time, so at most that many files' pictures are
    // held at once; the jobs done and not yet written hold only their encoded crops.
    void Submit(TCropJob job);
    // Writes the outputs of the oldest jobs that are done, up to the first that is not.
    void WriteFinished();
    // Waits for every job and writes its output, oldest first.
    // All three throw the failure of the oldest job that failed, once every output before it
    // is written, with its source marked as the file at work; nothing after it is written.
    void WriteAll();

    bool Idle() const { return jobs.empty(); }
    // Whether an output still to be written may replace the file with this identity, under
    // its output name or its source's, or replaces an entry that is no regular file and that a
    // path may pass through.
    bool MayChange(const TFileIdentity& file) const;

private:
    struct TJob {
        TCropJob work;
        std::vector<std::uint8_t> bytes;  // the encoded crop
        std::size_t countedBytes = 0;     // of them, what the batch's memory counts
        std::exception_ptr failure;
        bool started = false;
        bool done = false;
    };

    TJob* NextUnstarted();
    void Work();
    void WriteOldest();

    const TFileToWrite fileToWrite;
    TBatchMemory memory;
    std::size_t jobLimit = 1;
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<TJob>> jobs;  // unwritten, oldest first; added and removed by the caller only
    std::vector<std::thread> threads;
};
