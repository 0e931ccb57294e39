#pragma once

// Shared by the two halves of ResServer.
namespace resserver {

// The app's name at the resource server: in the version query and as the archives' folder.
inline constexpr const char* kApp = "brask_android";

} // namespace resserver
