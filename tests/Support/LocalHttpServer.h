#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of clients that post to a web service. It listens
// on a free port from construction to destruction, serves one connection at a time on its own
// thread, keeps every request it receives (method, path, headers, body bytes) and answers each with
// what the responder returns (200 and an empty body without one). Every answer closes its
// connection. "Expect: 100-continue" is honoured. Thread-safe.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vel::test
{

struct HttpRequest
{
    std::string mMethod;
    std::string mPath;
    std::vector<std::pair<std::string, std::string>> mHeaders;  // in arrival order
    std::string mBody;

    // The value of the first header of that name (compared without case); empty when none.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct HttpResponse
{
    int mStatus = 200;
    std::string mBody;
};

class LocalHttpServer
{
public:
    using Responder = std::function<HttpResponse(const HttpRequest& request)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t Port() const { return mPort; }
    // "http://127.0.0.1:<port>".
    std::string Address() const;
    void SetResponder(Responder responder);
    std::vector<HttpRequest> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();

private:
    void Serve();
    void HandleConnection(int connection);

    int mListener = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    mutable std::mutex mMutex;
    Responder mResponder;
    std::vector<HttpRequest> mRequests;
    std::thread mThread;
};

// A port on 127.0.0.1 that nothing listens on: it was bound and released again.
uint16_t GetClosedLocalPort();

}  // namespace vel::test
