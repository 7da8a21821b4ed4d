#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace plat {

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_); // closing drops the lock
    fd_ = -1;
}

FolderLock::Outcome FolderLock::take(const std::string& folder, const std::string& lockName, std::string* error) {
    release();
    auto fail = [&](Outcome outcome, const std::string& message) {
        if (error) *error = message;
        return outcome;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(Outcome::Failed, "cannot make the folder " + folder + ": " + ec.message());
    const std::string path = (std::filesystem::path(folder) / lockName).string();
    // Never through a link, never blocking on something that is not a plain file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return fail(Outcome::Failed, "cannot open the lock file " + path + ": " + std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Outcome::Failed, "the lock file " + path + " is not a regular file");
    }
    // An open file description's lock: a second open in this same process is refused too.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return fail(Outcome::Busy, "the folder " + folder + " is in use by another process");
        return fail(Outcome::Failed, "cannot lock " + path + ": " + std::strerror(err));
    }
    fd_ = fd;
    return Outcome::Taken;
}

} // namespace plat
