#pragma once

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

// The outcome of one request, handed to its callback on the game thread.
// Succeeded means a status line arrived, whatever its code.
class HttpResponse : public Ref {
public:
    // Keeps a reference to request for its own lifetime.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return mRequest; }
    bool isSucceed() const { return mSucceed; }
    long getResponseCode() const { return mResponseCode; }
    std::vector<char>* getResponseData() { return &mData; }
    const char* getErrorBuffer() const { return mError.c_str(); }

    void setSucceed(bool succeed) { mSucceed = succeed; }
    void setResponseCode(long code) { mResponseCode = code; }
    void setResponseData(std::vector<char> data) { mData = std::move(data); }
    void setErrorBuffer(const std::string& error) { mError = error; }

private:
    HttpRequest* mRequest;
    bool mSucceed = false;
    long mResponseCode = 0;
    std::vector<char> mData;
    std::string mError;
};

} // namespace engine
