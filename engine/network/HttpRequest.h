#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request: address, method, body, headers and where its answer goes.
// The client keeps a reference from `send` until the completion has run.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& getUrl() const { return mUrl; }
    void setRequestType(Type type) { mType = type; }
    Type getRequestType() const { return mType; }
    void setRequestData(const char* data, std::size_t size) { mData.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return mData; }
    // Whole header lines ("Name: value").
    void setHeaders(const std::vector<std::string>& headers) { mHeaders = headers; }
    const std::vector<std::string>& getHeaders() const { return mHeaders; }
    void setTag(const std::string& tag) { mTag = tag; }
    const std::string& getTag() const { return mTag; }
    void setResponseCallback(Callback callback) { mCallback = std::move(callback); }
    const Callback& getResponseCallback() const { return mCallback; }

    // Seconds; 0 leaves the client's default (connect 10 s, total 30 s).
    void setConnectTimeout(double seconds) { mConnectTimeout = seconds; }
    double getConnectTimeout() const { return mConnectTimeout; }
    void setTimeout(double seconds) { mTimeout = seconds; }
    double getTimeout() const { return mTimeout; }

private:
    std::string mUrl;
    Type mType = Type::GET;
    std::vector<char> mData;
    std::vector<std::string> mHeaders;
    std::string mTag;
    Callback mCallback;
    double mConnectTimeout = 0;
    double mTimeout = 0;
};

} // namespace engine
