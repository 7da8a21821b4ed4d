#include "platform/storage/SharedObject.h"

#include "platform/core/FileBytes.h"
#include "platform/storage/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace plat {

namespace {

const char* const kTempMarker = ".tmp-";

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

// Open stores by file path.
std::map<std::string, std::weak_ptr<SharedObject>>& registry() {
    static std::map<std::string, std::weak_ptr<SharedObject>> r;
    return r;
}

std::string systemError(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// A store is a few kilobytes; far larger files are not stores, and reading one would only
// exhaust memory.
constexpr size_t MAX_STORE_BYTES = 64u << 20;

bool writeAll(int fd, const std::string& bytes, int* err) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name for the unreadable file that does not clash with an earlier one.
std::string corruptName(const std::string& path) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".corrupt-" + stamp;
    std::string candidate = base;
    std::error_code ec;
    for (int i = 1; fs::exists(candidate, ec); ++i) candidate = base + "-" + std::to_string(i);
    return candidate;
}

// Temporary files left behind by a process that died in the middle of a flush.
void removeStaleTemps(const std::string& dir, const std::string& fileName) {
    std::error_code ec;
    std::string prefix = fileName + kTempMarker;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.compare(0, prefix.size(), prefix) == 0) {
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
}

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::string SharedObject::fileNameFor(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    if (name.empty()) return "%"; // no other name encodes to a lone '%'
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                     (c == '.' && i > 0); // a leading dot would make "." "..", or a hidden file
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // File names are limited to 255 bytes; leave room for ".json" and the temp/corrupt suffixes.
    const size_t maxLen = 160;
    if (out.size() > maxLen) {
        char h[17];
        std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(fnv1a(name)));
        out = out.substr(0, maxLen - 17) + "~" + h; // '~' never appears in an unshortened name
    }
    return out;
}

std::shared_ptr<SharedObject> SharedObject::open(const std::string& dataDir, const std::string& name) {
    std::string fileName = fileNameFor(name) + ".json";
    std::string path = (fs::path(dataDir.empty() ? "." : dataDir) / fileName).string();

    std::error_code keyEc;
    std::string key = fs::absolute(path, keyEc).lexically_normal().string();
    if (keyEc) key = path;

    std::lock_guard<std::mutex> lock(registryMutex());
    auto& reg = registry();
    auto it = reg.find(key);
    if (it != reg.end()) {
        if (auto live = it->second.lock()) return live;
    }

    std::shared_ptr<SharedObject> so(new SharedObject());
    so->name_ = name;
    so->path_ = path;

    std::error_code ec;
    removeStaleTemps(fs::path(path).parent_path().string(), fileName);
    if (fs::exists(path, ec)) {
        std::string text;
        std::string problem;
        // Unreadable, too large or not a regular file: problem says which.
        if (FileBytes::read(path, MAX_STORE_BYTES, &text, &problem) == FileBytes::Status::Ok) {
            std::string why;
            nlohmann::json parsed = JsonText::parse(text, &why);
            if (parsed.is_discarded())
                problem = "cannot parse " + path + " (" + why + ")";
            else if (!parsed.is_object())
                problem = path + " does not hold a JSON object";
            else
                so->data_ = std::move(parsed);
        }
        if (!problem.empty()) {
            // Keep the bad file for inspection; the store starts empty and the next flush
            // writes a good file in its place.
            std::string aside = corruptName(path);
            std::error_code mvEc;
            fs::rename(path, aside, mvEc);
            if (mvEc)
                std::fprintf(stderr, "SharedObject: %s; starting empty (could not keep it as %s: %s)\n", problem.c_str(),
                             aside.c_str(), mvEc.message().c_str());
            else
                std::fprintf(stderr, "SharedObject: %s; starting empty, the old file is kept as %s\n", problem.c_str(),
                             aside.c_str());
            so->recovered_ = true;
        }
    }
    reg[key] = so;
    return so;
}

bool SharedObject::flush(std::string* error) {
    auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "SharedObject: flush of \"%s\" failed: %s\n", name_.c_str(), message.c_str());
        if (error) *error = message;
        return false;
    };

    // Anything else would be taken for a damaged file at the next open.
    if (!data_.is_object()) return fail("the store's content is not a JSON object");
    // Text values may hold bytes that are not UTF-8; write them replaced instead of throwing.
    std::string text = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    fs::path target(path_);
    std::string dir = target.parent_path().string();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create folder " + dir + ": " + ec.message());

    static std::atomic<unsigned> counter{0};
    std::string temp = path_ + kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(systemError("cannot create", temp, errno));

    int err = 0;
    bool ok = writeAll(fd, text, &err) && (::fsync(fd) == 0 || ((err = errno), false));
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(systemError("cannot write", temp, err));
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail(systemError("cannot replace", path_, err));
    }
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail(systemError("cannot open folder", dir, errno));
    if (::fsync(dfd) != 0) {
        err = errno;
        ::close(dfd);
        return fail(systemError("cannot sync folder", dir, err));
    }
    ::close(dfd);
    return true;
}

} // namespace plat
