#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"

// A context of a native extension of the device: functions called by name with a list of
// arguments, answering at once, and status events (a code and a level) that the extension
// sends later, between frames. A desktop has no native extensions; tests install fakes.
class NativeExtension {
public:
    virtual ~NativeExtension() = default;

    // Calls a function of the extension; its result (null when it returns nothing).
    virtual nlohmann::json call(const std::string& function, const nlohmann::json& args) = 0;

    // code, level
    plat::Signal<const std::string&, const std::string&> status;

    // The context for an extension id, as the runtime offers it: the installed one for that id,
    // or null where the platform has none.
    static std::shared_ptr<NativeExtension> createContext(const std::string& extensionId);
    // Offers an extension under that id from now on (null withdraws it).
    static void install(const std::string& extensionId, std::shared_ptr<NativeExtension> extension);
};
