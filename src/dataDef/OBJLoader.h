#pragma once
#include <memory>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "platform/scene/Geometry.h"

// Turns OBJ text into geometry, cached in GeometryLibrary under the loader's id. parseData
// reports on a later turn of the scheduler: "assetComplete" with the geometry it parsed, or,
// for an id already stored, once with the stored geometry after a one-shot 10 ms timer
// (nothing is parsed again). A text it cannot use is reported on failed, so that no caller
// waits for an answer that never comes. Destroying the loader drops what it has pending.
class OBJLoader {
public:
    static inline const std::string ASSET_COMPLETE = "assetComplete";
    static constexpr double CACHED_ANSWER_MS = 10;

    OBJLoader(std::string id, plat::Scheduler& scheduler) : _id(std::move(id)), _tasks(scheduler) {}

    plat::Signal<const plat::scene::GeometryPtr&> assetComplete;
    plat::Signal<const std::string&> failed;

    void parseData(const std::string& text);
    const std::string& id() const { return _id; }

    // The same parse at once, cached alike, for a caller that builds in one go: the geometry,
    // or null with *error set when the text holds no faces or does not parse.
    static plat::scene::GeometryPtr parseNow(const std::string& id, const std::string& text, std::string* error = nullptr);

private:
    std::string _id;
    plat::TaskGroup _tasks;
};
