/*
 * Reads and writes whole files, reporting failures as text when error is not null. Both read
 * overloads share readInto, which takes only regular files up to a size cap. There are two ways to
 * write: write fills the target in place, so a failure can leave it cut short, while replace fills
 * a temporary file and renames it over the target, so the name leads to either the old bytes or
 * the new ones.
 */
#include "platform/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Works for strings and byte vectors alike. Every failure goes through fail, which empties out, so
// a caller never sees half a file.
template <class Buffer>
FileBytes::Status readInto(const std::string& path, size_t maxBytes, Buffer* out, std::string* error) {
    out->clear();
    auto fail = [&](FileBytes::Status status, const std::string& message) {
        out->clear();
        if (error) *error = message;
        return status;
    };
    auto systemFail = [&](int err) {
        // Missing is kept for a name that does not exist; a lack of permission, for one, counts as
        // Failed.
        return fail(err == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::Failed,
                    "cannot read " + path + ": " + std::strerror(err));
    };
    auto notRegular = [&] { return fail(FileBytes::Status::NotRegular, path + " is not a regular file"); };
    auto tooLarge = [&] {
        return fail(FileBytes::Status::TooLarge, path + " is larger than " + FileBytes::sizeText(maxBytes));
    };

    // Looked at before opening: opening a FIFO waits for a writer, and opening a device may
    // act on it.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return systemFail(errno);
    if (!S_ISREG(st.st_mode)) return notRegular();
    // Non-blocking, and checked again once open, in case the name now leads elsewhere.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return systemFail(errno);
    // fstat asks about the file that was opened, whatever the path leads to by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    // The stated size is a hint: the file may grow while it is read, and the cap still holds.
    out->reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may change errno.
            const int err = errno;
            ::close(fd);
            return systemFail(err);
        }
        if (n == 0) break;
        // Checked before the bytes are added, so out never grows past the cap. A file of exactly
        // maxBytes is accepted.
        if (out->size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
        out->insert(out->end(), buf, buf + n);
    }
    ::close(fd);
    return FileBytes::Status::Ok;
}

} // namespace

FileBytes::Status FileBytes::read(const std::string& path, size_t maxBytes, std::string* out, std::string* error) {
    return readInto(path, maxBytes, out, error);
}

FileBytes::Status FileBytes::read(const std::string& path, size_t maxBytes, std::vector<uint8_t>* out, std::string* error) {
    return readInto(path, maxBytes, out, error);
}

bool FileBytes::isRegularFile(const std::string& path, std::string* error) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = path + " is not a regular file";
        return false;
    }
    return true;
}

std::string FileBytes::sizeText(size_t bytes) {
    // Only whole multiples are shortened: 2048 gives "2 KB", but 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

bool FileBytes::replaceable(const std::string& path, std::string* error) {
    struct stat st{};
    // lstat looks at the name itself. A link that leads nowhere therefore counts as existing here,
    // and is refused by the stat below.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // Followed through a link: the link itself is replaced, but only when it leads to a file.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "will not write " + path + ": it exists and is not a regular file";
        return false;
    }
    return true;
}

bool FileBytes::replace(const std::string& path, const std::string& bytes, std::string* error) {
    if (!replaceable(path, error)) return false;
    auto fail = [&](const std::string& what, const std::string& name, int err) {
        if (error) *error = what + " " + name + ": " + std::strerror(err);
        return false;
    };
    // A fresh name that nobody else holds: created here, never opened through a link.
    std::string temp = path + ".tmp-XXXXXX";
    // mkstemp writes the final name into temp. The file lies beside the target because rename
    // cannot cross file systems.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("cannot create", temp, errno);
    ::fchmod(fd, 0644);
    size_t done = 0;
    int err = 0;
    while (done < bytes.size() && !err) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write may take only part of the bytes; done moves on by what it took and the loop sends
        // the rest. An interrupted call is simply tried again.
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) done += static_cast<size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (!err && ::fsync(fd) != 0) err = errno;
    // close can report a failed write too, but the first error is the one kept.
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return fail("cannot write", temp, err);
    }
    // Looked at again just before: the path may have changed while the bytes were written.
    if (!replaceable(path, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace", path, err);
    }
    return true;
}

bool FileBytes::write(const std::string& path, const void* data, size_t size, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fflush stands first so that it runs even after a short fwrite. A full disk may show up only
    // here, when the buffer is written out.
    ok = std::fflush(f) == 0 && ok;
    int err = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // EIO stands in when the failed call left no error number.
    if (!ok && error) *error = "cannot write " + path + ": " + std::strerror(err ? err : EIO);
    return ok;
}

} // namespace plat
