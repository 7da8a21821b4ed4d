#pragma once
// The facade's class-wide state, shared by the files that make up Vrin.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cn/Quenzel/AppDescriptor.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinStage.h"

namespace plat {
class SharedObject;
class Sprite;
} // namespace plat

namespace vrin_detail {

struct Shared {
    std::optional<std::string> gateway;
    std::vector<RecoverObserver*> observers;
    // Server clock anchor: the millisecond timer and the server's time at the last reply.
    bool anchored = false;
    double localTime = 0;
    double serverTimeAtReply = 0;
    std::shared_ptr<plat::SharedObject> storage;
    std::string storageFolder;
    const plat::Clock* clock = nullptr;
    std::optional<std::string> platformName;
    std::optional<std::vector<std::string>> languages;
    std::optional<int> dpi;
    std::function<void(float)> volumeSink;
    std::unique_ptr<Vrin> instance;
    std::shared_ptr<NativeExtension> extContext;
    // The stage handed to Init, the SDK layer on it and the fit scale of the dialogs.
    std::optional<VrinStage> stage;
    double fitScale = 1;
    std::shared_ptr<plat::Sprite> sdkLayer;
    plat::DisplayObjectContainer* sdkStage = nullptr;
    double stageW = 0, stageH = 0;
    plat::Signal<const plat::KeyEvent&>* keys = nullptr;
    std::function<void(const Vrin::Alert&)> alertHandler;
    std::function<void(const std::string&)> urlOpener;
    std::function<void()> quitter;
    std::function<void()> beforeQuit;
    std::function<double()> random;
    std::optional<AppDescriptor> descriptor;
    bool descriptorRead = false;
};

Shared& shared();

} // namespace vrin_detail
