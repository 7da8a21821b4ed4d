/*
 * Reads a settings file, parses it and hands the one document to both Config and LevelData.
 * Nothing is applied until reading and parsing have succeeded, so a failed load leaves the current
 * values alone.
 */
#include "CourseSettings.h"

#include "Config.h"
#include "dataDef/LevelData.h"
#include "platform/core/FileBytes.h"

void CourseSettings::apply(const pugi::xml_document& document) {
    Config::init(document);
    LevelData::init(document);
}

bool CourseSettings::load(const std::string& path, std::string* error) {
    // The settings of every course take a few kilobytes.
    constexpr size_t MAX_FILE_BYTES = 4u << 20;
    std::string text, why;
    if (plat::FileBytes::read(path, MAX_FILE_BYTES, &text, &why) != plat::FileBytes::Status::Ok) {
        // The caller may pass null when the reason does not matter.
        if (error) *error = why;
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        if (error) *error = path + ": " + parsed.description();
        return false;
    }
    apply(document);
    return true;
}
