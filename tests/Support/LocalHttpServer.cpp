/*
 * Answers HTTP requests on the loopback address from a single thread. Serve waits in short polls
 * so that it notices mStop, and passes each accepted connection to HandleConnection, which reads
 * the headers and body, asks the responder, records the request and only then replies. mMutex
 * guards mResponder and mRequests, which the test's thread uses at the same time. Bodies are
 * measured by Content-Length alone, so a request without it is recorded with an empty body.
 */
#include "Support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vel::test
{
namespace
{
// Bounds how long an idle server takes to notice that it should stop.
constexpr int kPollMs = 20;
// Applies to each read, not to the whole request. A silent client holds the only server thread
// this long, and the destructor with it.
constexpr int kReadTimeoutMs = 5000;
constexpr size_t kMaxRequestBytes = 1 << 20;

// Port 0 in the zeroed address lets the kernel choose a free port, which getsockname then reports.
// Returns -1 on failure and leaves `port` as it was. The socket is bound but does not listen yet.
int BindLoopback(uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Appends what arrives within the time-out; false when the peer closed or nothing came.
bool ReadMore(int connection, std::string& data)
{
    pollfd entry = {connection, POLLIN, 0};
    if (poll(&entry, 1, kReadTimeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0)
        return false;
    data.append(buffer, static_cast<size_t>(got));
    // The bytes are kept even when this reports false: 1048576 bytes in hand pass, one more ends
    // the reading.
    return data.size() <= kMaxRequestBytes;
}

void SendAll(int connection, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size())
    {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return; otherwise SIGPIPE could end the test process.
        const ssize_t put = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return;
        sent += static_cast<size_t>(put);
    }
}
}  // namespace

std::string HttpRequest::Header(const std::string& name) const
{
    for (const auto& header : mHeaders)
    {
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    }
    return {};
}

// Tells a header with an empty value from a missing one, which Header() cannot.
bool HttpRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : mHeaders)
    {
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

LocalHttpServer::LocalHttpServer()
{
    mListener = BindLoopback(mPort);
    if (mListener < 0 || listen(mListener, 16) != 0)
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    // Started last, because Serve reads mListener without a lock.
    mThread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread sees this after its current poll or connection. The listener is closed only after
    // the join, so Serve never polls a closed descriptor.
    mStop = true;
    mThread.join();
    close(mListener);
}

std::string LocalHttpServer::Address() const
{
    return "http://127.0.0.1:" + std::to_string(mPort);
}

void LocalHttpServer::SetResponder(Responder responder)
{
    // A request whose responder was already copied still gets the old one.
    std::lock_guard<std::mutex> lock(mMutex);
    mResponder = std::move(responder);
}

std::vector<HttpRequest> LocalHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

size_t LocalHttpServer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests.size();
}

void LocalHttpServer::ClearRequests()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests.clear();
}

void LocalHttpServer::Serve()
{
    while (!mStop)
    {
        pollfd entry = {mListener, POLLIN, 0};
        if (poll(&entry, 1, kPollMs) <= 0)
            continue;
        const int connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        HandleConnection(connection);
        // Closed here, so every early return of HandleConnection is covered.
        close(connection);
    }
}

void LocalHttpServer::HandleConnection(int connection)
{
    std::string data;
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        // A header block that never completes is dropped: nothing is recorded and no answer is
        // sent.
        if (!ReadMore(connection, data))
            return;
    }
    HttpRequest request;
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.mMethod = requestLine.substr(0, firstSpace);
    // For "POST /log HTTP/1.1" the spaces are at 4 and 9, so this takes 9 - 4 - 1 = 4 characters
    // from 5: "/log".
    request.mPath = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string::npos && lineEnd < head.size())
    {
        const size_t start = lineEnd + 2;
        // The last header has no line end left in `head`, so this gives npos, the line runs to the
        // end and the loop stops.
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const size_t valueStart = line.find_first_not_of(' ', colon + 1);
        request.mHeaders.emplace_back(line.substr(0, colon),
                                      valueStart == std::string::npos ? std::string() : line.substr(valueStart));
    }
    const size_t contentLength = strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
    // Such a client holds its body back until it sees this interim answer, so it must go out
    // before the body is read.
    if (strcasecmp(request.Header("Expect").c_str(), "100-continue") == 0)
        SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
    // Removes the headers and the blank line; body bytes that arrived with them stay and count
    // towards the length.
    data.erase(0, headerEnd + 4);
    while (data.size() < contentLength)
    {
        // A body cut short is still recorded and answered with what came.
        if (!ReadMore(connection, data))
            break;
    }
    request.mBody = data.substr(0, contentLength);

    Responder responder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Copied so that it runs without the lock; a responder may then call Requests() or
        // SetResponder() without a deadlock.
        responder = mResponder;
    }
    const HttpResponse response = responder ? responder(request) : HttpResponse();
    {
        // Recorded before the answer is sent, so a client that has its answer finds the request
        // counted. The responder itself does not see it there yet.
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.push_back(request);
    }
    SendAll(connection, "HTTP/1.1 " + std::to_string(response.mStatus) + (response.mStatus == 200 ? " OK" : " Status") +
                            "\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(response.mBody.size()) + "\r\nConnection: close\r\n\r\n" + response.mBody);
}

// Returns 0 when no port could be bound. The port is not reserved after the return.
uint16_t GetClosedLocalPort()
{
    uint16_t port = 0;
    const int fd = BindLoopback(port);
    if (fd >= 0)
        close(fd);
    return port;
}

}  // namespace vel::test
