#pragma once

// What cookies and the same-site test know about host names.

#include <optional>
#include <string>
#include <string_view>

/// Whether `host` is nothing but digits and dots.
bool isIP(std::string_view host);

/// Whether `host` is `domain` or a name below it, whatever their case.
bool isWithinDomain(std::string_view host, std::string_view domain);

/// The domain that a cookie for this host or Domain value applies to, in lower case and without a port: the last two
/// labels under a generic top-level domain, the last three of names like example.co.uk, the last two parts of an IP
/// address. Nothing for any other name (localhost, example.de).
std::optional<std::string> getValidDomain(std::string_view name);
