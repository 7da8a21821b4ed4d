#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"

namespace plat {
class UrlLoader;
}

// One request to the publisher's server (made by VrinServer). It ends in exactly one
// "taskdone", on a later frame: at the reply, at an I/O error (no connection, a broken one, a
// non-2xx status) or 5000 ms after the send, whichever comes first. Listeners added right after
// the send always receive it.
class VrinRequest {
public:
    using Listener = std::function<void()>;

    VrinRequest(const VrinRequest&) = delete;
    VrinRequest& operator=(const VrinRequest&) = delete;
    ~VrinRequest();

    // Called once, at the request's "taskdone".
    void addTaskDoneListener(Listener fn);
    // After "taskdone": the reply text when the reply came first, none otherwise.
    const std::optional<std::string>& data() const { return data_; }
    bool pending() const { return pending_; }
    const std::string& endpoint() const { return endpoint_; }

private:
    friend class VrinServer;
    explicit VrinRequest(std::string endpoint);
    // Ends the request unless it has ended already.
    void end(std::optional<std::string> reply);

    std::string endpoint_;
    bool pending_ = true;
    bool transferDone_ = false;
    bool timerDone_ = false;
    std::optional<std::string> data_;
    std::vector<Listener> listeners_;
    std::unique_ptr<plat::UrlLoader> loader_;
    plat::TimerId timer_ = 0;
};

using VrinRequestPtr = std::shared_ptr<VrinRequest>;
