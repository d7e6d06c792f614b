// The browser build's WebRequest: the same polled interface as the desktop's, carried out by the
// browser's fetch machinery instead of libcurl on a worker thread.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "platform/services/WebRequest.h"

namespace velmora {
namespace {

constexpr unsigned kTimeoutMilliseconds = 60000;
// emscripten_fetch_close reports a transfer it cancels with this status.
constexpr unsigned short kClosedStatus = static_cast<unsigned short>(-1);

// The transfers still running, so that a request dropped early can cancel its own.
std::map<const WebRequest*, emscripten_fetch_t*>& Running() {
    static std::map<const WebRequest*, emscripten_fetch_t*> running;
    return running;
}

bool IsWebUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::size_t limit) : url_(std::move(url)), limit_(limit) {
    // Only the web, as on the desktop: no other scheme through a data folder setting.
    if (!IsWebUrl(url_)) {
        networkError_ = true;
        error_ = "only http and https addresses can be fetched";
        done_.store(true, std::memory_order_release);
        return;
    }
    auto finish = [](emscripten_fetch_t* fetch) {
        auto* request = static_cast<WebRequest*>(fetch->userData);
        if (!request || fetch->status == kClosedStatus) {
            return;
        }
        request->status_ = fetch->status;
        if (fetch->status == 0) {
            request->networkError_ = true;
            request->error_ = fetch->statusText[0] != '\0' ? fetch->statusText : "no connection";
        } else if (fetch->data) {
            // The browser has taken the whole answer by now; the caller sees no more than on the
            // desktop, where the transfer stops at the limit.
            const auto bytes = static_cast<std::size_t>(fetch->numBytes);
            request->cutShort_ = bytes > request->limit_;
            request->text_.assign(fetch->data, request->cutShort_ ? request->limit_ + 1 : bytes);
        }
        request->done_.store(true, std::memory_order_release);
        Running().erase(request);
        emscripten_fetch_close(fetch);
    };
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = kTimeoutMilliseconds;
    attributes.userData = this;
    attributes.onsuccess = finish;
    attributes.onerror = finish;
    if (emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url_.c_str())) {
        if (!IsDone()) {
            Running()[this] = fetch;
        }
    } else {
        networkError_ = true;
        error_ = "cannot start a web request";
        done_.store(true, std::memory_order_release);
    }
}

WebRequest::~WebRequest() {
    auto found = Running().find(this);
    if (found != Running().end()) {
        emscripten_fetch_t* fetch = found->second;
        Running().erase(found);
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
    }
}

}  // namespace velmora
