#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace velmora::testing {

// What the server does with one request.
struct HttpReply {
    enum class Kind {
        Whole,    // the status line and the body, then the end
        Held,     // nothing: waits for the client to hang up
        Endless,  // "200 OK" and a body that never ends, until the client hangs up
    };
    Kind kind = Kind::Whole;
    std::string status = "200 OK";
    std::string body;
};

// A tiny HTTP/1.0 server on 127.0.0.1 and a free port, well-behaved or not as the test asks. It
// stops by itself after a while, and every loop of it watches that time, so a test can never hang
// on it.
class LocalHttpServer {
  public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    // Serves the given files, answers 404 to everything else and, for "held" paths, sends nothing
    // and waits for the client to hang up.
    explicit LocalHttpServer(std::map<std::string, std::string> files,
                             std::set<std::string> held = {})
        : LocalHttpServer(
              Handler([files = std::move(files), held = std::move(held)](const std::string& path) {
                  if (held.count(path)) {
                      return HttpReply{HttpReply::Kind::Held, "", ""};
                  }
                  auto found = files.find(path);
                  return found == files.end()
                             ? HttpReply{HttpReply::Kind::Whole, "404 Not Found", "Not Found"}
                             : HttpReply{HttpReply::Kind::Whole, "200 OK", found->second};
              })) {}

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot start the test HTTP server");
        }
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer() {
        stop_ = true;
        worker_.join();
        ::close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int requests() const { return requests_; }
    bool heldClientHungUp() const { return heldClientHungUp_; }
    bool holding() const { return holding_; }
    // How much of an endless body has gone out so far.
    std::size_t bodyBytesSent() const { return bodyBytesSent_; }

  private:
    static constexpr auto kLifetime = std::chrono::seconds(20);

    bool Expired() const {
        return stop_ || std::chrono::steady_clock::now() - started_ > kLifetime;
    }

    void Serve() {
        while (!Expired()) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                Answer(client);
                ::close(client);
            }
        }
    }

    // Reads until the end of the request head; false when the client gave up first.
    bool ReadHead(int client, std::string& head) {
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos && !Expired()) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        return head.find("\r\n\r\n") != std::string::npos;
    }

    void WaitForHangUp(int client) {
        holding_ = true;
        char buffer[64];
        while (!Expired()) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 50) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) {
                heldClientHungUp_ = true;
                return;
            }
        }
    }

    // False once the client has gone or the server's time is up.
    bool SendAll(int client, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size() && !Expired()) {
            pollfd waiting{client, POLLOUT, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            ssize_t put = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(put);
        }
        return sent == data.size();
    }

    void SendEndlessBody(int client) {
        if (!SendAll(client, "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n")) {
            return;
        }
        const std::string chunk(64 * 1024, ' ');
        while (SendAll(client, chunk)) {
            bodyBytesSent_ += chunk.size();
        }
    }

    void Answer(int client) {
        std::string head;
        if (!ReadHead(client, head)) {
            return;
        }
        ++requests_;
        std::size_t start = head.find(' ') + 1;
        std::string path = head.substr(start, head.find(' ', start) - start);
        const HttpReply reply = handler_(path);
        switch (reply.kind) {
            case HttpReply::Kind::Held:
                WaitForHangUp(client);
                return;
            case HttpReply::Kind::Endless:
                SendEndlessBody(client);
                return;
            case HttpReply::Kind::Whole:
                SendAll(client, "HTTP/1.0 " + reply.status +
                                    "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                    "\r\nConnection: close\r\n\r\n" + reply.body);
                return;
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<bool> holding_{false};
    std::atomic<bool> heldClientHungUp_{false};
    std::atomic<std::size_t> bodyBytesSent_{0};
    std::thread worker_;
};

// The address of a server that has just stopped: nothing listens on its port.
inline std::string UnreachableUrl() {
    const LocalHttpServer closed(std::map<std::string, std::string>{});
    return closed.url();
}

}  // namespace velmora::testing
