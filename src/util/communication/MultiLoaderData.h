#pragma once
#include <any>
#include <memory>
#include <string>

#include "platform/net/UrlLoader.h"

// One entry of a MultiLoader batch: either data handed in (finished at once) or a URL load.
struct MultiLoaderData {
    // The running or finished load of this entry; none for an entry made with its data.
    std::shared_ptr<plat::UrlLoader> loader;
    std::string id;
    bool finished = false;
    // The data handed in with the entry (bytes, text, a document...); empty for a loaded entry.
    std::any data;
    // What the load brought: std::vector<uint8_t> for a raw load, std::string for text.
    // Empty while the load runs and after it failed.
    std::any loaded;
};
