#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testnet {

// A small HTTP server on 127.0.0.1 and an ephemeral port, for tests that need answers the
// content server does not give (exact bodies, sizes, timing). Handlers run on server threads.
class TestHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Without keep-alive every answer closes its connection, so stopping the server never waits
    // for an idle kept-alive connection to time out.
    explicit TestHttpServer(bool keepAlive = false)
    {
        if (!keepAlive) m_server.set_keep_alive_max_count(1);
        m_server.set_tcp_nodelay(true);
        // Up to 16 worker threads, so slow handlers can overlap and maxInFlight can rise above 1.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
            serve(request, response);
        };
        // The pattern .* matches every path, so the map decides per path and handlers added after
        // start need no new server route.
        m_server.Get(".*", dispatch);
        m_server.Post(".*", dispatch);
        // Binding before the thread starts makes the port known as soon as the constructor
        // returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // If the server is still not running after five seconds the constructor returns anyway,
        // without reporting it.
        while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestHttpServer() { stop(); }

    void stop()
    {
        // A second call finds the thread already joined and does nothing.
        if (!m_thread.joinable()) return;
        m_server.stop();
        m_thread.join();
    }

    void on(const std::string& path, Handler handler)
    {
        std::lock_guard lock(m_mutex);
        // A later call for the same path replaces the earlier handler.
        m_handlers[path] = std::move(handler);
    }

    // A fixed answer.
    void answer(const std::string& path, std::string body, std::string contentType, int status = 200)
    {
        // Body, type and status are copied into the closure, so the caller's values may go away.
        on(path, [body, contentType, status](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, contentType.c_str());
        });
    }

    void redirect(const std::string& from, const std::string& to)
    {
        on(from, [to](const httplib::Request&, httplib::Response& response) { response.set_redirect(to, 302); });
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    int requestCount(const std::string& path) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_counts.find(path);
        return it == m_counts.end() ? 0 : it->second;
    }
    int finishedCount() const { return m_finished; }
    int maxInFlight() const { return m_maxInFlight; }
    httplib::Request lastRequest() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastRequest;
    }

private:
    void serve(const httplib::Request& request, httplib::Response& response)
    {
        Handler handler;
        {
            // Counting and recording happen before the handler runs, and the handler is copied so
            // it runs unlocked; a blocking handler therefore stalls neither other requests nor
            // on().
            std::lock_guard lock(m_mutex);
            ++m_counts[request.path];
            m_lastRequest = request;
            auto it = m_handlers.find(request.path);
            if (it != m_handlers.end()) handler = it->second;
        }
        int inFlight = ++m_inFlight;
        int seen = m_maxInFlight.load();
        // Raises the maximum unless another thread already stored a larger value; a failed
        // exchange reloads seen and the loop rechecks. E.g. seen 2, inFlight 3: stores 3.
        while (inFlight > seen && !m_maxInFlight.compare_exchange_weak(seen, inFlight)) {
        }
        if (handler) {
            handler(request, response);
        } else {
            response.status = 404;
            response.set_content("not found", "text/plain");
        }
        --m_inFlight;
        ++m_finished;
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::map<std::string, int> m_counts;
    httplib::Request m_lastRequest;
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_maxInFlight{0};
    std::atomic<int> m_finished{0};
};

} // namespace testnet
