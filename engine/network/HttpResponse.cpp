/*
 * Pairs one retain of the request with one release, and skips both for a null request.
 */
#include "engine/network/HttpResponse.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : mRequest(request)
{
    if (mRequest)
        mRequest->retain();
}

HttpResponse::~HttpResponse()
{
    if (mRequest)
        mRequest->release();
}

} // namespace engine
