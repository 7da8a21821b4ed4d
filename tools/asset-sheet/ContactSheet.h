#pragma once
// Lays out labelled pictures in a grid and writes the sheet as one PNG.
#include "ModelRaster.h"

#include <string>
#include <vector>

class ContactSheet {
public:
    void add(const std::string& name, const std::string& caption, RgbaImage image);
    // Throws on a write failure.
    void save(const std::string& path) const;
    size_t size() const { return _items.size(); }

private:
    struct Item {
        std::string name, caption;
        RgbaImage image;
    };
    std::vector<Item> _items;
};
