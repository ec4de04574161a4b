#include "BatchPipeline.h"

#include <system_error>
#include <utility>

#include "CropMemoryNeed.h"
#include "FailedFile.h"
#include "Files.h"
#include "JpegEncode.h"
#include "JpegRegion.h"

namespace {

// Jobs in hand for each thread. The outputs are written in order, so a thread that is slow on a
// busy core holds the others back; the jobs they finish meanwhile hold only their encoded crops.
constexpr std::size_t kJobsPerThread = 4;

// Whether writing the job's output may replace the file now at path.
bool MayReplace(const std::string& path, const TFileIdentity& file)
{
    switch (EntryKindOf(path)) {
    case TEntryKind::missing:
        return false;
    case TEntryKind::other:
        return true;
    case TEntryKind::regularFile:
        return FileIdentityOf(path) == file;
    }
    return true;
}

void Crop(const TCropJob& work, std::vector<std::uint8_t>& bytes, std::exception_ptr& failure)
{
    try {
        bytes = EncodeCropPicture(LoadAndCutCrop(work.sourcePath, work.texts, work.paletteMode));
    } catch (...) {  // carried to the calling thread, which reports it in the order of the files
        failure = std::current_exception();
    }
}

}  // namespace

TBatchPipeline::TBatchPipeline(unsigned threadCount, std::size_t memoryCap, TFileToWrite fileToWrite)
    : fileToWrite(fileToWrite), memory(memoryCap)
{
    threads.reserve(threadCount);  // so that only starting a thread can fail once one runs
    for (unsigned i = 0; i < threadCount; ++i) {
        try {
            threads.emplace_back(&TBatchPipeline::Work, this);
        } catch (const std::system_error&) {  // the batch runs on the threads it got
            break;
        }
    }
    jobLimit = threads.empty() ? 1 : kJobsPerThread * threads.size();
}

TBatchPipeline::~TBatchPipeline()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

TBatchPipeline::TJob* TBatchPipeline::NextUnstarted()
{
    for (const std::unique_ptr<TJob>& job : jobs)
        if (!job->started)
            return job.get();
    return nullptr;
}

void TBatchPipeline::Work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return stopping || NextUnstarted() != nullptr; });
        if (stopping)
            return;
        TJob& job = *NextUnstarted();
        job.started = true;
        lock.unlock();
        const std::size_t need = CropMemoryNeed(job.work.sourcePath, job.work.texts, job.work.paletteMode);
        lock.lock();
        changed.wait(lock, [&] { return stopping || memory.MayStart(need); });
        if (stopping)
            return;
        memory.Started(need);
        lock.unlock();
        Crop(job.work, job.bytes, job.failure);
        lock.lock();
        job.countedBytes = job.bytes.size();
        memory.Finished(need, job.countedBytes);
        job.done = true;
        changed.notify_all();
    }
}

void TBatchPipeline::Submit(TCropJob work)
{
    while (jobs.size() >= jobLimit)
        WriteOldest();
    auto job = std::make_unique<TJob>();
    job->work = std::move(work);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(std::move(job));
    }
    changed.notify_all();
}

void TBatchPipeline::WriteOldest()
{
    TJob& oldest = *jobs.front();
    if (threads.empty()) {
        Crop(oldest.work, oldest.bytes, oldest.failure);
        oldest.done = true;
    }
    std::unique_ptr<TJob> job;
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return oldest.done; });
        job = std::move(jobs.front());
        jobs.pop_front();
    }
    const TFileAtWork atWork(job->work.sourcePath);
    if (job->failure)
        std::rethrow_exception(job->failure);
    ReplaceFileContents(fileToWrite(job->work), job->bytes);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        memory.Written(job->countedBytes);
    }
    changed.notify_all();
}

void TBatchPipeline::WriteFinished()
{
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (jobs.empty() || !jobs.front()->done)
                return;
        }
        WriteOldest();
    }
}

void TBatchPipeline::WriteAll()
{
    while (!jobs.empty())
        WriteOldest();
}

bool TBatchPipeline::MayChange(const TFileIdentity& file) const
{
    for (const std::unique_ptr<TJob>& job : jobs)
        if (MayReplace(job->work.outputName, file) ||
            (job->work.mayReplaceSource && MayReplace(job->work.sourcePath, file)))
            return true;
    return false;
}
