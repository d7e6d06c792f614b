#pragma once

#include <cstddef>

#include <string>

namespace velmora {

// The settings of the application shipped in the data folder ("app.json"): the store identifier
// of its page in the app store, the support e-mail address, and the store page's https address
// for a device without the store's application (a browser).
struct AppSettings {
    static constexpr const char* FILE_NAME = "app.json";
    // Two short values; a file far larger is none of ours.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    std::string storeId;
    std::string supportEmail;
    std::string storePage;

    // Empty values (with one warning) for a missing, broken or unsafe file or value: a value
    // that would change what the opened URI says is not used.
    static AppSettings Load();
    static AppSettings FromJson(const std::string& text);
};

}  // namespace velmora
