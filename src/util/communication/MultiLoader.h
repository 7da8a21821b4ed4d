#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "util/communication/LoadNotifier.h"
#include "util/communication/MultiLoaderData.h"

// A named batch of data items, kept in the order they were added; ids need not be unique.
// Sends "complete" when one of its loads completes and every entry is then finished; a load
// that fails leaves its entry unfinished (the batch never completes) and sends "failed".
class MultiLoader {
public:
    // urls: where the loads go; none: the game's own loading service.
    explicit MultiLoader(plat::UrlService* urls = nullptr) : urls_(urls) {}
    MultiLoader(const MultiLoader&) = delete;
    MultiLoader& operator=(const MultiLoader&) = delete;

    // Appends an entry that already holds its data. Sends no notice.
    void addData(const std::string& id, std::any data);
    // Starts loading url (as bytes when raw, else as text) into a new, unfinished entry; a
    // file larger than maxBytes (0: the loading service's default) fails the load.
    void addLoad(const std::string& id, const std::string& url, bool raw, uint64_t maxBytes = 0);

    // The first entry with that id: its data, else what its load brought. Null when no entry
    // has that id or the entry has nothing (yet).
    const std::any* getDataByID(const std::string& id) const;
    // The same, as a T; null also when the data is not a T.
    template <class T>
    const T* getDataAs(const std::string& id) const {
        const std::any* a = getDataByID(id);
        return a ? std::any_cast<T>(a) : nullptr;
    }

    // Lets go of the data of every finished entry, and of its loader with what the load brought;
    // the entries stay, finished. For a batch whose data has been used up.
    void releaseData();

    // Every entry is finished; an empty batch counts as finished.
    bool isFinished() const;
    const std::vector<MultiLoaderData>& entries() const { return entries_; }
    LoadNotifier& notifier() { return notifier_; }

private:
    void onLoaded(const plat::UrlLoader* loader, const plat::UrlResponse& response, bool raw);

    plat::UrlService* urls_ = nullptr;
    std::vector<MultiLoaderData> entries_;
    LoadNotifier notifier_;
};
