#pragma once
#include <string>

namespace plat {

// One process at a time per folder: an exclusive lock on a lock file inside it, held while
// the object lives (and dropped by the system when the process ends, however it ends).
// Processes that each keep a folder's stores in memory and write them whole would otherwise
// undo each other's saves.
class FolderLock {
public:
    enum class Outcome {
        Taken,
        Busy,   // another holder has it
        Failed, // the folder or its lock file cannot be made or opened
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Makes the folder when missing and takes the lock of the file `lockName` in it without
    // waiting. Anything but Taken sets *error to a message naming the folder.
    Outcome take(const std::string& folder, const std::string& lockName, std::string* error);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace plat
