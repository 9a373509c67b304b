#pragma once
// The address of a local socket path; false, with a debug line, for a path too long for an address.

#include <sys/un.h>

#include <string>

bool KaIpcSocketAddress(const std::string& path, sockaddr_un& address);
