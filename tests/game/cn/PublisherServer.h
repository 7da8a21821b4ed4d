#pragma once
#include <httplib.h>
#include <openssl/evp.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

// A stand-in for the publisher's server on 127.0.0.1 (an ephemeral port) for the life of one
// test: it records every request and answers from a script of replies per path. A reply can
// be held until released (or until its bounded wait of HOLD_MS runs out).
class PublisherServer {
public:
    static constexpr int HOLD_MS = 8000;

    struct Reply {
        Reply(int status = 200, std::string body = "", bool hold = false, std::string location = "")
            : status(status), body(std::move(body)), hold(hold), location(std::move(location)) {}
        int status;
        std::string body;
        bool hold;            // wait for release() before answering
        std::string location; // a redirect target (status 3xx)
        std::string contentType = "text/plain";
        int delayMs = 0;      // answers that much later, as a distant server would
    };
    struct Request {
        std::string method;
        std::string path;
        std::string query; // the "r" parameter
        std::string contentType;
        std::string jsonData;   // the form field as sent
        nlohmann::json record;  // its decoded JSON (discarded when it does not decode)
        std::vector<std::string> formKeys;
    };

    PublisherServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
        server_.Post(".*", handler);
        server_.Get(".*", handler);
        server_.set_keep_alive_max_count(1);
        server_.set_payload_max_length(1 << 20);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PublisherServer() {
        release();
        server_.stop();
        thread_.join();
    }

    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quenzel"; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Replies for a path ("/quenzel/app_config.php"), used in order; the last one repeats.
    void script(const std::string& path, std::vector<Reply> replies) {
        std::lock_guard<std::mutex> lock(m_);
        replies_[path] = std::deque<Reply>(replies.begin(), replies.end());
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_);
            released_ = true;
        }
        cv_.notify_all();
    }
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(m_);
        return log_;
    }
    std::vector<Request> requestsTo(const std::string& path) const {
        std::vector<Request> out;
        for (auto& r : requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (auto& r : requests()) out.push_back(r.path);
        return out;
    }
    // Requests whose reply is being held.
    int holding() const {
        std::lock_guard<std::mutex> lock(m_);
        return holding_;
    }

    static std::string base64Decode(const std::string& in) {
        std::string out(in.size() / 4 * 3 + 3, '\0');
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(in.data()),
                                static_cast<int>(in.size()));
        if (n < 0) return "";
        size_t len = static_cast<size_t>(n);
        for (size_t i = in.size(); i > 0 && in[i - 1] == '='; --i) --len; // padding decodes as zero bytes
        out.resize(len);
        return out;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.query = req.get_param_value("r");
        r.contentType = req.get_header_value("Content-Type");
        // The names of the body's form fields (the query's "r" is not among them).
        for (size_t at = 0; at < req.body.size();) {
            size_t amp = req.body.find('&', at);
            if (amp == std::string::npos) amp = req.body.size();
            std::string field = req.body.substr(at, amp - at);
            r.formKeys.push_back(field.substr(0, field.find('=')));
            at = amp + 1;
        }
        if (req.has_param("jsonData")) {
            r.jsonData = req.get_param_value("jsonData");
            r.record = nlohmann::json::parse(base64Decode(r.jsonData), nullptr, false);
        }
        Reply reply;
        {
            std::unique_lock<std::mutex> lock(m_);
            log_.push_back(r);
            auto it = replies_.find(req.path);
            if (it == replies_.end() || it->second.empty()) {
                reply.status = 404;
                reply.body = "no script for " + req.path;
            } else {
                reply = it->second.front();
                if (it->second.size() > 1) it->second.pop_front();
            }
            if (reply.hold) {
                ++holding_;
                cv_.wait_for(lock, std::chrono::milliseconds(HOLD_MS), [this] { return released_; });
                --holding_;
            }
        }
        if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
    int holding_ = 0;
    std::map<std::string, std::deque<Reply>> replies_;
    std::vector<Request> log_;
};
