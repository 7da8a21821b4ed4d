#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "platform/net/UrlLoader.h"
#include "util/communication/LoadNotifier.h"

// A one-shot loader of one text or XML file that hands the result to a callback, at most once.
// The loader keeps itself alive until its load has ended, so callers may drop the object that
// loadData returns. A load that fails (missing file, refused path, network error) is traced,
// gives no callback and sends `failed` on the loader's notifier and on the class-wide anyFailed
// notice (for callers that did not keep the loader). A text that is not well-formed XML gives
// the callback a null document, once, and then sends the same two notices.
class DataLoader : public std::enable_shared_from_this<DataLoader> {
public:
    // What the callback gets. With the XML flag: `xml` is the parsed document, or null when the
    // text is not well-formed XML. Without it: `xml` is null. `text` is the loaded text in both.
    struct Result {
        std::shared_ptr<pugi::xml_document> xml;
        std::string text;
        bool isXML = true;
    };
    using Callback = std::function<void(const Result&)>;
    using Args = std::map<std::string, std::string>;

    // Starts loading path at once. args: with useRawPost, the value under "" is sent as the
    // request body; otherwise every pair becomes a URL variable. method "GET" or "POST" is set
    // on the request; any other text keeps the default. protocol has no effect.
    static std::shared_ptr<DataLoader> loadData(const std::string& path, Callback sendTo, const std::optional<Args>& args = std::nullopt,
                                                const std::string& method = "GET", const std::string& protocol = "HTTP",
                                                bool isXML = true, bool useRawPost = false);

    // Its own failure notice (the loader never sends "complete"; the callback is the success).
    LoadNotifier& notifier() { return notifier_; }
    // Sent for the failure of any DataLoader, with its path and the reason.
    static plat::Signal<const std::string&, const std::string&>& anyFailed();

    const std::string& path() const { return path_; }
    bool isXML() const { return isXML_; }
    bool running() const { return self_ != nullptr; }

    DataLoader(std::string path, Callback sendTo, bool isXML);

private:
    void start(const std::optional<Args>& args, const std::string& method, bool useRawPost);
    void onComplete(const plat::UrlResponse& response);
    void failWith(const std::string& trace, const std::string& reason);

    std::string path_;
    Callback sendTo_;
    bool isXML_;
    std::unique_ptr<plat::UrlLoader> loader_;
    std::shared_ptr<DataLoader> self_; // held while the load runs
    LoadNotifier notifier_;
};
