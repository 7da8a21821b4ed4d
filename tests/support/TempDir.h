#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder under the system's temp dir, "torvex-<name>-" and six random characters
// (mkdtemp: no other test or run shares it), removed with its contents at the end unless kept.
// path() is empty when no folder could be made.
class TempDir {
public:
    explicit TempDir(const std::string& name = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("torvex-" + name + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty() && !kept_) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Leaves the folder and what it holds in place, to look at after a failure.
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};
