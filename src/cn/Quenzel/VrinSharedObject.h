#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace plat {
class SharedObject;
}

// A named local store of the publisher's own: the same store as the runtime's shared object of
// that name, whose flush answers with the store's status text. Nothing in the game opens one.
class VrinSharedObject {
public:
    static inline const std::string FLUSHED = "flushed", FAILED = "failed";

    // The store `name` in the folder `dataDir` (the same object as every other opening of it).
    static std::shared_ptr<VrinSharedObject> getLocal(const std::string& name, const std::string& dataDir);

    nlohmann::json& data();
    // Writes the store: FLUSHED when it is in storage, FAILED when the write failed. The disk
    // space asked for is the runtime's business: the answer is the store's own, unchanged.
    std::string flush(int32_t minDiskSpace = 0);

private:
    explicit VrinSharedObject(std::shared_ptr<plat::SharedObject> store) : store_(std::move(store)) {}
    std::shared_ptr<plat::SharedObject> store_;
};
