#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Writing a whole file with every step checked: a full disk or a failed close must not pass
// for a written file.
class FileBytes {
public:
    // False with *error ("cannot write PATH: reason") when any step fails.
    static bool write(const std::string& path, const void* data, size_t size, std::string* error);
};

} // namespace plat
