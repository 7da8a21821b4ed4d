#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace plat {

// A named local store: a map from text keys to values (text, number, list, map), kept as one
// JSON file per store in the data folder. Loaded when opened; written only by flush().
//
// flush() is atomic: it writes a temporary file, fsyncs it and renames it over the old file,
// so a crash at any moment leaves either the old or the new contents. A file that cannot be
// parsed opens as an empty store; the bad file is kept beside it under another name and
// reported once on stderr.
class SharedObject {
public:
    // Opens (or creates in memory) the store `name` in folder `dataDir`. The name may hold any
    // characters: it is encoded into a safe file name, never used as a path. While a store is
    // open, opening it again gives the same object, so two owners never overwrite each other.
    static std::shared_ptr<SharedObject> open(const std::string& dataDir, const std::string& name);

    // The file name (without folder) a store name is kept under: letters, digits, '-', '_' and
    // inner dots stay, every other byte becomes %XX, very long names are shortened with a hash.
    static std::string fileNameFor(const std::string& name);

    const std::string& name() const { return name_; }
    // The whole map: a JSON object, changed in place by the caller.
    nlohmann::json& data() { return data_; }
    const nlohmann::json& data() const { return data_; }

    // Writes the map to storage. False, with *error set and a line on stderr, when it failed.
    bool flush(std::string* error = nullptr);
    // The file the store lives in.
    const std::string& path() const { return path_; }
    // True when the file existed but could not be read and was moved aside at open.
    bool recoveredFromCorruption() const { return recovered_; }

private:
    SharedObject() = default;
    std::string name_;
    std::string path_;
    nlohmann::json data_ = nlohmann::json::object();
    bool recovered_ = false;
};

} // namespace plat
