#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// Whole files read and written in one call.
struct TestFiles {
    // The bytes of a file; none when it cannot be opened.
    static std::optional<std::string> readIfAny(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The bytes of a file; empty when it cannot be opened.
    static std::string read(const std::filesystem::path& file) { return readIfAny(file).value_or(std::string()); }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
};
