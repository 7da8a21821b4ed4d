#include "cn/Quenzel/VrinSharedObject.h"

#include "platform/storage/SharedObject.h"

std::shared_ptr<VrinSharedObject> VrinSharedObject::getLocal(const std::string& name, const std::string& dataDir) {
    return std::shared_ptr<VrinSharedObject>(new VrinSharedObject(plat::SharedObject::open(dataDir, name)));
}

nlohmann::json& VrinSharedObject::data() { return store_->data(); }

std::string VrinSharedObject::flush(int32_t minDiskSpace) {
    (void)minDiskSpace;
    return store_->flush() ? FLUSHED : FAILED;
}
