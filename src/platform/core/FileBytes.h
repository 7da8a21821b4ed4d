#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Reading and writing whole files with every step checked.
//
// Every file the program reads comes through read(): only a regular file is read (a folder, a
// FIFO, a device or a link to one is refused without waiting on it), and never more than the
// caller's cap, so no file can block the program or exhaust its memory.
class FileBytes {
public:
    enum class Status {
        Ok,
        Missing,    // no such file
        NotRegular, // a folder, FIFO, device or socket
        TooLarge,   // larger than the cap
        Failed,     // any other error
    };

    // The whole file into *out (at most maxBytes bytes). Anything but Ok leaves *out empty and
    // sets *error to a message naming the path ("PATH is not a regular file", ...).
    static Status read(const std::string& path, size_t maxBytes, std::string* out, std::string* error = nullptr);
    static Status read(const std::string& path, size_t maxBytes, std::vector<uint8_t>* out, std::string* error = nullptr);

    // Whether path names a regular file (followed through links), for files a library opens
    // itself (streamed music, fonts); false with *error set otherwise.
    static bool isRegularFile(const std::string& path, std::string* error = nullptr);

    // A size for messages: "16 MB", "64 KB" or "300 bytes".
    static std::string sizeText(size_t bytes);

    // Replaces the file at path as a whole: the bytes go to a new temporary file beside it,
    // which is synced and renamed over path, so path holds the old or the new bytes, never
    // part of them. A path that exists and is not a regular file (a device, a FIFO, a folder,
    // a link to one) is refused and left alone. False with *error set when anything fails.
    static bool replace(const std::string& path, const std::string& bytes, std::string* error);
    // Whether replace() would take path: it is absent or a regular file.
    static bool replaceable(const std::string& path, std::string* error = nullptr);

    // Writes through whatever path names. False with *error ("cannot write PATH: reason")
    // when any step fails.
    static bool write(const std::string& path, const void* data, size_t size, std::string* error);
};

} // namespace plat
