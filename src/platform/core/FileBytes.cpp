#include "platform/core/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

bool FileBytes::write(const std::string& path, const void* data, size_t size, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    int err = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok && error) *error = "cannot write " + path + ": " + std::strerror(err ? err : EIO);
    return ok;
}

} // namespace plat
