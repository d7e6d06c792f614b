/*
 * Runs one GET through curl on a worker thread started by the constructor. The worker alone writes
 * the body, status and error, then stores done_ with release order; a reader that has seen
 * IsDone() return true may read them without a lock. In the other direction only cancelled_ is
 * shared, which the destructor sets and curl's progress callback reads.
 */
#include "platform/services/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

namespace velmora {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTransferTimeoutSeconds = 60;
constexpr long kMaxRedirects = 5;

// Requests may be created on several threads, and call_once makes the later ones wait until curl's
// global setup has finished.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A non-zero answer makes curl abort the transfer.
int AbortWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

// Answering less than was given makes curl end the transfer with a write error.
std::size_t WebRequest::AppendBody(char* data, std::size_t size, std::size_t count, void* request) {
    auto& self = *static_cast<WebRequest*>(request);
    const std::size_t given = size * count;
    // With a limit of 10 and 8 bytes held, the room is 3: a piece of 5 adds 3 bytes and ends the
    // transfer at 11. A body of exactly 10 bytes never fills the room and ends normally. The
    // default limit is one below the largest size, so the + 1 does not wrap to 0.
    const std::size_t room = self.limit_ + 1 - self.text_.size();
    self.text_.append(data, std::min(given, room));
    if (given >= room) {
        self.cutShort_ = true;
        return 0;
    }
    return given;
}

WebRequest::WebRequest(std::string url, std::size_t limit) : url_(std::move(url)), limit_(limit) {
    InitialiseCurlOnce();
    // Started in the body, when all members are initialised, since the worker uses them at once.
    worker_ = std::thread([this] {
        // An exception that left the worker would end the whole program.
        try {
            Transfer();
        } catch (const std::exception& error) {
            networkError_ = true;
            error_ = error.what();
            done_.store(true, std::memory_order_release);
        }
    });
}

WebRequest::~WebRequest() {
    // Set before the join, so that curl gives up at its next progress call instead of running on
    // to the timeout.
    cancelled_.store(true);
    if (worker_.joinable()) {
        worker_.join();
    }
}

void WebRequest::Transfer() {
    std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    if (!handle) {
        networkError_ = true;
        error_ = "cannot start a web request";
        done_.store(true, std::memory_order_release);
        return;
    }
    CURL* curl = handle.get();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    // Only the web: no file://, ftp:// or other schemes through a data folder setting.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    // Keeps curl from using signals for its timeouts, which does not go together with worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress calls are off by default, and without them AbortWhenCancelled would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
    CURLcode result = curl_easy_perform(curl);
    // A write error caused by our own limit counts as a completed transfer. So does an answer such
    // as 404, which only Succeeded() tells apart by its status.
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && cutShort_)) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
    } else {
        networkError_ = true;
        error_ = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    }
    // Has to stay the last write, as the other thread may read the results from here on.
    done_.store(true, std::memory_order_release);
}

}  // namespace velmora
