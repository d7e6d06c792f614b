#pragma once

#include <atomic>
#include <cstddef>
#include <limits>
#include <string>
#include <thread>

namespace velmora {

// One HTTP or HTTPS GET, carried out on a worker thread so that the frame loop never blocks on the
// network. Poll IsDone() once per frame; the destructor cancels a transfer still running and waits
// for the worker, so dropping the request releases it on every path.
class WebRequest {
  public:
    // Of a body longer than limit bytes only the first limit + 1 are kept and the transfer ends
    // there, so that a server that never ends its answer cannot take all the memory.
    explicit WebRequest(std::string url,
                        std::size_t limit = std::numeric_limits<std::size_t>::max() - 1);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once IsDone(): the transfer did not complete (no connection, refused scheme, ...).
    bool IsNetworkError() const { return networkError_; }
    // Valid once IsDone(): 0 when no response arrived.
    long status() const { return status_; }
    bool Succeeded() const { return !networkError_ && status_ >= 200 && status_ < 300; }
    // The body; of one longer than the limit, its first limit + 1 bytes.
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

  private:
    void Transfer();
    static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* request);

    std::string url_;
    std::string text_;
    std::string error_;
    std::size_t limit_;
    long status_ = 0;
    bool cutShort_ = false;
    bool networkError_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

}  // namespace velmora
