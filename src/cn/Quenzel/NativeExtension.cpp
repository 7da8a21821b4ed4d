/*
 * Holds one process-wide map from extension id to context; install fills or erases an entry, and
 * createContext hands out the stored shared pointer, so repeated calls for one id return the same
 * object.
 */
#include "cn/Quenzel/NativeExtension.h"

#include <map>

namespace {
std::map<std::string, std::shared_ptr<NativeExtension>>& installed() {
    static std::map<std::string, std::shared_ptr<NativeExtension>> m;
    return m;
}
} // namespace

std::shared_ptr<NativeExtension> NativeExtension::createContext(const std::string& extensionId) {
    auto it = installed().find(extensionId);
    return it == installed().end() ? nullptr : it->second;
}

void NativeExtension::install(const std::string& extensionId, std::shared_ptr<NativeExtension> extension) {
    if (extension)
        installed()[extensionId] = std::move(extension);
    else
        installed().erase(extensionId);
}
