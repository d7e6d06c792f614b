#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace velmora {

// One HTTP or HTTPS GET, carried out on a worker thread so that the frame loop never blocks on the
// network. Poll IsDone() once per frame; the destructor cancels a transfer still running and waits
// for the worker, so dropping the request releases it on every path.
class WebRequest {
  public:
    explicit WebRequest(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once IsDone(): the transfer did not complete (no connection, refused scheme, ...).
    bool IsNetworkError() const { return networkError_; }
    // Valid once IsDone(): 0 when no response arrived.
    long status() const { return status_; }
    bool Succeeded() const { return !networkError_ && status_ >= 200 && status_ < 300; }
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

  private:
    void Transfer();

    std::string url_;
    std::string text_;
    std::string error_;
    long status_ = 0;
    bool networkError_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

}  // namespace velmora
