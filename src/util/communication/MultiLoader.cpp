/*
 * Gathers handed-in data and URL loads into one ordered batch and tells listeners when it is whole
 * or a load fails. Data from addData is finished at once, while addLoad starts a loader whose
 * answer returns through onLoaded, which fills the matching entry and then asks isFinished whether
 * to send "complete". A batch filled by addData alone sends no notice, so its user has to ask
 * isFinished.
 */
#include "util/communication/MultiLoader.h"


#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

void MultiLoader::addData(const std::string& id, std::any data) {
    MultiLoaderData entry;
    entry.id = id;
    entry.finished = true;
    entry.data = std::move(data);
    entries_.push_back(std::move(entry));
}

void MultiLoader::addLoad(const std::string& id, const std::string& url, bool raw, uint64_t maxBytes) {
    MultiLoaderData entry;
    entry.id = id;
    // Looked up at each call; with no service the entry is still added below, but without a loader
    // it stays unfinished.
    plat::UrlService* urls = urls_ ? urls_ : GameServices::urls();
    if (urls) {
        auto loader = std::make_shared<plat::UrlLoader>(*urls);
        const plat::UrlLoader* key = loader.get();
        // The batch owns its loaders, and a destroyed loader never calls back: `this` is safe.
        plat::UrlRequest request(url);
        if (maxBytes > 0) request.maxBytes = maxBytes;
        loader->load(request, [this, key, raw](const plat::UrlResponse& r) { onLoaded(key, r, raw); });
        entry.loader = std::move(loader);
    } else {
        Debug::print("MultiLoader.addLoad() - no loading service for " + url, "FF3333");
        notifier_.failed.emit(url + ": no loading service");
    }
    entries_.push_back(std::move(entry));
}

void MultiLoader::onLoaded(const plat::UrlLoader* loader, const plat::UrlResponse& r, bool raw) {
    if (!r.ok) {
        Debug::console("ioError " + r.error);
        Debug::print("MultiLoader.onLoaded() - Unable to load " + r.url + ": " + r.error, "FF3333");
        notifier_.failed.emit(r.url + ": " + r.error);
        return;
    }
    // Matched by loader address, because ids may repeat within a batch.
    for (MultiLoaderData& e : entries_) {
        if (e.loader.get() != loader) continue;
        e.finished = true;
        if (raw) e.loaded = r.bytes();
        else e.loaded = r.data;
    }
    if (isFinished()) notifier_.complete.emit();
}

const std::any* MultiLoader::getDataByID(const std::string& id) const {
    for (const MultiLoaderData& e : entries_) {
        if (e.id != id) continue;
        if (e.data.has_value()) return &e.data;
        if (e.loaded.has_value()) return &e.loaded;
        // The search ends at the first match, even an empty one; a later entry with the same id is
        // not tried.
        return nullptr;
    }
    return nullptr;
}

void MultiLoader::releaseData() {
    for (MultiLoaderData& e : entries_) {
        // An unfinished entry keeps its loader, since a running load whose loader is destroyed
        // would never report back.
        if (!e.finished) continue;
        e.data.reset();
        e.loaded.reset();
        e.loader.reset();
    }
}

bool MultiLoader::isFinished() const {
    for (const MultiLoaderData& e : entries_)
        if (!e.finished) return false;
    return true;
}
