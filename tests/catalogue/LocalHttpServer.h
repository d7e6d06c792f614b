#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace velmora::testing {

// A tiny HTTP/1.0 server on 127.0.0.1 and a free port: serves the given files, answers 404 to
// everything else and, for "held" paths, sends nothing and waits for the client to hang up. It
// stops by itself after a while, so a test can never hang on it.
class LocalHttpServer {
  public:
    explicit LocalHttpServer(std::map<std::string, std::string> files,
                             std::set<std::string> held = {})
        : files_(std::move(files)), held_(std::move(held)) {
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

    void Answer(int client) {
        std::string head;
        if (!ReadHead(client, head)) {
            return;
        }
        ++requests_;
        std::size_t start = head.find(' ') + 1;
        std::string path = head.substr(start, head.find(' ', start) - start);
        if (held_.count(path)) {
            WaitForHangUp(client);
            return;
        }
        auto found = files_.find(path);
        std::string body = found == files_.end() ? "Not Found" : found->second;
        std::string status = found == files_.end() ? "404 Not Found" : "200 OK";
        std::string response = "HTTP/1.0 " + status +
                               "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
    }

    std::map<std::string, std::string> files_;
    std::set<std::string> held_;
    int listener_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<bool> holding_{false};
    std::atomic<bool> heldClientHungUp_{false};
    std::thread worker_;
};

// The address of a server that has just stopped: nothing listens on its port.
inline std::string UnreachableUrl() {
    const LocalHttpServer closed({});
    return closed.url();
}

}  // namespace velmora::testing
