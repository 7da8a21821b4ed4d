/*
 * Keeps a request's listeners until its first end, which stores the reply and calls them; later
 * ends do nothing.
 */
#include "cn/Quenzel/VrinRequest.h"

#include "platform/net/UrlLoader.h"

VrinRequest::VrinRequest(std::string endpoint) : endpoint_(std::move(endpoint)) {}

VrinRequest::~VrinRequest() = default;

void VrinRequest::addTaskDoneListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
}

void VrinRequest::end(std::optional<std::string> reply) {
    if (!pending_) return;
    pending_ = false;
    data_ = std::move(reply);
    // Moved out first, so listeners may safely add others meanwhile.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& fn : listeners) fn();
}
