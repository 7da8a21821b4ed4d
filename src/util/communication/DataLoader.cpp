/*
 * Runs one load from request to callback. loadData makes the loader and calls start, which builds
 * the request and hands it to a UrlLoader. A load that cannot begin goes through failWith, and one
 * that ends goes through onComplete, which parses XML if asked and calls back. Both take over
 * self_, the reference that keeps the object alive meanwhile, so running() turns false at that
 * point.
 */
#include "util/communication/DataLoader.h"


#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

DataLoader::DataLoader(std::string path, Callback sendTo, bool isXML) : path_(std::move(path)), sendTo_(std::move(sendTo)), isXML_(isXML) {}

// Made on first use and never deleted, so it can still be used while other statics are being
// destroyed at exit.
plat::Signal<const std::string&, const std::string&>& DataLoader::anyFailed() {
    static auto* signal = new plat::Signal<const std::string&, const std::string&>();
    return *signal;
}

std::shared_ptr<DataLoader> DataLoader::loadData(const std::string& path, Callback sendTo, const std::optional<Args>& args,
                                                 const std::string& method, const std::string& /*protocol*/, bool isXML,
                                                 bool useRawPost) {
    auto loader = std::make_shared<DataLoader>(path, std::move(sendTo), isXML);
    Debug::console("DataLoader() load started : " + path);
    loader->start(args, method, useRawPost);
    return loader;
}

void DataLoader::start(const std::optional<Args>& args, const std::string& method, bool useRawPost) {
    Debug::print("DataLoader() starting load of : " + path_);
    plat::UrlRequest request(path_);
    // The game's text files (course settings, texts) take a few kilobytes.
    constexpr uint64_t MAX_TEXT_BYTES = 4u << 20;
    // 4 << 20 is 4,194,304 bytes, the limit set on the request for the response.
    request.maxBytes = MAX_TEXT_BYTES;
    if (method == "GET" || method == "POST") request.method = method;
    if (args) {
        std::string pieces;
        if (useRawPost) {
            auto body = args->find("");
            if (body != args->end()) request.body = body->second;
        } else {
            // The map is walked in key order: b=2 and a=1 are added as a, then b, and traced as
            // "a=1|b=2|". With a raw body the traced data stays empty.
            for (const auto& [key, value] : *args) {
                request.form.emplace_back(key, value);
                pieces += key + "=" + value + "|";
            }
        }
        Debug::print("DataLoader() - data sent to: " + path_ + " | data: " + pieces);
    }

    // Set before anything can fail: failWith moves this reference into its notice, and the
    // completion lambda below holds only a bare this.
    self_ = shared_from_this();
    plat::UrlService* urls = GameServices::urls();
    if (!urls) {
        Debug::console("Unable to load requested document: no loading service");
        failWith("DataLoader() - Unable to load requested document. " + path_, "no loading service");
        return;
    }
    loader_ = std::make_unique<plat::UrlLoader>(*urls);
    loader_->load(
        request, [this](const plat::UrlResponse& r) { onComplete(r); },
        [](int status) { Debug::console("httpStatusHandler: " + std::to_string(status)); });
    // A load that was refused at once is not running when load() returns. failWith still needs
    // self_ here, so this branch counts on onComplete not having taken it.
    if (!loader_->running()) {
        std::string why = loader_->response() ? loader_->response()->error : "refused";
        Debug::console("Unable to load requested document: " + why);
        failWith("DataLoader() - Unable to load requested document. " + path_, why);
    }
}

void DataLoader::failWith(const std::string& trace, const std::string& reason) {
    Debug::print(trace, "FF3333");
    // Failures arrive on a later frame, like every outcome, so that a caller that has just
    // made the loader can still subscribe.
    plat::Scheduler* scheduler = GameServices::scheduler();
    // The lambda's copy keeps the loader alive until both notices are sent, even if the caller has
    // dropped it.
    auto keep = std::move(self_);
    auto send = [keep, reason] {
        keep->notifier_.failed.emit(reason);
        anyFailed().emit(keep->path_, reason);
    };
    // Without a scheduler the notices go out before loadData has returned, so only listeners of
    // anyFailed can hear them.
    if (scheduler) scheduler->post(send);
    else send();
}

void DataLoader::onComplete(const plat::UrlResponse& r) {
    auto keep = std::move(self_); // this object lives to the end of this call
    if (!r.ok) {
        Debug::console("ioErrorHandler: " + r.error);
        Debug::print("DataLoader.ioErrorHandler() path: " + path_ + " : " + r.error, "FF3333");
        notifier_.failed.emit(r.error);
        anyFailed().emit(path_, r.error);
        return;
    }
    Debug::print("DataLoader - " + path_ + " file loaded ok ", "33FF33");
    Result result;
    result.text = r.data;
    result.isXML = isXML_;
    if (isXML_) {
        auto doc = std::make_shared<pugi::xml_document>();
        // load_buffer parses its own copy of the text, so the document does not depend on the
        // response's bytes.
        pugi::xml_parse_result parsed = doc->load_buffer(r.data.data(), r.data.size());
        std::string problem = parsed ? std::string() : parsed.description();
        // pugixml takes several top-level elements as a fragment; a document has exactly one.
        int roots = 0;
        // Elements a and b side by side at the top parse without error but give 2 roots, so the
        // text is refused below. An empty text already fails in the parser and keeps that message.
        for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element) ++roots;
        if (parsed && roots != 1) problem = "more than one root element";
        if (problem.empty()) {
            result.xml = std::move(doc);
        } else {
            Debug::console("Unable to parse xml");
            Debug::print("DataLoader() - Unable to parse xml! " + problem, "FF3333");
        }
    }
    bool unusable = isXML_ && !result.xml;
    // Moved out so that it can run only once and whatever it captured is let go when this call
    // ends, even if somebody keeps the loader. The explicit null is needed because a moved-from
    // std::function has no specified content.
    Callback cb = std::move(sendTo_);
    sendTo_ = nullptr;
    if (cb) cb(result);
    // Sent after the callback, which has by then seen the null document along with the raw text.
    if (unusable) {
        notifier_.failed.emit("not well-formed XML");
        anyFailed().emit(path_, "not well-formed XML");
    }
}
