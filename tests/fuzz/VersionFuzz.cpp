// The resource server's version answer, as the start-up reads it.
#include "FuzzSupport.h"

#include "ResServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string body = ResServer::trim(fuzzsupport::text(data, size));
    const ResServer::VersionAnswer answer = ResServer::parseVersionAnswer(body);
    ResServer::stoi(answer.date);
    ResServer::stoi(answer.appver);
    for (const std::string& name : answer.resource)
        ResServer::isSafeArchiveName(name);
    return 0;
}
