#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

// Disconnects its slot when destroyed; safe when the signal is already gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : disconnect_(std::move(o.disconnect_)) { o.disconnect_ = nullptr; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            reset();
            disconnect_ = std::move(o.disconnect_);
            o.disconnect_ = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { reset(); }
    void reset() {
        if (disconnect_) {
            auto d = std::move(disconnect_);
            disconnect_ = nullptr;
            d();
        }
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

// A list of callbacks called in connection order. Slots connected during an emit wait for
// the next emit; slots disconnected during an emit are not called again, not even in that emit.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Returns an id for disconnect(); the slot stays until disconnected.
    uint64_t connect(Fn fn) {
        auto slot = std::make_shared<Slot>(Slot{++state_->nextId, std::move(fn), true});
        state_->slots.push_back(slot);
        return slot->id;
    }

    // Like connect, but the slot goes away with the returned Connection.
    [[nodiscard]] Connection scoped(Fn fn) {
        uint64_t id = connect(std::move(fn));
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto s = weak.lock()) disconnectFrom(*s, id);
        });
    }

    void disconnect(uint64_t id) { disconnectFrom(*state_, id); }
    void clear() {
        for (auto& s : state_->slots) s->alive = false;
        state_->slots.clear();
    }
    size_t size() const { return state_->slots.size(); }

    void emit(Args... args) {
        auto keep = state_; // the signal may be destroyed by a slot
        auto snapshot = keep->slots;
        for (auto& s : snapshot)
            if (s->alive) s->fn(args...);
    }

private:
    struct Slot {
        uint64_t id;
        Fn fn;
        bool alive;
    };
    struct State {
        uint64_t nextId = 0;
        std::vector<std::shared_ptr<Slot>> slots;
    };
    static void disconnectFrom(State& s, uint64_t id) {
        for (size_t i = 0; i < s.slots.size(); ++i) {
            if (s.slots[i]->id == id) {
                s.slots[i]->alive = false;
                s.slots.erase(s.slots.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    std::shared_ptr<State> state_;
};

} // namespace plat
